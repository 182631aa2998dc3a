// Real pixels of the render handler over the game's own data: while a mode's
// resources load, the screen is not drawn, but the exit confirmation is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/splash.h"
#include "gfx/texturesregistry.h"
#include "gfx/realdata_frame.h"
#include "image.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "platform/gpu.h"
#include "ui/dialog.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800;

using realdata::readSourceFile;

class ShellFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png", "textures/logo.png",
                                          "textures/dialog.png", "mainmenu/mainmenu.xml", "mainmenu/confirmation_exit.xml"}));
        g_mainMenu = new cMainMenu();
        g_mainMenu->precache();
        ASSERT_TRUE(g_mainMenu->loadPending());
        g_appMode = 1;
        g_rendererReady = true;
        showExitConfirmation();
        ASSERT_NE(g_exitDialog, nullptr);
    }
    void TearDown() override
    {
        delete g_exitDialog;
        g_exitDialog = nullptr;
        delete g_mainMenu;
        g_mainMenu = nullptr;
        g_appMode = -1;
        g_loadState = 0;
        g_rendererReady = false;
        closeData();
    }

    /** Draws one frame over a black target and reads it back. */
    std::vector<std::uint32_t> drawFrame() { return RealDataFrame::drawFrame(onRender); }
    static int brightness(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    }
    /** The left button's face: gold, red and green well above blue. */
    static bool isButtonFace(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 110 && (p & 0xFF) < 100;
    }

};

// The logo's banner sits at the top middle of the menu; the dialog's left
// button 40 pixels into the panel that is centred on the screen.
TEST_F(ShellFrame, WhileLoadingOnlyTheExitDialogIsDrawn)
{
    g_loadState = 1;
    const auto running = drawFrame();
    EXPECT_GT(brightness(running, 400, 70), 150) << "the menu's logo";
    EXPECT_TRUE(isButtonFace(running, 250, 340));

    g_loadState = 2;
    const auto loading = drawFrame();
    EXPECT_EQ(brightness(loading, 400, 70), 0) << "no screen while its resources load";
    EXPECT_TRUE(isButtonFace(loading, 250, 340)) << "the exit dialog still is";
}

// The game's own splash images over black: the first centred at full
// alpha, the next one half faded in. The event manager stands for the global
// objects, so the splash's creation steps find everything made.
class SplashFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"splash/splash.xml", "splash/studio.png", "splash/title.png"}));
        g_eventManager = new cEventManager();
        splash = std::make_unique<cSplash>();
        splash->precache();
        ASSERT_TRUE(splash->loadPending());
    }
    void TearDown() override
    {
        splash.reset();
        delete g_eventManager;
        g_eventManager = nullptr;
        closeData();
    }
    std::vector<std::uint32_t> drawFrame()
    {
        clearToBlack();
        scope->renderer->beginFrame();
        splash->draw();
        scope->renderer->endFrame();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    /** The image's own pixel at (x, y), its colour scaled by its alpha and the fade, as drawn over black. */
    static std::uint32_t expected(const std::string& file, int x, int y, float fade)
    {
        const std::string bytes = readSourceFile("data/" + file);
        Engine::cImage image;
        EXPECT_TRUE(Engine::decodeTextureImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image));
        const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(y) * image.pitch + static_cast<std::size_t>(x) * 4;
        const float a = p[3] / 255.0f * fade;
        auto channel = [&](int i) { return static_cast<std::uint32_t>(p[i] * a + 0.5f); };
        // The decoded image holds B, G, R, A bytes.
        return (channel(2) << 16) | (channel(1) << 8) | channel(0);
    }
    static void expectNear(std::uint32_t got, std::uint32_t want, const char* what)
    {
        for (int shift : {16, 8, 0}) {
            const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
            EXPECT_NEAR(g, w, 6) << what << std::hex << ": got " << got << ", want " << want;
        }
    }
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] & 0xFFFFFFu;
    }

    std::unique_ptr<cSplash> splash;
};

TEST_F(SplashFrame, TheFirstImageIsCentredAtFullAlphaAndTheNextFadesIn)
{
    // The 512 x 256 images sit at (144, 172) in the 800 x 600 frame.
    const auto first = drawFrame();
    expectNear(at(first, 400 - 256 + 120, 300 - 128 + 115), expected("splash/studio.png", 120, 115, 1.0f), "the emblem's tower");
    expectNear(at(first, 400 - 256 + 350, 300 - 128 + 200), expected("splash/studio.png", 350, 200, 1.0f), "the card");
    EXPECT_EQ(at(first, 100, 100), 0u) << "nothing beside the image";
    EXPECT_EQ(at(first, 400 - 256 + 1, 300 - 128 + 1), 0u) << "the rounded corner is transparent";

    // Held for its timeout, then faded out at the normal speed; the next image
    // fades in at the same speed until it is half there.
    const float speed = splash->getSpeedNormal();
    splash->update(splash->getTimeout());
    ASSERT_EQ(splash->getState(), cSplash::kFadingOut);
    splash->update(1.0f / speed + 0.01f);
    ASSERT_EQ(splash->getState(), cSplash::kFadingIn);
    splash->update(0.5f / speed);
    const auto later = drawFrame();
    expectNear(at(later, 400 - 256 + 60, 300 - 128 + 30), expected("splash/title.png", 60, 30, 0.5f), "the evening sky, half faded in");
    expectNear(at(later, 400 - 256 + 256, 300 - 128 + 60), expected("splash/title.png", 256, 60, 0.5f), "the name, half faded in");
}

// The shipped schedule leads to the main menu quickly: untouched, on frames of
// 1/60 s and with every global object made by the first frame, the splash
// shows both its images and is done within 0.8 s.
TEST_F(SplashFrame, TheGamesOwnSplashEndsWithinEightTenthsOfASecondWithoutAClick)
{
    float shown = 0.0f;
    bool second = false;
    while (splash->getState() != cSplash::kDone && shown < 10.0f) {
        splash->update(1.0f / 60.0f);
        shown += 1.0f / 60.0f;
        second = second || splash->getState() == cSplash::kFadingIn;
    }
    EXPECT_TRUE(second) << "the title card was shown too";
    EXPECT_LE(shown, 0.8f);
}

} // namespace
