// The bank's three pages in real pixels at 800 x 600, over the game's own
// art, fonts, strings, catalog and achievement cards: packs on the buy page,
// conversions on the conversion page and a rewarded achievement on the free
// page, each page with its tab selected.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate.h"
#include "app/purchases.h"
#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "gfx/realdata_frame.h"
#include "menus/achievementevent.h"
#include "menus/eventmanager.h"
#include "platform/gpu.h"
#include "profile.h"
#include "ui/bankdialog.h"

using namespace Platform::gpu;

namespace {

// Row length of the 800 x 600 frame read back in drawPage; at() indexes with it.
constexpr std::uint32_t kW = 800;

// Font attributes shared by every caption and text of the layout, so all of them draw from the
// same font file and page picture.
const std::string kFont = R"(font="fonts/sans_20.fnt" texture="fonts/sans_20.png")";

// Builds a 144 x 40 tab at (x, 84). Group 0 and group 1 take pictures 48 pixels apart in the bank
// atlas, and the caption sits at (72, 28), the middle of the tab's width. The selected-tab checks
// below sample these pictures.
std::string tab(const char* tag, int x, const char* label)
{
    return std::string("<button_ex tag=\"") + tag + R"(" deep="0.3"><button><group group_id="0"><out texture="bank/bank.png" rect="736,0,144,40" position=")" +
           std::to_string(x) + R"(,84"/></group><group group_id="1"><out texture="bank/bank.png" rect="736,48,144,40" position=")" +
           std::to_string(x) + R"(,84"/></group></button><caption string=")" + label + "\" " + kFont +
           R"( position="72 28" align="0" color="FF202010"/></button_ex>)";
}

// An item's card is a 200 x 184 parchment picture at the item's origin with a 64 x 64 icon at (68,
// 8). icon gives the x and y of the icon's rect, and the size is appended to it.
std::string card(const char* icon) { return R"(<image tag="card" texture="bank/bank.png" rect="736,96,200,184" position="0,0" deep="0.3"/><image tag="icon" texture="bank/bank.png" rect=")" + std::string(icon) + R"(,64,64" position="68,8" deep="0.4"/>)"; }

std::string greenButton(const char* type, const char* tag, const std::string& attributes, const char* label)
{
    return std::string("<") + type + " tag=\"" + tag + "\" " + attributes +
           R"( deep="0.4"><button><out texture="gui/widgets.png" rect="0,0,128,48" position="36,128"/>)"
           R"(<pressed texture="gui/widgets.png" rect="0,48,128,48" position="36,130"/></button><caption string=")" + label + "\" " + kFont +
           R"( localized="0" position="64 32" align="0" color="FF202010"><amount )" + kFont +
           R"( localized="0" string="" position="64 -18" align="0" color="FF705020"/></caption></)" + type + ">";
}

/** The bank as a 720 x 460 panel; its pages lay their items out from (70, 150), 220 apart. */
std::string bankLayout()
{
    // As the layout comment states, the three item places start at (70, 150) and lie 220 apart, so
    // x = 70, 290 and 510: the places that cards() samples.
    const std::string slider = R"(icons_scheme="3 1" icons_padding="220 0" icons_delta="70 150" page_width="800")";
    std::string packs;
    for (const char* key : {"pack_coins", "pack_stars"})
        packs += std::string(R"(<btn_buy purchase_key=")") + key + R"(" size="200 184" hotspot="0 0">)" + card(key[5] == 'c' ? "736,288" : "800,288") +
                 greenButton("button_ex", "buy", "", "") + "</btn_buy>";
    std::string conversions;
    const struct {
        const char* type;
        const char* icon;
        int from;
    } offers[] = {{"coins_to_stars", "736,288", 5}, {"stars_to_lives", "864,288", 2}, {"stars_to_money", "928,288", 3}};
    for (const auto& offer : offers)
        conversions += std::string(R"(<conversion type=")") + offer.type + R"(" size="200 184" hotspot="0 0">)" + card(offer.icon) +
                       greenButton("convertion_button", "go", "from=\"" + std::to_string(offer.from) + "\"", "") + "</conversion>";
    // The panel is drawn at (40, 70), the tabs at x = 80, 240 and 400, and the lesson glow at
    // (232, 76) over the conversion tab; noenable stays empty.
    return R"(<bank size="800 600" hotspot="0 0"><image tag="panel" texture="bank/bank.png" rect="0,0,720,460" position="40,70" deep="0.1"/>)" +
           tab("buy", 80, "bank_tab_buy") + tab("conversion", 240, "bank_tab_conversion") + tab("free", 400, "bank_tab_free") +
           R"(<image tag="tutorial_glow_effect" texture="bank/bank.png" rect="832,352,160,56" position="232,76" deep="0.35"/>)" +
           R"(<image tag="number_back" texture="bank/bank.png" rect="800,352,32,32" position="530,78" deep="0.4"/>)" + "<text tag=\"number\" " + kFont +
           R"( localized="0" string="" position="546,100" align="0" deep="0.5"/>)" +
           R"(<image tag="star_icon" texture="gui/widgets.png" rect="256,256,48,48" position="590,80" deep="0.3"/>)" +
           "<animated_text tag=\"info_stars\" " + kFont + R"( localized="0" string="" position="642,112" align="1" color="FFFFF0D0" deep="0.4"/>)" +
           R"(<image tag="coin_icon" texture="gui/widgets.png" rect="304,256,48,48" position="590,470" deep="0.3"/>)" +
           "<animated_text tag=\"info_coins\" " + kFont + R"( localized="0" string="" position="642,502" align="1" color="FFFFF0D0" deep="0.4"/>)" +
           R"(<button tag="close" deep="0.3"><button><out texture="textures/dialog.png" rect="0,208,140,44" position="80,464"/></button><caption string="bank_close" )" +
           kFont + R"( position="70 30" align="0" color="FF202010"/></button>)" + R"(<buy_page size="800 600" hotspot="0 0" deep="0.2"><buy_slider )" + slider + "/>" +
           packs + "</buy_page>" + R"(<conversion_page size="800 600" hotspot="0 0" deep="0.2"><convertion_slider )" + slider + "/>" + conversions +
           "</conversion_page>" + R"(<free_page size="800 600" hotspot="0 0" deep="0.2"><supply_slider )" + slider + "/><text tag=\"no_free\" " + kFont +
           R"( string="bank_no_free" position="400,300" align="0" color="FFFFF0D0"/></free_page>)" + R"(<noenable/></bank>)";
}

// Draws the bank dialog over the game's data files and this layout, then samples single pixels of
// each page.
class BankFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp when a data file cannot be opened, so no test runs
        // on a half-filled frame.
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "textures/dialog.png", "gui/widgets.png", "bank/bank.png",
                                          "common/notifications.xml", "common/purchases.xml", "bank/free_page.xml", "sys/strings.xml"}));
        // Replaces the bank layout that the dialog reads with the one built above, so the pixel
        // places checked below are known.
        resources->addFile(cBankDialog::kFileName, bankLayout());
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
        loadAchievementNames();
        Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
        state = std::make_unique<cGameState>();
        // The profile is not kept here; TearDown deletes it through cProfile::s_instance.
        new Engine::cProfile("anna");
        state->setStars(42);
        state->setCoins(1250);
        purchases = std::make_unique<cPurchases>();
        g_purchases = purchases.get();
        g_eventManager = &events;
        // One rewarded achievement for the free page.
        events.queueEventChange(new cAchievementEventInfo(0), cEventManager::kChangeAdded);
        events.flushEventChanges();
        // Built last, after the strings, state, catalog and event manager that it uses are in
        // place.
        bank = std::make_unique<cBankDialog>();
    }
    void TearDown() override
    {
        // The bank goes first, and each global is cleared before the object it points at is freed.
        bank.reset();
        g_eventManager = nullptr;
        g_purchases = nullptr;
        purchases.reset();
        state.reset();
        delete Engine::cProfile::s_instance;
        Engine::setAchievementsSystem(nullptr);
        g_achievementNames.clear();
        g_achievementAliases.clear();
        strings.reset();
        closeData();
    }

    std::vector<std::uint32_t> drawPage(const char* page)
    {
        bank->openPage(page);
        // A zero-length update runs one update pass, moving no animation, before the frame is
        // drawn.
        bank->update(0.0f);
        // On black, any pixel that no quad covers fails both the parchment and the gold test.
        clearToBlack();
        bank->render();
        scope->renderer->flush();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        // Row-major order: pixel (x, y) is at y x 800 + x.
        return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
    }
    // Both tests read the three colour bytes at bits 16, 8 and 0. Parchment is high in all three;
    // gold is high in the first two and low in the last.
    static bool isParchment(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 190 && (p & 0xFF) > 150; }
    static bool isGold(std::uint32_t p) { return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 140 && (p & 0xFF) < 120; }
    /** Which of the three item places of a page show a card. */
    static std::vector<bool> cards(const std::vector<std::uint32_t>& pixels)
    {
        std::vector<bool> shown;
        // Each sample is 12 pixels into a place and at y = 300, which is 150 below the layout's
        // top of 150; the first place, for example, is read at (82, 300).
        for (int x : {70, 290, 510})
            shown.push_back(isParchment(at(pixels, x + 12, 150 + 150)));
        return shown;
    }

    std::unique_ptr<Engine::cStringManager> strings;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cPurchases> purchases;
    cEventManager events;
    std::unique_ptr<cBankDialog> bank;
};

TEST_F(BankFrame, EachPageShowsItsOffersUnderItsSelectedTab)
{
    const auto buy = drawPage(cBankDialog::kBuyPage);
    // x = 42 is two pixels inside the panel's left edge at 40.
    EXPECT_TRUE(isGold(at(buy, 42, 300))) << "the panel's rim";
    EXPECT_EQ(cards(buy), (std::vector<bool>{true, true, false})) << "two packs";

    const auto conversion = drawPage(cBankDialog::kConversionPage);
    EXPECT_EQ(cards(conversion), (std::vector<bool>{true, false, false})) << "outside a mission only coins into stars";
    // (312, 90) is 72 pixels into the conversion tab at x = 240 and 6 pixels below its top at 84;
    // the same point is expected not to be gold on the free page.
    EXPECT_TRUE(isGold(at(conversion, 240 + 72, 84 + 6))) << "the conversion tab is selected";

    const auto free = drawPage(cBankDialog::kFreePage);
    EXPECT_EQ(cards(free), (std::vector<bool>{true, false, false})) << "the rewarded achievement";
    EXPECT_FALSE(isGold(at(free, 240 + 72, 84 + 6))) << "the conversion tab is not selected";
}

} // namespace
