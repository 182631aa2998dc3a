// The main menu in real pixels over the game's own data: the button row with
// the profile's name on its button, and a message's gift dialog drawn over
// everything.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "gfx/realdata_frame.h"
#include "menus/credits.h"
#include "menus/mainmenu.h"
#include "menus/moregames.h"
#include "resource/texture.h"
#include "platform/gpu.h"
#include "profile.h"

using namespace Platform::gpu;

namespace {

// Row width of the read-back image: pixel (x, y) sits at index y * kW + x.
constexpr std::uint32_t kW = 800;

class MainMenuFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "textures/dialog.png", "gui/widgets.png", "mainmenu/mainmenu.xml", "mainmenu/background.png",
                                          "mainmenu/buttons.png", "mainmenu/logo.png", "mainmenu/logo_text.png", "common/gift_msg.xml",
                                          "common/precached_pathes.xml", "mainmenu/credits.xml", "mainmenu/panels.png",
                                          "mainmenu/moregames.xml", "mainmenu/moregames.png"}));
        state = std::make_unique<cGameState>();
        g_mainMenu = new cMainMenu();
        // precache must come before loadPending, which must succeed before the first update.
        g_mainMenu->precache();
        ASSERT_TRUE(g_mainMenu->loadPending());
        g_mainMenu->update(0.0f); // a first start opens the default profile
        ASSERT_NE(Engine::cProfile::s_instance, nullptr);
    }
    void TearDown() override
    {
        // The menu goes before the game state and the profile that its first update opened.
        delete g_mainMenu;
        g_mainMenu = nullptr;
        state.reset();
        delete Engine::cProfile::s_instance;
        closeData();
    }

    std::vector<std::uint32_t> drawFrame()
    {
        // Black first, so any pixel the menu does not draw reads as zero.
        clearToBlack();
        // measurePerformance is the call that draws the menu's frame here; readBack then fills
        // pixels in kW-wide rows.
        g_mainMenu->measurePerformance();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    /** Pixels of a light text colour in the box. */
    static int lightPixels(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
                // A pixel counts when its byte at bits 16..23 exceeds 200, the one at 8..15
                // exceeds 200 and the low byte exceeds 170: 0xF0F0F0 counts, 0xE0B040 does not.
                count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 170;
            }
        return count;
    }
    static bool isGold(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        // Passes when the byte at bits 16..23 exceeds 150, the one at 8..15 exceeds 100 and the
        // low byte is under 100: 0xD0A040 passes, 0xF0F0F0 fails on its low byte.
        return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 100 && (p & 0xFF) < 100;
    }

    static realdata::Rgb at(const std::vector<std::uint32_t>& pixels, int x, int y) { return realdata::rgbAt(pixels, kW, x, y); }
    /** The texture the cache holds under the name; null when none. */
    Engine::cTexture* held(const char* name) const { return dynamic_cast<Engine::cTexture*>(resources->manager().findResource(name)); }

    std::unique_ptr<cGameState> state;
};

// The profiles button spans x 256..544 below play; its caption is centred at 408.
TEST_F(MainMenuFrame, TheMenuShowsItsButtonsAndTheProfilesName)
{
    const auto named = drawFrame();
    EXPECT_TRUE(isGold(named, 290, 320)) << "the play button's face";
    // The box lies inside the caption's area on the profiles button; more than 20 light pixels
    // show a name was drawn.
    const int withName = lightPixels(named, 330, 356, 480, 392);
    EXPECT_GT(withName, 20) << "the profile's name on its button";

    // With the profile gone and the caption refreshed, the box must hold fewer than a quarter of
    // the light pixels, e.g. under 25 if the name gave 100.
    delete Engine::cProfile::s_instance;
    g_mainMenu->refreshProfileName();
    EXPECT_LT(lightPixels(drawFrame(), 330, 356, 480, 392), withName / 4) << "no profile, no name";
}

TEST_F(MainMenuFrame, TheGiftDialogIsDrawnOverTheMenu)
{
    const auto before = drawFrame();
    const std::string body = R"({"messages":{"msg":"A gift for you","gift":"5S"}})";
    // Fed straight to the reply handler, as the HTTP client would, with no network involved.
    cMainMenu::onMessagesReply(nullptr, std::vector<char>(body.begin(), body.end()), g_mainMenu);
    ASSERT_NE(g_mainMenu->getGiftDialog(), nullptr);
    const auto after = drawFrame();
    EXPECT_TRUE(isGold(before, 290, 320));
    // The same pixel that showed the play button's gold is now covered.
    EXPECT_FALSE(isGold(after, 290, 320)) << "the dialog covers the play button";
}

// The menu's first frame draws only what its load decoded; the credits' and
// the more-games panel's pictures are decoded when those first show.
TEST_F(MainMenuFrame, PicturesOfHiddenPanelsAreDecodedWhenThePanelFirstShows)
{
    // These pictures are drawn by the menu's first frame, so the load has already given each a
    // device texture.
    for (const char* shown : {"mainmenu/background.png", "mainmenu/buttons.png", "mainmenu/logo.png", "fonts/sans_bold_32.png"}) {
        ASSERT_NE(held(shown), nullptr) << shown;
        EXPECT_NE(held(shown)->getHeldDeviceTexture(), nullptr) << shown << " is decoded by the menu's load";
    }
    // These wait while their panels are hidden, though their image sizes are already known.
    const char* const hidden[] = {"mainmenu/panels.png", "mainmenu/moregames.png", "textures/dialog.png"};
    const auto menu = drawFrame();
    for (const char* name : hidden) {
        ASSERT_NE(held(name), nullptr) << name;
        EXPECT_TRUE(held(name)->isDeferred()) << name << " waits while its panel is hidden";
        EXPECT_GT(held(name)->getImageWidth(), 0) << name;
    }

    // The credits are drawn on top of the menu's frame and flushed before the read-back.
    g_mainMenu->getCredits()->open();
    clearToBlack();
    g_mainMenu->measurePerformance();
    g_mainMenu->getCredits()->render();
    gfxRenderer::getInstance()->flush();
    std::vector<std::uint32_t> credits;
    ASSERT_EQ(readBack(credits), Result::Ok);
    // Opening the credits decoded their panel picture, while the more-games picture still waits.
    EXPECT_FALSE(held("mainmenu/panels.png")->isDeferred());
    EXPECT_NE(held("mainmenu/panels.png")->getHeldDeviceTexture(), nullptr);
    EXPECT_TRUE(held("mainmenu/moregames.png")->isDeferred());
    EXPECT_FALSE(isGold(credits, 290, 320)) << "the credits' panel covers the play button";
    g_mainMenu->getCredits()->close();

    // Activating the panel makes the menu's frame draw it, which decodes its picture.
    g_mainMenu->getMoregames()->setActive(true);
    clearToBlack();
    g_mainMenu->measurePerformance();
    gfxRenderer::getInstance()->flush();
    std::vector<std::uint32_t> moregames;
    ASSERT_EQ(readBack(moregames), Result::Ok);
    EXPECT_NE(held("mainmenu/moregames.png")->getHeldDeviceTexture(), nullptr);
    // The pixel sum at (210, 270) differs from the plain menu frame, so the icon was drawn there.
    EXPECT_NE(at(moregames, 210, 270).sum(), at(menu, 210, 270).sum()) << "the first game's icon";
}

} // namespace
