// Real pixels of the render handler over the game's own data: while a mode's
// resources load, the screen is not drawn, but the exit confirmation is.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "menus/mainmenu.h"
#include "platform/gpu.h"
#include "ui/dialog.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800, kH = 600;

std::string readSourceFile(const std::string& relative)
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShellFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kW, kH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(kW), static_cast<std::int32_t>(kH));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        for (const char* file : {"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png", "textures/logo.png",
                                 "textures/dialog.png", "mainmenu/mainmenu.xml", "mainmenu/confirmation_exit.xml"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        TexturesRegistry::destroyInstance();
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
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** Draws one frame over a black target and reads it back. */
    std::vector<std::uint32_t> drawFrame()
    {
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        onRender();
        std::vector<std::uint32_t> pixels(kW * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }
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

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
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

} // namespace
