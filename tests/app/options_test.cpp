// The options screen in the shell: volumes reach the profile and the sound
// only past the slider's threshold and at the 0.2 s synchronisation, the
// full-screen box writes the setting and asks for the window to follow (or,
// when the window cannot leave full screen, stays checked behind a notice
// that holds the screen), and every leave saves the game state. Music and
// sounds play on OpenAL's null output.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/modes.h"
#include "app/options.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "graphics.h"
#include "gui/buttonex.h"
#include "gui/slider.h"
#include "gui/text.h"
#include "menus/credits.h"
#include "menus/mainmenu.h"
#include "profile.h"
#include "settings.h"
#include "shell_fixture.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"
#include "trace.h"

namespace {

using namespace shelltest;

/** Only the window operations the options use do anything. */
class cWindowGraphics final : public Engine::iGraphics {
public:
    // Returned by isModeSupported; a test sets it false so the window cannot leave full screen,
    // which makes the options set the box back and show their notice.
    bool fits = true;
    // Holds the last argument passed to requestWindowUpdate. Tests read it to see whether the
    // options asked the window to follow the setting, and clear it by hand before a second click.
    bool updateRequested = false;

    bool isModeSupported() const override { return fits; }
    void requestWindowUpdate(bool request) override { updateRequested = request; }
    bool isWindowUpdateRequested() const override { return updateRequested; }
    // A fixed 800 by 600 window; the other overrides do nothing or return fixed values.
    int32_t getWidth() const override { return 800; }
    int32_t getHeight() const override { return 600; }

    void restoreDevice() override {}
    void render() override {}
    void present() override {}
    float getScale() const override { return 1.0f; }
    bool isFullscreen() const override { return false; }
    uint32_t getTextureMemory() const override { return 0; }
    uint32_t getSpriteCapacity() const override { return 0; }
    void reserveSprites(uint32_t) override {}
    void saveScreenshot(const std::wstring&, Engine::cRect) override {}
    void addMesh(Engine::cMeshInstance*, uint32_t) override {}
    void addSprite(const Engine::cSpriteRecord&, Engine::cTexture*, uint32_t) override {}
    void addSpriteByName(const Engine::cSpriteRecord&, const std::string&, uint32_t) override {}
    void addDebugText(const std::wstring&) override {}
    void getWindowRect(float[4]) const override {}
    void setWireframe(bool) override {}
    void setOptionFlag(bool) override {}
    bool getOptionFlag() const override { return false; }
    void getAlphaMask(const std::string&, Engine::AlphaMask&) override {}
    void getColorMask(const std::string&, std::vector<Engine::cColor>&, int32_t&, int32_t&) override {}
    const Engine::cMatrix4& getViewMatrix() const override { return m_identity; }
    void screenToVirtual(const Engine::cVector2& in, Engine::cVector2& out) const override { out = in; }
    void virtualToScreen(const Engine::cVector2& in, Engine::cVector2& out) const override { out = in; }
    const Engine::cMatrix4& getScreenMatrix() const override { return m_identity; }
    const Engine::cMatrix4& getProjectionMatrix() const override { return m_identity; }
    bool isSupportedImage(const void*, int32_t) const override { return false; }

private:
    // Every matrix query returns this same default-constructed member.
    Engine::cMatrix4 m_identity;
};

/** Booleans by "section/key"; the other kinds are absent. */
class cBoolSettings final : public Engine::iSettings {
public:
    // Keys join section and key with a slash, so the full-screen setting is "graphics/fullscreen";
    // tests seed and read this map directly.
    std::map<std::string, bool> values;

    // An absent key returns false and leaves v as the caller set it, so the caller's default
    // stands.
    bool getBool(const std::string& s, const std::string& k, bool& v) override
    {
        const auto it = values.find(s + "/" + k);
        if (it == values.end())
            return false;
        v = it->second;
        return true;
    }
    // Inserts or overwrites, so a later setBool replaces the earlier value under the same key.
    void setBool(const std::string& s, const std::string& k, const bool& v) override { values[s + "/" + k] = v; }
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override { return false; }
    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getString(const std::string&, const std::string&, std::string&) override { return false; }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override { return false; }
    bool getFloat(const std::string&, const std::string&, float&) override { return false; }
    bool getULong(const std::string&, const std::string&, uint32_t&) override { return false; }
    bool getLong(const std::string&, const std::string&, int32_t&) override { return false; }
    bool getUInt(const std::string&, const std::string&, uint32_t&) override { return false; }
    bool getInt(const std::string&, const std::string&, int32_t&) override { return false; }
    void setColor(const std::string&, const std::string&, const Engine::cColor&) override {}
    void setWString(const std::string&, const std::string&, const std::wstring&) override {}
    void setString(const std::string&, const std::string&, const std::string&) override {}
    void setVector3(const std::string&, const std::string&, const Engine::cVector3&) override {}
    void setFloat(const std::string&, const std::string&, const float&) override {}
    void setULong(const std::string&, const std::string&, const uint32_t&) override {}
    void setLong(const std::string&, const std::string&, const int32_t&) override {}
    void setUInt(const std::string&, const std::string&, const uint32_t&) override {}
    void setInt(const std::string&, const std::string&, const int32_t&) override {}
};

// Each test starts from a shell that has run its staged creation, with the fakes above, a sound
// manager on the null output, an empty profile and a trace listener that collects lines into
// traces.
class Options : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The fakes and the sound manager are built before start() runs the staged creation, which
        // must leave g_options and g_gameState behind.
        graphics = std::make_unique<cWindowGraphics>();
        settings = std::make_unique<cBoolSettings>();
        sound = std::make_unique<Engine::cSoundManager>();
        ASSERT_TRUE(sound->isInitialized()) << "the null audio output did not open";
        // Clearing the profile keeps volumes left by an earlier test off the sliders.
        Engine::cProfile::clearValues();
        // Attached before start() so that lines traced during creation are also collected.
        Engine::setTraceListener(&Options::collect, this);
        start();
        ASSERT_NE(g_options, nullptr) << "created by the staged creation";
        ASSERT_NE(g_gameState, nullptr);
    }
    void TearDown() override
    {
        // The shell goes down first, then the game configuration. The listener is then detached
        // and the profile cleared, and the sound manager, settings and graphics go last, in
        // reverse order of creation.
        ShellTest::TearDown();
        delete g_gameConfig;
        Engine::setTraceListener(nullptr, nullptr);
        Engine::cProfile::clearValues();
        sound.reset();
        settings.reset();
        graphics.reset();
    }

    /** Opens the options from the main menu and runs them. */
    void open()
    {
        // Mode 5 is the options screen. A return mode of 1 makes leaving go back to mode 1, and
        // runUntilRunning then steps frames until mode 5 runs.
        setMode(5, false);
        g_options->setReturnMode(1);
        ASSERT_TRUE(runUntilRunning(5));
    }
    // Null when the full-screen id names no object, or names one that is not a check box.
    guiCheckBox* box() const { return dynamic_cast<guiCheckBox*>(g_options->getObject(cOptions::kFullscreenId)); }
    // Counts the save markers among the collected trace lines; tests clear traces first so that
    // only saves made by leaving are counted.
    int saves() const
    {
        int n = 0;
        for (const std::string& line : traces)
            n += line == "--- SaveGame ---" ? 1 : 0;
        return n;
    }
    // Static trampoline for the trace listener; self is the fixture pointer passed in SetUp.
    static void collect(const std::string& line, void* self) { static_cast<Options*>(self)->traces.push_back(line); }

    std::unique_ptr<cWindowGraphics> graphics;
    std::unique_ptr<cBoolSettings> settings;
    std::unique_ptr<Engine::cSoundManager> sound;
    std::vector<std::string> traces;
};

TEST_F(Options, TheScreenShowsTheVolumesTheSettingAndTheDevice)
{
    // A music volume of 0.5 shows as 50 and a sound volume of 0.25 as 25: the sliders run from 0
    // to 100, at a hundred times the volume.
    Engine::musicSetVolume(0.5f);
    sound->setVolume(0.25f);
    settings->values["graphics/fullscreen"] = true;
    open();
    EXPECT_TRUE(g_options->isShown());
    EXPECT_FLOAT_EQ(g_options->getMusicSlider()->getValue(), 50.0f);
    EXPECT_FLOAT_EQ(g_options->getSoundSlider()->getValue(), 25.0f);
    EXPECT_FLOAT_EQ(g_options->getMusicSlider()->getMax(), 100.0f);
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->isChecked());
    auto* version = dynamic_cast<guiText*>(g_options->getObject(cOptions::kVersionId));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getText(), L"1.0");
    EXPECT_NE(g_options->getObject(cOptions::kUserIdButtonId), nullptr);
    click(410, 110); // copies the device id; the screen stays
    EXPECT_EQ(g_appMode, 5);
}

// The first synchronisation runs with the first update; the next ones every 0.2 s.
TEST_F(Options, VolumesFollowTheSlidersOnlyPastTheirThresholdAtTheNextSync)
{
    Engine::musicSetVolume(0.5f);
    sound->setVolume(0.5f);
    open();
    frame(0.1f);
    // Each move is compared with the last applied value, not with the last slider value. From 50,
    // 50.8 is not applied and 51.5 is (a move of 1.5). Then 50.5 is not (exactly 1.0 from 51.5),
    // 50.4 is (1.1), and a repeated 50.4 moves nothing.
    const struct {
        float value;
        bool applied;
    } moves[] = {{50.8f, false}, {51.5f, true}, {50.5f, false}, {50.4f, true}, {50.4f, false}};
    float applied = 0.5f;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.value);
        g_options->getMusicSlider()->setValue(m.value);
        g_options->getSoundSlider()->setValue(m.value);
        // Two 0.05 s frames stay short of the next synchronisation, so the volume must still be
        // the last applied one.
        frame(0.05f);
        frame(0.05f);
        EXPECT_NEAR(Engine::musicGetVolume(), applied, 1e-5f) << "not before the next sync";
        // The 0.15 s frame reaches the synchronisation, where an applied move takes effect; for
        // example, 51.5 becomes 0.515.
        frame(0.15f);
        if (m.applied)
            applied = m.value / 100.0f;
        EXPECT_NEAR(Engine::musicGetVolume(), applied, 1e-5f);
        EXPECT_NEAR(sound->getVolume(), applied, 1e-5f);
        // The profile has no value, read as the -1 default, until a first move is applied; applied
        // still being 0.5 stands for that case.
        EXPECT_NEAR(Engine::cProfile::getFloat("Music", -1.0f), applied == 0.5f ? -1.0f : applied, 1e-5f);
        EXPECT_NEAR(Engine::cProfile::getFloat("Sound", -1.0f), applied == 0.5f ? -1.0f : applied, 1e-5f);
    }
}

// Click 310,110 hits the full-screen box. While the window fits, each click flips the box and the
// setting and asks for a window update, with no notice.
TEST_F(Options, FullScreenGoesOffWhenTheWindowFits)
{
    settings->values["graphics/fullscreen"] = true;
    open();
    ASSERT_TRUE(box()->isChecked());
    click(310, 110);
    EXPECT_FALSE(box()->isChecked());
    EXPECT_FALSE(settings->values["graphics/fullscreen"]);
    EXPECT_TRUE(graphics->updateRequested);
    EXPECT_EQ(g_options->getFullscreenNotice(), nullptr);

    // Cleared so that the second click's request is seen on its own.
    graphics->updateRequested = false;
    click(310, 110);
    EXPECT_TRUE(settings->values["graphics/fullscreen"]) << "and on again";
    EXPECT_TRUE(graphics->updateRequested);
}

// With fits false the click is undone: the box and the setting stay on, no window update is asked
// for, and a notice is shown.
TEST_F(Options, AWindowThatDoesNotFitStaysFullScreenBehindANotice)
{
    settings->values["graphics/fullscreen"] = true;
    graphics->fits = false;
    open();
    click(310, 110);
    EXPECT_TRUE(box()->isChecked()) << "set back";
    EXPECT_TRUE(settings->values["graphics/fullscreen"]);
    EXPECT_FALSE(graphics->updateRequested);
    ASSERT_NE(g_options->getFullscreenNotice(), nullptr);

    // While the notice is up, neither the leave button at 110,110 nor a music slider moved to 90
    // has any effect, even past a synchronisation.
    Engine::musicSetVolume(0.5f);
    g_options->getMusicSlider()->setValue(90.0f);
    click(110, 110);
    frame(0.5f);
    EXPECT_EQ(g_appMode, 5) << "the options' own button is dead";
    EXPECT_NEAR(Engine::musicGetVolume(), 0.5f, 1e-5f) << "and so are the sliders";

    // Once the notice's own button closes it, the slider's 90 is applied as 0.9 at the next
    // synchronisation, and the leave button works again.
    click(610, 110);
    EXPECT_EQ(g_options->getFullscreenNotice(), nullptr) << "its button closes the notice";
    frame(0.5f);
    EXPECT_NEAR(Engine::musicGetVolume(), 0.9f, 1e-5f);
    click(110, 110);
    EXPECT_EQ(g_appMode, 1);
}

// The options build credits of their own with every load and open them over
// themselves; while they run, the options stand still.
TEST_F(Options, TheCreditsButtonOpensTheOptionsOwnCreditsAboveThem)
{
    // The credits document for this test: an authors block 150 high scrolling at speed 100, and a
    // close button placed at 500,500.
    resources->addFile(cCredits::kFileName, R"(<c size="400,300"><authors tag="authors" speed="100" size="300,150" position="20,40"/>)"
                                            R"(<button_ex tag="close"><button><out texture="button.png" rect="0,0,40,20" position="500,500"/>)"
                                            R"(</button></button_ex></c>)");
    open();
    cCredits* credits = g_options->getCredits();
    ASSERT_NE(credits, nullptr);
    EXPECT_NE(credits, g_mainMenu->getCredits()) << "their own";
    EXPECT_FALSE(credits->isVisible());
    // Click 210,110 is the credits button; the screen stays in mode 5 with the credits shown.
    click(210, 110);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_EQ(g_appMode, 5);

    click(110, 110);
    EXPECT_EQ(g_appMode, 5) << "the options' buttons wait for the credits";
    // At most 20 frames of 0.1 s, 2 s in all, which covers the 1.5 s the scroll needs; the loop
    // stops as soon as the credits hide.
    for (int i = 0; i < 20 && credits->isVisible(); ++i)
        frame(0.1f);
    EXPECT_FALSE(credits->isVisible()) << "150 units at 100 a second";
    click(110, 110);
    EXPECT_EQ(g_appMode, 1);
    EXPECT_EQ(g_options->getCredits(), nullptr) << "they go with the screen";
}

// A machine without an audio device has no music source: the volume the
// player chose is still shown, applied and kept from one start to the next.
TEST_F(Options, TheMusicVolumeIsKeptWithoutAnAudioDevice)
{
    // Without a sound manager there is no audio device, so the music volume comes only from the
    // profile, through the game state's load.
    sound.reset();
    Engine::cProfile::setFloat("Music", 0.3f);
    g_gameState->load();
    open();
    EXPECT_FLOAT_EQ(g_options->getMusicSlider()->getValue(), 30.0f);
    // A slider value of 60 that passes a synchronisation and a leave is kept in the profile as
    // 0.6.
    g_options->getMusicSlider()->setValue(60.0f);
    frame(0.5f);
    click(110, 110);
    EXPECT_EQ(g_appMode, 1);
    EXPECT_NEAR(Engine::cProfile::getFloat("Music", -1.0f), 0.6f, 1e-5f);

    Engine::musicSetVolume(1.0f);  // as a new start begins
    // Loading again reads 0.6 from the profile, so the slider shows 60 rather than the 1.0 just
    // set.
    g_gameState->load();
    open();
    EXPECT_FLOAT_EQ(g_options->getMusicSlider()->getValue(), 60.0f);
}

TEST_F(Options, EveryLeaveSavesTheGameStateAndReturnsWithoutReloading)
{
    // Click 710,510 is the main menu's options button, which sets return mode 1 and leaves the
    // menu loaded below.
    click(710, 510);
    ASSERT_TRUE(runUntilRunning(5)) << "the main menu's options button";
    EXPECT_FALSE(g_options->isOpenedFromGame());
    EXPECT_EQ(g_options->getReturnMode(), 1);
    EXPECT_FALSE(g_mainMenu->getLoaded().empty()) << "the menu stays loaded below";
    // Cleared so that saves() counts only the saves made by the leaves below.
    traces.clear();
    click(110, 110);
    EXPECT_EQ(g_appMode, 1);
    EXPECT_EQ(g_loadState, 1) << "no precache for the screen below";
    EXPECT_FALSE(g_options->isShown());
    EXPECT_EQ(g_options->getMusicSlider(), nullptr) << "the widgets go with the mode";
    EXPECT_EQ(saves(), 1);

    open();
    back();
    EXPECT_EQ(g_appMode, 1);
    EXPECT_EQ(saves(), 2) << "the back key leaves too";

    // Entering the options from a running mission: after one frame, the game screen's exit request
    // takes the shell to mode 5 with return mode 3.
    setMode(3, true);
    ASSERT_TRUE(runUntilRunning(3));
    g_gameScreen->m_exitRequest = cGame::kExitOptions;
    frame();
    ASSERT_TRUE(runUntilRunning(5));
    EXPECT_TRUE(g_options->isOpenedFromGame());
    EXPECT_EQ(g_options->getReturnMode(), 3);
    click(110, 110);
    EXPECT_EQ(g_appMode, 3);
    // Leaving returns to mode 3 with the same game screen object, so the mission is not loaded
    // again.
    EXPECT_EQ(g_game, g_gameScreen) << "the mission stayed loaded";
    EXPECT_EQ(saves(), 3);
}

} // namespace
