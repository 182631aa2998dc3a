// The selection screen in the running shell: the requests of both selectors
// and the back key, the entry selector, saving on leave; the world row's
// pages, scale, states and taps; the mission grid's states, numbers, start
// page, clicks and the three mid-mission save cases; world unlocking.
#include "menus/selection_fixture.h"

#include <cmath>
#include <functional>

#include "app/app.h"
#include "common/device_input.h"
#include "gui/pointer.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "game/world.h"
#include "menus/selectiontext.h"
#include "ui/pagedslider.h"
#include "ui/slidepage.h"

namespace selectiontest {
namespace {

TEST_F(SelectionTest, BackAndTheButtonsRequestPerSelector)
{
    openSelection();
    EXPECT_EQ(screen().getEntrySelector(), 1) << "the main menu's play writes it";
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds);
    click(710, 565);
    EXPECT_EQ(g_appMode, 2) << "the shop button is hidden on the world row";

    openWorld(0);
    back();
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds) << "back on the missions returns to the worlds";
    EXPECT_EQ(g_appMode, 2);
    EXPECT_FALSE(g_backRequested) << "consumed";
    back();
    EXPECT_TRUE(runUntilRunning(1)) << "back on the worlds leads to the main menu";

    click(300, 300);
    ASSERT_TRUE(runUntilRunning(2));
    frame();
    openWorld(0);
    // The shop of this data set closes at once: the request is read from the screen itself.
    input->position = {710, 565};
    input->down = true;
    frame();
    input->down = false;
    updatePointerSnapshot();
    EXPECT_EQ(screen().update(0.1f), cSelectionManager::kShop) << "the shop button on the missions";
}

TEST_F(SelectionTest, WhileTheResumeConfirmationIsOpenBackIsLeftAlone)
{
    openSelection();
    openWorld(0);
    writeSave(0, 0);
    clickMission(0);
    ASSERT_NE(missions().getResumeConfirmation(), nullptr);
    EXPECT_TRUE(missions().hasModal());
    g_backRequested = true;
    EXPECT_EQ(screen().update(0.1f), cSelectionManager::kStay);
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kMissions);
    g_backRequested = false;
}

TEST_F(SelectionTest, EntrySelectorTwoShowsTheLastWorldsMissionsAndLeavingSaves)
{
    openSelection();
    openWorld(1);
    EXPECT_EQ(g_gameState->m_currentWorld, 1) << "a tap sets the last world";
    EXPECT_EQ(Engine::cProfile::getInt(cWorldSelector::kPageKey, -1), 0);
    back();
    back();
    ASSERT_TRUE(runUntilRunning(1));
    EXPECT_EQ(Engine::cProfile::getInt(kProfileLastWorld, -1), 1) << "leaving saves the game state";

    g_selectionManager->setEntrySelector(2);
    setMode(2, true);
    ASSERT_TRUE(runUntilRunning(2));
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kMissions);
    EXPECT_EQ(missions().getWorld(), 1);
    EXPECT_EQ(worlds().getSelectedWorld(), 1) << "built anew with the game state's last world";
}

TEST_F(SelectionTest, TheWorldRowPagesScalesAndStates)
{
    openSelection([] { Engine::cProfile::setInt("world_0_stars", 12); });
    ASSERT_EQ(worlds().getIcons().size(), 3u);
    const std::int32_t expected[] = {cWorldIcon::kOpen, cWorldIcon::kNotAllLevels, cWorldIcon::kComingSoon};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(worlds().getIcons()[i]->getState(), expected[i]) << i;
    EXPECT_EQ(worlds().getSlidePage()->m_pageCount, 2);
    EXPECT_TRUE(worlds().hasPageMarker());
    EXPECT_EQ(worlds().getIcons()[0]->getStarsText()->getString(), L"12.180") << "won of the sum of each mission's first three rewards";
    EXPECT_EQ(worlds().getIcons()[1]->getStarsText()->getString(), L"0.12") << "the list's values repeat: 1 2 1";

    // 100 and 300 from the centre with a zero scale of 100: 1 - sin(d / 500).
    const float scales[] = {1.0f - std::sin(0.2f), 1.0f - std::sin(0.2f), 1.0f - std::sin(0.6f)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(worlds().getIcons()[i]->getScale(), scales[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(worlds().getIcons()[i]->getPosition().x, 300.0f + 200.0f * static_cast<float>(i));
    }
}

TEST_F(SelectionTest, TapsChooseOpenWorldsOnlyAndADragNever)
{
    openSelection();
    worlds().getSlidePage()->m_currentPage = 1;
    frame();
    // Page 1 holds the coming-soon world at x 300.
    tap(300, 300);
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds) << "a coming-soon world takes no tap";
    worlds().getSlidePage()->m_currentPage = 0;
    frame();

    input->position = {500, 300};
    input->down = true;
    for (float x = 500; x >= 300; x -= 40) {
        input->position = {x, 300};
        frame();
    }
    input->down = false;
    frame();
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds) << "a drag selects nothing";
    for (int i = 0; i < 20; ++i)
        frame();

    worlds().getSlidePage()->m_currentPage = 0;
    worlds().getSlidePage()->m_offset = 0;
    frame();
    tap(500, 300);
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kMissions) << "a world with fewer missions can be chosen";
    EXPECT_EQ(missions().getWorld(), 1);
}

// What the world row sees of a click depends on how its edges fall into
// frames, so the engine's own input carries them here: what the system
// reports between two frames is fed, then each frame polls it. A click on an
// icon opens the world also when the pointer came in the frame of the press,
// and when press and release came between two frames (a quick click, or any
// click on a slow machine). A drag of the row opens none, also when it was
// quicker than a frame: it starts where the button went down.
TEST_F(SelectionTest, AClickOnAWorldOpensItHoweverItsEdgesFallIntoFrames)
{
    openSelection();
    cDeviceInput devices;
    const auto step = [&] {
        devices.poll();
        frame();
    };
    struct Gesture {
        const char* what;
        bool opens;
        std::function<void()> run;
    };
    const Gesture gestures[] = {
        {"moved there in the frame of the press", true,
         [&] {
             devices.moveTo(300, 300);
             devices.left(true);
             step();
             devices.left(false);
             step();
         }},
        {"pressed and released between two frames", true,
         [&] {
             devices.moveTo(300, 300);
             step();
             devices.left(true);
             devices.left(false);
             step();
         }},
        {"moved, pressed and released between two frames", true,
         [&] {
             devices.moveTo(300, 300);
             devices.left(true);
             devices.left(false);
             step();
         }},
        {"dragged from the second world onto the first between two frames", false,
         [&] {
             devices.moveTo(500, 300);
             step();
             devices.left(true);
             devices.moveTo(300, 300);
             devices.left(false);
             step();
         }},
        {"dragged from the second world onto the first over frames", false,
         [&] {
             devices.moveTo(500, 300);
             devices.left(true);
             for (std::int32_t x = 500; x >= 300; x -= 50) {
                 devices.moveTo(x, 300);
                 step();
             }
             devices.left(false);
             step();
         }},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        devices.moveTo(100, 100);
        step();
        gesture.run();
        for (int i = 0; i < 3; ++i)
            step();
        if (!gesture.opens) {
            EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds);
            EXPECT_NE(worlds().getSlidePage()->m_currentPage, 0) << "the drag turned the page";
            worlds().getSlidePage()->m_currentPage = 0;
            worlds().getSlidePage()->m_offset = 0;
            continue;
        }
        ASSERT_EQ(screen().getSelector(), cSelectionManager::kMissions);
        EXPECT_EQ(missions().getWorld(), 0);
        back();
        ASSERT_EQ(screen().getSelector(), cSelectionManager::kWorlds);
    }
}

TEST_F(SelectionTest, PagesAreClampedAndBadLayoutsHaveSafeDefaults)
{
    openSelection();
    // Stored page, icons a page and a zero scale that cancels half the width; three worlds.
    const struct {
        std::int32_t stored;
        const char* attributes;
        std::uint32_t page;
        std::int32_t perPage;
    } cases[] = {{7, R"(icons_per_page="2")", 1, 2}, {-3, R"(icons_per_page="2")", 0, 2}, {1, R"(icons_per_page="0")", 1, 1},
                 {9, R"(icons_per_page="-4")", 2, 1}, {5, R"(icons_per_page="1" icon_zero_scale="-400")", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        Engine::cProfile::setInt(cWorldSelector::kPageKey, c.stored);
        const Engine::cXML layout = parseXml(std::string("<s><world_selector ") + c.attributes + "/></s>");
        cWorldSelector selector(&layout);
        selector.load();
        EXPECT_EQ(selector.getPage(), c.page);
        EXPECT_EQ(selector.getIconsPerPage(), c.perPage);
        EXPECT_EQ(selector.hasPageMarker(), 3 / c.perPage + (3 % c.perPage != 0) > 1);
        selector.drawIcons();
        for (const auto& icon : selector.getIcons())
            EXPECT_TRUE(std::isfinite(icon->getScale()) && icon->getScale() > 0.0f && icon->getScale() <= 1.0f) << icon->getScale();
    }
}

TEST_F(SelectionTest, WithoutWorldsTheRowStaysOnItsFirstPage)
{
    resources->addFile(cWorld::kWorldsFile, "<w/>");
    openSelection([] { Engine::cProfile::setInt(cWorldSelector::kPageKey, 4); });
    EXPECT_TRUE(worlds().getIcons().empty());
    EXPECT_EQ(worlds().getPage(), 0u);
    EXPECT_EQ(worlds().getSlidePage()->m_pageCount, 0);
    EXPECT_FALSE(worlds().hasPageMarker());
    tap(400, 300);
    EXPECT_EQ(screen().getSelector(), cSelectionManager::kWorlds);
}

} // namespace
} // namespace selectiontest
