#pragma once
// The bank family over the real game state, profile files in a temporary
// per-user folder and the event manager (the events fixture), drawn on a
// recording device with a fake pointer: every button is a 64 x 32 picture at
// a known place, so that a click is a press and a release there.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "app/purchases.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "gui/text_fixture.h"
#include "menus/events_fixture.h"
#include "resource/texture.h"

namespace banktest {

inline std::string fontKeys() { return R"(font="test.fnt" texture="font.raw" localized="0")"; }

/** A button of that type and name: a 64 x 32 picture at (x, y), with captions when asked. */
inline std::string buttonAt(const std::string& type, const std::string& tag, int x, int y, int captions = 0, const std::string& extra = "")
{
    std::string text = "<" + type + R"( tag=")" + tag + R"(" )" + extra + R"(><button><group group_id="0"><out texture="ui.raw" rect="0,0,64,32" position=")" +
                       std::to_string(x) + "," + std::to_string(y) + R"("/></group><group group_id="1"><out texture="ui.raw" rect="64,0,64,32" position=")" +
                       std::to_string(x) + "," + std::to_string(y) + R"("/></group></button>)";
    // The first caption holds the further ones.
    if (captions > 0) {
        text += "<caption " + fontKeys() + R"( string="" position="4,4">)";
        for (int i = 1; i < captions; ++i)
            text += "<more " + fontKeys() + R"( string="" position="4,)" + std::to_string(4 + 14 * i) + R"("/>)";
        text += "</caption>";
    }
    return text + "</" + type + ">";
}

inline std::string textAt(const std::string& type, const std::string& tag, int x, int y, const std::string& text = "")
{
    return "<" + type + R"( tag=")" + tag + R"(" )" + fontKeys() + R"( string=")" + text + R"(" position=")" + std::to_string(x) + "," +
           std::to_string(y) + R"("/>)";
}

inline const char* const kSlider = R"(icons_scheme="3 1" icons_padding="120 200" icons_delta="200 120" page_width="800")";

/**
 * The bank: tabs "buy" (0, 0), "conversion" (100, 0), "free" (200, 0), "close"
 * (700, 0); the buy page's two packs at (100, 200) and (300, 200); the
 * conversion page's offers coins into stars (100, 300), stars into lives
 * (300, 300) and stars into money (500, 300), a broken offer of "from" 0 and
 * one of an unknown type; the no-enable notice's "ok" at (400, 400).
 */
inline std::string bankLayout(bool glow = true)
{
    const std::string pack = [] {
        std::string packs;
        int x = 100;
        for (const char* key : {"pack_coins", "pack_stars"}) {
            packs += R"(<btn_buy purchase_key=" )" + std::string(key) + R"( extra">)" + buttonAt("button_ex", "buy", x, 200, 2) +
                     R"(<image tag="no_ads" texture="ui.raw" rect="0,32,16,16" position=")" + std::to_string(x) + R"(,240"/></btn_buy>)";
            x += 200;
        }
        return packs;
    }();
    std::string conversions;
    const struct {
        const char* type;
        int from;
        int x;
    } offers[] = {{"coins_to_stars", 5, 100}, {"stars_to_lives", 2, 300}, {"stars_to_money", 3, 500}, {"coins_to_stars", 0, 600}, {"gold_to_lead", 4, 700}};
    for (const auto& offer : offers)
        conversions += R"(<conversion type=")" + std::string(offer.type) + R"(">)" +
                       buttonAt("convertion_button", "go", offer.x, 300, 2, R"(from=")" + std::to_string(offer.from) + R"(")") +
                       "</conversion>";
    return R"(<bank size="800 600" hotspot="0 0">)" + buttonAt("button_ex", "buy", 0, 0) + buttonAt("button_ex", "conversion", 100, 0) +
           buttonAt("button_ex", "free", 200, 0) + buttonAt("button", "close", 700, 0) + textAt("animated_text", "info_stars", 400, 10) +
           textAt("animated_text", "info_coins", 500, 10) + textAt("text", "number", 250, 40) +
           R"(<image tag="number_back" texture="ui.raw" rect="0,32,16,16" position="250,40"/>)" +
           (glow ? R"(<image tag="tutorial_glow_effect" texture="ui.raw" rect="128,0,64,32" position="200,0"/>)" : "") +
           R"(<buy_page size="800 600" hotspot="0 0"><buy_slider )" + kSlider + "/>" + pack + "</buy_page>" +
           R"(<conversion_page size="800 600" hotspot="0 0"><convertion_slider )" + kSlider + "/>" + conversions +
           R"(<btn_buy purchase_key="pack_stars">)" + buttonAt("button_ex", "buy", 100, 450, 2) + "</btn_buy></conversion_page>" + R"(<free_page size="800 600" hotspot="0 0"><supply_slider )" +
           kSlider + "/>" + textAt("text", "no_free", 300, 300, "nothing") + "</free_page>" + "<noenable>" + buttonAt("button", "ok", 400, 400) +
           "</noenable></bank>";
}

/** The next-missions dialog: "buy" (100, 500), "close" (300, 500). */
inline std::string nextMissionsLayout()
{
    return "<d>" + textAt("text", "description", 100, 100, "Open %d missions for %d coins (you have %d)? %s") + buttonAt("button", "buy", 100, 500) +
           buttonAt("button", "close", 300, 500) + "</d>";
}

class BankFiles : public eventstest::EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        writeData("ui.raw", rawImage(256, 64, [](int x, int) { return x < 128 ? 0xFFC08040u : 0xFF40C080u; }));
        const std::vector<std::uint8_t> font = widgetTestFont();
        writeData("test.fnt", std::string(font.begin(), font.end()));
        writeData("font.raw", rawImage(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
        writeData("common/purchases.xml", R"(<p>
  <payments>
    <p purchase_key="coins_small" default_price="0.99" currency="coins" amount="100"/>
    <p purchase_key="stars_small" default_price="1.99" currency="stars" amount="50"/>
    <p purchase_key="buyWorldMissions0" default_price="40" currency="coins"/>
    <p purchase_key="buyWorldMissions1" default_price="forty" currency="coins"/>
  </payments>
  <groups><g group="B"><k src="pack_coins" dst="coins_small"/><k src="pack_stars" dst="stars_small"/></g></groups>
</p>)");
        writeData("bank/bank.xml", bankLayout());
        // A sale of 20 percent that starts at its first update, for the hosts that build a promotions manager.
        writeData("actions/actions.xml", R"(<a><p tag="bonusaction"><condition/><action percent="20" first_start_after_level="0"/></p></a>)");
        writeData("game/buy_next_missions.xml", nextMissionsLayout());
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        creator = std::make_unique<cTestTextureCreator>(*device);
        strings = std::make_unique<cTestStrings>();
        input = std::make_unique<cFakeInput>();
        clearPointerCache();
    }
    void TearDown() override
    {
        g_purchases = nullptr;
        m_purchases.reset();
        clearPointerCache();
        input.reset();
        strings.reset();
        TexturesRegistry::destroyInstance();
        EventFiles::TearDown();
        creator.reset();
        scope.reset();
        device.reset();
    }

    /** The program with a player, its catalog and a flushed event queue. */
    void startPlayer()
    {
        startProgram();
        Engine::registerTextureKind(*m_resources);
        createPlayer();
        m_purchases = std::make_unique<cPurchases>();
        g_purchases = m_purchases.get();
        events().flushEventChanges();
        m_reports.log.clear();
    }

    /** The program again (its files read anew) with the same player. */
    void restartPlayer()
    {
        g_purchases = nullptr;
        m_purchases.reset();
        stopProgram();
        startProgram();
        Engine::registerTextureKind(*m_resources);
        m_purchases = std::make_unique<cPurchases>();
        g_purchases = m_purchases.get();
    }

    /** One frame of the widget with the pointer in that state; what its update answered. */
    template <class W>
    std::int32_t frame(W& widget, bool down, float x, float y, float dt = 0.016f)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        return widget.update(dt);
    }
    /** A press and a release at the point (the buttons are 64 x 32: aim inside). */
    template <class W>
    std::int32_t click(W& widget, float x, float y)
    {
        frame(widget, true, x + 10, y + 10);
        return frame(widget, false, x + 10, y + 10);
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cTestTextureCreator> creator;
    std::unique_ptr<cTestStrings> strings;
    std::unique_ptr<cFakeInput> input;
    std::unique_ptr<cPurchases> m_purchases;
};

} // namespace banktest
