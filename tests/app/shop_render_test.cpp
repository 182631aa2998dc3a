// Real pixels of the shop's own data: the shop over the selection screen
// with its tabs, star counter and a locked column's overlay under "close",
// and the prize roulette with its prizes and arrows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "crtrand.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "gfx/renderer.h"
#include "menus/selectionmanager.h"
#include "platform/gpu.h"
#include "profile.h"
#include "ui/roulette.h"
#include "ui/shopextendedview.h"

using namespace Platform::gpu;

namespace {

// Row width passed to rgbAt, so every pixel lookup below indexes an 800-pixel-wide frame.
constexpr std::uint32_t kShopW = 800;

using realdata::Rgb;

// Fixture that opens the real shop, roulette, selection and font data and resets every global the
// tests set, so each test starts from an empty shell.
class ShopFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp as soon as any listed data file fails to open, so no
        // test draws with missing textures or layouts.
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "textures/shop.png", "textures/roulette.png", "common/precached_pathes.xml",
                                          "game/game_configs.xml", "game/worlds.xml", "textures/shop_towers.png",
                                          "missionselector/selectionmanager.xml", "missionselector/background.png",
                                          "missionselector/selection.png", "shop_extended/shop_extended_view.xml",
                                          "shop_extended/roulette/roulette.xml", "shop_extended/roulette/chests_and_prizes.xml"}));
        // The renderer-ready flag, load state 1 and a live dialogs manager are set before any view
        // is built.
        g_rendererReady = true;
        g_loadState = 1;
        g_dialogsManager = new cDialogsManager();
    }
    void TearDown() override
    {
        // Views are deleted and their globals nulled, shop first, then selection and dialogs
        // manager, before the game state, config and profile handler are reset and the data
        // closed.
        delete g_shopExtendedView;
        g_shopExtendedView = nullptr;
        delete g_selectionManager;
        g_selectionManager = nullptr;
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        state.reset();
        delete g_gameConfig;
        g_gameConfig = nullptr;
        g_worldCount = 0;
        g_worldNumbers.clear();
        Engine::cProfile::setNewProfileHandler(nullptr);
        g_appMode = -1;
        g_loadState = 0;
        g_rendererReady = false;
        closeData();
    }

    static Rgb at(const std::vector<std::uint32_t>& pixels, int x, int y) { return realdata::rgbAt(pixels, kShopW, x, y); }
    // A warm yellow test: for example (200, 150, 60) passes, while a grey (160, 160, 160) fails on
    // blue.
    static bool isGold(const Rgb& c) { return c.r > 150 && c.g > 110 && c.b < 110; }

    // Owned here so TearDown can release the game state after the views that may read it are gone.
    std::unique_ptr<cGameState> state;
};

// The panel's top-left corner lies at (20, 30): the tabs 76 below it, "close"
// at (700, 11), the star counter at (480, 24); the base upgrades column is
// locked, and its overlay (top-left (50, 170)) shows a padlock.
TEST_F(ShopFrame, TheShopShowsOverTheSelectionWithTabsStarsAndALockedColumn)
{
    g_selectionManager = new cSelectionManager();
    g_selectionManager->precache();
    // The selection screen must finish loading in a single call, since it is drawn beneath the
    // shop.
    ASSERT_TRUE(g_selectionManager->loadPending());
    state = std::make_unique<cGameState>();
    // A four-digit balance gives the star counter enough digits for the bright-pixel count at the
    // end.
    state->setStars(4321);
    // The stored page and locked state 1 make the shop open on the base upgrades column with its
    // padlock overlay shown.
    Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "base_upgrades");
    Engine::cProfile::setInt(getProfileKey(kKeyPageBaseUpgradesLockedState), 1);
    g_shopExtendedView = new cShopExtendedView();
    // Opened-from value 2 is the one the selection entry produces in the shop tests.
    g_shopExtendedView->setOpenedFrom(2);
    g_shopExtendedView->precache();
    bool loaded = false;
    // Loading may need several calls; up to 20 are allowed before the test gives up.
    for (int i = 0; i < 20 && !loaded; ++i)
        loaded = g_shopExtendedView->loadPending();
    ASSERT_TRUE(loaded);
    g_appMode = 4;
    const auto pixels = drawFrame([] { onRender(); });

    EXPECT_LT(at(pixels, 5, 5).r + at(pixels, 5, 5).g + at(pixels, 5, 5).b, 120) << "the selection screen's dark map beside the panel";
    const Rgb panel = at(pixels, 60, 120 + 300);
    EXPECT_TRUE(panel.b > panel.r && panel.b < 90) << "the steel panel " << panel.r << "," << panel.g << "," << panel.b;
    // The chosen tab is sampled at (498, 116): panel x 20 plus tab offset 388 plus 90, and panel y
    // 30 plus 76 plus 10.
    EXPECT_TRUE(isGold(at(pixels, 20 + 388 + 90, 30 + 76 + 10))) << "the chosen tab";
    // An idle tab at (130, 116) must be lit but not gold, which tells it apart from the chosen
    // one.
    const Rgb idle = at(pixels, 20 + 20 + 90, 30 + 76 + 10);
    EXPECT_TRUE(!isGold(idle) && idle.r > 80) << "an idle tab";
    // (400, 360) is 190 below the overlay's top edge at y 170, where the padlock lies.
    const Rgb padlock = at(pixels, 400, 170 + 190);
    EXPECT_TRUE(padlock.r > 150 && padlock.g > 140 && padlock.b > 100) << "the overlay's padlock " << padlock.r << "," << padlock.g;
    const Rgb veiled = at(pixels, 100, 470);
    // The veiled column at y 470 must be darker than the open steel panel sampled above.
    EXPECT_LT(veiled.r + veiled.g + veiled.b, (panel.r + panel.g + panel.b)) << "the veil darkens the column";
    const Rgb below = at(pixels, 100, 510);
    EXPECT_GT(below.r + below.g + below.b, veiled.r + veiled.g + veiled.b) << "the veil ends above the continue button's row";
    // Close is sampled at (728, 65), inside its button, to check that no overlay is drawn over it.
    const Rgb close = at(pixels, 20 + 700 + 8, 30 + 11 + 24);
    EXPECT_TRUE(close.r > 120 && close.g < 80) << "close stays red above the overlays";
    // Counts strongly green pixels in the 120 by 24 box at (520, 54) where the star digits are
    // drawn; more than 20 means digits appear.
    int bright = 0;
    for (int y = 54; y < 78; ++y)
        for (int x = 520; x < 640; ++x)
            bright += at(pixels, x, y).g > 200 ? 1 : 0;
    EXPECT_GT(bright, 20) << "the star balance's digits";
}

// Twelve sectors 110 from the middle; the elite chest puts six prizes on the
// wheel and two arrows on it. Frames with and without the prizes differ at
// each sector that holds one.
TEST_F(ShopFrame, TheRouletteShowsItsPrizesAndArrows)
{
    // A fixed seed makes the elite chest's prize placement repeat from run to run.
    Engine::crtSrand(3);
    cRouletteView view;
    view.setChest("elite_chest");
    view.open();
    // The frame is drawn before the prize count is checked, so the drawing covers exactly the
    // wheel being asserted on.
    const auto filled = drawFrame([] { onRender(); });
    ASSERT_EQ(view.getRoulette().countPrizes(), 6);
    // Sector positions are offsets from the wheel's middle, collected before the prizes are
    // cleared.
    std::vector<Engine::cVector2> prizes;
    for (const auto& sector : view.getRoulette().getSectors())
        if (sector.prize)
            prizes.push_back(sector.position);
    view.getRoulette().clearPrizes();
    const auto empty = drawFrame([] { onRender(); });

    for (const Engine::cVector2& p : prizes) {
        // The wheel's middle is the frame centre (400, 300); each sample is taken 6 pixels left of
        // a prize's sector position.
        const int x = 400 + static_cast<int>(p.x), y = 300 + static_cast<int>(p.y);
        const Rgb a = at(filled, x - 6, y), b = at(empty, x - 6, y);
        // Packing each colour into one integer compares all three channels with a single
        // EXPECT_NE.
        EXPECT_NE(a.r * 65536 + a.g * 256 + a.b, b.r * 65536 + b.g * 256 + b.b) << "a prize at " << x << "," << y;
    }
    // 155 from the middle lies outside the 110 radius of the sectors, on the rim.
    const Rgb rim = at(filled, 400 + 155, 300);
    EXPECT_TRUE(rim.r > 90 && rim.b < 60) << "the rim";
    const Rgb hub = at(filled, 400, 300);
    EXPECT_TRUE(isGold(hub)) << "the hub over the arrows' feet";
    int arrowPixels = 0;
    // The 300 by 300 square around the middle covers the wheel, where bright yellow pixels can
    // only come from the arrows.
    for (int y = 150; y < 450; ++y)
        for (int x = 250; x < 550; ++x) {
            const Rgb c = at(filled, x, y);
            arrowPixels += c.r > 220 && c.g > 210 && c.b < 90 ? 1 : 0;
        }
    EXPECT_GT(arrowPixels, 100) << "the yellow arrows";
}

} // namespace
