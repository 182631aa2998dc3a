// The application shell over a recording device and an in-memory data
// folder: small screens whose precache documents each name one texture, an
// exit dialog with its two buttons at known places, a frame clock that counts
// its resets, and helpers that run whole frames as the logic does.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "menus/eventmanager.h"
#include "gui/text_fixture.h"
#include "platform/window.h"
#include "profile.h"
#include "timer.h"

namespace shelltest {

inline std::string fontKeys() { return R"(font="test.fnt" texture="font.raw" localized="0")"; }

/**
 * The options: the left button at (100, 100), the credits button at
 * (200, 100), music and sound sliders 200 pixels long from (100, 200) and
 * (100, 250), the full-screen box at (300, 100), the device-id button at
 * (400, 100) and the version text; the full-screen notice's only button at
 * (600, 100).
 */
inline void addOptionsData(cDrawableResources& resources)
{
    const auto image = [](const char* x, const char* y) {
        return std::string(R"(<out texture="button.png" rect="0,0,40,20" position=")") + x + "," + y + R"("/>)";
    };
    const auto slider = [](const char* name, const char* y) {
        return std::string("<") + name + R"(><button position="100 )" + y + R"(" length="200"><out texture="button.png" rect="0,0,10,10" )" +
               R"(hotspot="5 5" position="100 )" + y + R"("/></button></)" + name + ">";
    };
    resources.addFile("options/options.xml", "<options><btnleft><button>" + image("100", "100") + "</button></btnleft>" +
                                                 "<btncredits><button>" + image("200", "100") + "</button></btncredits>" +
                                                 slider("slidermusic", "200") + slider("slidersound", "250") +
                                                 "<btnfullscreen><button><group group_id=\"0\">" + image("300", "100") +
                                                 "</group><group group_id=\"1\">" + image("300", "100") + "</group></button></btnfullscreen>" +
                                                 "<btnuserid><button>" + image("400", "100") + "</button><caption " + fontKeys() +
                                                 R"( position="0,0"/></btnuserid><gameversion )" + fontKeys() +
                                                 R"( position="500,500"/></options>)");
    resources.addFile("options/fullscreen.xml", "<dialog><btnleft><button>" + image("600", "100") + "</button></btnleft></dialog>");
}

/** The data of the shell's screens and dialogs, drawn with the text fixture's font. */
inline void addShellData(cDrawableResources& resources)
{
    const auto solid = [](std::uint32_t argb) { return [argb](int, int) { return argb; }; };
    resources.addFile("logo.png", rawImage(16, 8, solid(0xFF808000u)));
    resources.addFile("button.png", rawImage(40, 20, solid(0xFFC0A040u)));
    for (const char* name : {"mm.png", "sel.png", "mission.png"})
        resources.addFile(name, rawImage(2, 2, solid(0xFFFFFFFFu)));
    resources.addFile("common/precached_pathes.xml", R"(<map>
  <main_menu><precache_dirs><d path="mm.xml"/></precache_dirs></main_menu>
  <selectionmanager><precache_dirs><d path="sel.xml"/></precache_dirs></selectionmanager>
  <game><precache_dirs><d path="mission.xml"/></precache_dirs></game>
</map>)");
    resources.addFile("mm.xml", R"(<doc><i texture="mm.png"/></doc>)");
    resources.addFile("sel.xml", R"(<doc><i texture="sel.png"/></doc>)");
    resources.addFile("mission.xml", R"(<doc><i texture="mission.png"/></doc>)");
    resources.addFile("splash/splash.xml", R"(<splash><image texture="logo.png" rect="0,0,16,8" position="100,100"/></splash>)");
    resources.addFile("missionselector/selectionmanager.xml", "<s><caption " + fontKeys() + " string=\"select\" position=\"300,300\"/></s>");
    resources.addFile("game/game.xml", "<g><caption " + fontKeys() + " string=\"mission\" position=\"300,300\"/></g>");
    const std::string button = R"(<button><out texture="button.png" rect="0,0,40,20" position="%,100"/></button>)";
    auto at = [&](const char* x) { return std::string(button).replace(button.find('%'), 1, x); };
    // The play button lies under the point a click goes to unless told otherwise; options sit at (700, 500).
    resources.addFile("mainmenu/mainmenu.xml", "<m><logo texture=\"logo.png\" rect=\"0,0,16,8\" position=\"10,10\"/><logo_text2 " + fontKeys() +
                                                   " string=\"menu\" position=\"300,400\"/><btnplay>" +
                                                   R"(<button><out texture="button.png" rect="0,0,40,20" position="290,290"/></button></btnplay>)" +
                                                   R"(<btnoptions><button><out texture="button.png" rect="0,0,40,20" position="700,500"/></button></btnoptions></m>)");
    resources.addFile("mainmenu/confirmation_exit.xml", "<dialog><static><text " + fontKeys() + R"( string="quit" position="100,60"/></static>)" +
                                                            "<btnleft>" + at("100") + "</btnleft><btnright>" + at("200") + "</btnright></dialog>");
    resources.addFile("common/sorrydlg.xml", "<dialog><btnleft>" + at("100") + "</btnleft></dialog>");
    addOptionsData(resources);
}

/** Counts the resets of the frame clock and keeps whether its frames are paced. */
class cCountingTime final : public Engine::iTime {
public:
    void update() override {}
    void resetFrameTime() override { ++resets; }
    float getDeltaTime() const override { return 0; }
    float getRealDeltaTime() const override { return 0; }
    float getSpeed() const override { return 1; }
    void setSpeed(float) override {}
    float getMinFps() const override { return 15; }
    void setMinFps(float) override {}
    float getScaledDeltaTime() const override { return 0; }
    float getFps() const override { return 60; }
    float getTime() const override { return 0; }
    bool takeRenderFlag() override { return false; }
    bool setRenderFlag(bool) override { return false; }
    void setLoading(bool value) override { loading = value; }
    bool isLoading() const override { return loading; }
    int resets = 0;
    bool loading = false;
};

/** True when the program was asked to quit since the last call. */
inline bool quitPosted()
{
    bool quit = false;
    Platform::Message m;
    while (Platform::peekMessage(m))
        quit = quit || m.type == Platform::MessageType::Quit;
    return quit;
}

class ShellTest : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        addShellData(*resources);
        time = std::make_unique<cCountingTime>();
        g_loadState = 0;
        g_appMode = -1;
        g_backRequested = false;
        g_globalPause = false;
        g_rendererReady = false;
        clearPointerCache();
        quitPosted();
    }
    void TearDown() override
    {
        appShutdown(nullptr);
        // The event manager outlives the shutdown, as it does the program's.
        delete g_eventManager;
        g_eventManager = nullptr;
        quitPosted();
        time.reset();
        TextWidgets::TearDown();
    }

    /** One frame as the logic runs it: draw, then update. */
    void frame(float dt = 0.1f)
    {
        onRender();
        onUpdate(dt);
    }
    /** Frames until the mode runs (bounded). */
    bool runUntilRunning(std::int32_t mode)
    {
        for (int i = 0; i < 100; ++i) {
            if (g_loadState == 1 && g_appMode == mode)
                return true;
            frame();
        }
        return false;
    }
    /** Starts the application and runs it to the main menu, every global object created. */
    void startFresh() { ASSERT_TRUE(runUntilRunning(1)); }
    /**
     * start, then one frame of the main menu (which opens the default profile
     * on a first start) and a profile that has played before, so that play
     * leads to the selection.
     */
    void start()
    {
        startFresh();
        frame();
        ASSERT_NE(Engine::cProfile::s_instance, nullptr);
        Engine::cProfile::setInt(getProfileKey(kKeyNotFirstTimeGameStarted), 1);
    }
    /** Ends the program as the engine does and sets everything up for the next start. */
    void restart()
    {
        appShutdown(nullptr);
        delete g_eventManager;
        g_eventManager = nullptr;
        g_loadState = 0;
        g_appMode = -1;
        g_rendererReady = false;
        clearPointerCache();
    }
    /** A press at the point in one frame and its release in the next. */
    void click(float x = 300, float y = 300)
    {
        input->position = {x, y};
        input->down = true;
        frame();
        input->down = false;
        frame();
    }
    void back()
    {
        onKey(27, nullptr);
        frame();
    }
    static test::cMemFileManager& memFiles() { return *static_cast<test::cMemFileManager*>(Engine::iFileManager::s_instance); }
    /** Quads the recorded device drew since the last call. */
    std::size_t drawnQuads()
    {
        const std::size_t n = recordedQuads(device->calls()).size();
        device->clearCalls();
        return n;
    }

    std::unique_ptr<cCountingTime> time;
};

} // namespace shelltest
