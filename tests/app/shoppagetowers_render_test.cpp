// Real pixels of the towers column of the shop's own data at 800 x 600: the
// tower page of the first tower with a grayed (locked) upgrade, the star rows
// of the bought sub-levels, the buy button with the next sub-level's star,
// and a page half way through its fade.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/perks.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "config/cstringmanager.h"
#include "game/gameconfig.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "gfx/renderer.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/tabbedcontrol.h"
#include "gui/text.h"
#include "platform/gpu.h"
#include "profile.h"
#include "textconv.h"
#include "ui/pricebutton.h"
#include "ui/shopextendedview.h"
#include "ui/shoppagetower.h"
#include "ui/shoppagetowers.h"
#include "ui/shoppagetowersub.h"
#include "ui/towerlevelbutton.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kTowersPageW = 800;
// The column's top-left corner on an 800 x 600 screen.
constexpr int kX = 20, kY = 30;

using realdata::Rgb;

class TowersColumnFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png", "textures/shop.png",
                                          "textures/shop_towers.png", "common/precached_pathes.xml", "shop_extended/shop_extended_view.xml",
                                          "game/towers_hierarchy.xml", "common/perks.xml", "game/textures/perk_icons.png", "game/textures/ranks.png",
                                          "game/worlds.xml", "game/units/world_0.xml", "game/units/world_1.xml", "sys/strings.xml"}));
        g_rendererReady = true;
        g_loadState = 1;
        g_dialogsManager = new cDialogsManager();
        cEnemyManager::forgetUnitsTable();
        state = std::make_unique<cGameState>();
        g_worldNumbers = {0, 1};
        g_worldCount = 2;
        state->m_currentWorld = 0;
        perks = std::make_unique<cPerks>();
        g_perks = perks.get();
        loadTowersHierarchies();
    }
    void TearDown() override
    {
        delete g_shopExtendedView;
        g_shopExtendedView = nullptr;
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        g_towersHierarchies.clear();
        g_perks = nullptr;
        perks.reset();
        state.reset();
        cEnemyManager::forgetUnitsTable();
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

    cPageTowers* openTowers()
    {
        Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
        g_shopExtendedView = new cShopExtendedView();
        g_shopExtendedView->setOpenedFrom(2);
        g_shopExtendedView->precache();
        bool loaded = false;
        for (int i = 0; i < 20 && !loaded; ++i)
            loaded = g_shopExtendedView->loadPending();
        EXPECT_TRUE(loaded);
        g_appMode = 4;
        cTabbedControlBase* tabs = g_shopExtendedView->getTabControl();
        return tabs != nullptr ? dynamic_cast<cPageTowers*>(tabs->getPage(0)) : nullptr;
    }

    std::vector<std::uint32_t> drawFrame() { return RealDataFrame::drawFrame(onRender); }
    static Rgb at(const std::vector<std::uint32_t>& pixels, int x, int y) { return realdata::rgbAt(pixels, kTowersPageW, x, y); }
    static bool isGold(const Rgb& c) { return c.r > 150 && c.g > 110 && c.b < 110; }
    static int countIn(const std::vector<std::uint32_t>& pixels, int x0, int y0, int w, int h, bool (*test)(const Rgb&))
    {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += test(at(pixels, x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<cGameState> state;
    std::unique_ptr<cPerks> perks;
};

// The first tower stands at column x 81..129, y 452; its two upgrades at
// y 332, x 60 to either side. A fresh profile: the tower has one sub-level
// bought (one star), its upgrades are locked and grayed.
TEST_F(TowersColumnFrame, ATowerPageShowsItsTreeStarsAndBuyButton)
{
    state->setStars(50);
    cPageTowers* column = openTowers();
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->getTowerPage(), nullptr);
    ASSERT_EQ(column->getTowerPage()->getPageCount(), 4u);
    const auto pixels = drawFrame();

    const Rgb back = at(pixels, kX + 250, kY + 150);
    EXPECT_GT(back.g, back.r) << "the green background of the first tower";
    // The root's ring is gold; a locked upgrade's ring is grey.
    EXPECT_TRUE(isGold(at(pixels, kX + 105, kY + 452 + 2))) << "the tower's ring";
    const Rgb grey = at(pixels, kX + 45, kY + 332 + 2);
    EXPECT_TRUE(grey.r > 90 && std::abs(grey.r - grey.b) < 30) << "the grayed upgrade " << grey.r << "," << grey.g << "," << grey.b;
    // One medium star under the tower (x from 93), none under the upgrades.
    const int starLeft = kX + 105 - 24 - 12 + 24;
    EXPECT_GT(countIn(pixels, starLeft - 24, kY + 502, 24, 24, [](const Rgb& c) { return c.r + c.g > 300; }), 10) << "a star";
    EXPECT_EQ(countIn(pixels, kX + 21, kY + 382, 24, 24, [](const Rgb& c) { return c.r > 200 && c.g > 170 && c.b < 100; }), 0)
        << "no star under a locked upgrade";
    // The buy button (green) with the next sub-level's big star beside its price.
    const Rgb buy = at(pixels, kX + 530, kY + 440);
    EXPECT_TRUE(buy.g > buy.r && buy.g > 100) << "the buy button";
    EXPECT_GT(countIn(pixels, kX + 644, kY + 432, 32, 32, [](const Rgb& c) { return c.r + c.g > 300; }), 20) << "its star";
}

// A selector switches with a fade: half way, the new page's background is
// between black and its full colour and the level buttons are half drawn;
// the tower's own level never fades.
TEST_F(TowersColumnFrame, APageHalfWayThroughItsFade)
{
    cPageTowers* column = openTowers();
    ASSERT_NE(column, nullptr);
    const auto before = drawFrame();
    column->selectTower(1, false);
    cPageTowerSub* page = column->getTowerPage()->getPage(1);
    page->getWidgets().update(0.1f);
    column->getTowerPage()->getPage(0)->getWidgets().update(0.1f);
    EXPECT_NEAR(page->getBackground()->getAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR(page->getLevelButton(1)->getAlpha(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(page->getLevelButton(0)->getAlpha(), 1.0f);
    const auto mid = drawFrame();
    const Rgb a = at(before, kX + 250, kY + 150), b = at(mid, kX + 250, kY + 150);
    EXPECT_GT(b.b, a.b) << "the blue of the second page comes in";
    EXPECT_LT(b.g, a.g) << "the green of the first goes out";
}

// The panel's text tells the truth about the purchases at every step of the
// first tower's tree: a tower's first rank comes free, so nothing is said to
// be bought before the first purchase; an upgrade counts its own purchases;
// only a level with upgrades above it says they are open.
TEST_F(TowersColumnFrame, TheDescriptionFollowsThePurchases)
{
    Engine::cStringManager strings("sys/strings.xml");
    state->setStars(1000);
    cPageTowers* column = openTowers();
    ASSERT_NE(column, nullptr);
    cPageTower* tower = column->getTowerPage();
    ASSERT_NE(tower, nullptr);
    column->selectTower(0, true);
    cPageTowerSub* page = tower->getCurrentPage();
    ASSERT_EQ(page, tower->getPage(0));
    const auto shown = [&] {
        tower->refresh();
        return tower->getInfoDescription()->getText();
    };
    const auto says = [](const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; };

    const std::wstring fresh = shown();
    EXPECT_FALSE(says(fresh, L"bought")) << "nothing is bought yet: " << toString(fresh);
    EXPECT_FALSE(fresh.empty());
    ASSERT_TRUE(page->buyUpgrade());
    EXPECT_TRUE(says(shown(), L"One rank bought"));
    ASSERT_TRUE(page->buyUpgrade());
    EXPECT_TRUE(says(strings.getString(page->getLevelButton(0)->getDescription(3)), L"upgrades are open"));

    // The tower complete, its first upgrade (which has none above it) is selected.
    ASSERT_EQ(page->getSelectedLevel(), 1);
    const wchar_t* const expected[] = {L"Buy its first rank", L"One rank bought", L"Two ranks bought", L"Fully upgraded"};
    for (const wchar_t* part : expected) {
        const std::wstring text = shown();
        EXPECT_TRUE(says(text, part)) << toString(text);
        EXPECT_FALSE(says(text, L"upgrades are open")) << toString(text);
        page->buyUpgrade();
    }
}

} // namespace
