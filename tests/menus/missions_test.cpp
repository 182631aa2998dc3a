// The mission grid: states, numbers and clickability, the texts, the start
// page, what a click does with and without a mid-mission save, a resize, and
// world unlocking and counting.
#include "menus/selection_fixture.h"

#include "gui/pointer.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/missiongoals.h"
#include "ui/pagedslider.h"
#include "ui/slidepage.h"
#include "game/world.h"
#include "menus/selectiontext.h"

namespace selectiontest {
namespace {

// Reads the i-th object of a text manager as a guiText; at throws if there are fewer objects.
std::wstring textAt(const guiManager& texts, std::size_t i) { return static_cast<const guiText*>(texts.getObjects().at(i))->getText(); }

TEST_F(SelectionTest, MissionStatesNumbersAndClickability)
{
    // The lambda seeds the profile before the selection opens: seven stars for world 0, and states
    // for missions 1, 2, 3 and 5.
    openSelection([] {
        Engine::cProfile::setInt("world_0_stars", 7);
        setState(0, 1, 2);
        setState(0, 2, 5);
        setState(0, 3, 1);
        setState(0, 5, 9);
    });
    openWorld(0);
    ASSERT_EQ(missions().getButtons()->getObjects().size(), 30u);
    // A missing first state is open; a grade past the strip keeps its value (drawn with the last frame).
    const std::int32_t states[] = {1, 2, 5, 1, 0, 9};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(button(i).getState(), states[i]);
        ASSERT_NE(button(i).getNumber(), nullptr);
        EXPECT_EQ(button(i).getNumber()->getString(), std::to_wstring(i + 1));
        const Engine::cVector2 at = tileCentre(i);
        // button returns a const reference, while hitTest is called through a non-const one.
        EXPECT_EQ(const_cast<cMissionButton&>(button(i)).hitTest(at), states[i] != 0) << "a closed mission takes no click";
    }
    // Title, tip, stars (won of possible) and score, in that order.
    const guiManager& texts = *missions().getTexts();
    ASSERT_EQ(texts.getObjects().size(), 4u);
    EXPECT_EQ(textAt(texts, 0), L"world0");
    EXPECT_EQ(textAt(texts, 1), L"tip0");
    EXPECT_EQ(textAt(texts, 2), L"7.180");
    EXPECT_EQ(textAt(texts, 3), L"s0");
}

TEST_F(SelectionTest, TheSliderOpensOnTheLastPlayedOrTheNextMission)
{
    // Without a stored value, the page holds the next open mission: 5 on page 0 and 14 on page 1.
    // A stored value outweighs it: 13 opens page 1 though mission 5 is next, -5 opens page 0 and
    // 400 opens page 2, the first and last of three.
    const struct {
        const char* name;
        std::int32_t stored;  // -100: none
        std::int32_t open;    // the open mission after the won ones
        std::int32_t page;
    } cases[] = {{"next mission 5", -100, 5, 0}, {"next mission 14", -100, 14, 1}, {"stored 13", 13, 5, 1}, {"negative", -5, 14, 0},
                 {"past the end", 400, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSelection([&c] {
            for (int i = 0; i < c.open; ++i)
                setState(0, i, 2);
            setState(0, c.open, 1);
            if (c.stored != -100)
                Engine::cProfile::setInt("last_played_mission_in_world_0", c.stored);
        });
        openWorld(0);
        EXPECT_EQ(missions().getSlider()->getSlidePage()->m_currentPage, c.page);
        EXPECT_EQ(missions().getSlider()->getSlidePage()->m_pageCount, 3);
        // A restart and a cleared profile keep each case's states from reaching the next case.
        restart();
        Engine::cProfile::clearValues();
    }
}

TEST_F(SelectionTest, AClickIsAPressAndAReleaseOverTheSameButton)
{
    openSelection();
    openWorld(0);
    // The pointer's way while held: pressed on the first mission and released off it, then back.
    const Engine::cVector2 at = tileCentre(0);
    const Engine::cVector2 off{at.x + 40, at.y + 300};
    // Holds the pointer at from for one frame, moves it to to for a second frame and releases it
    // there on a third.
    const auto drag = [this](const Engine::cVector2& from, const Engine::cVector2& to) {
        input->position = from;
        input->down = true;
        frame();
        input->position = to;
        frame();
        input->down = false;
        frame();
    };
    drag(at, off);
    EXPECT_FALSE(missions().isStartPending()) << "released elsewhere";
    drag(off, at);
    EXPECT_FALSE(missions().isStartPending()) << "pressed elsewhere";
    // Mission 4 has no state, so it is closed.
    clickMission(4);
    EXPECT_FALSE(missions().isStartPending()) << "a closed mission";

    clickMission(0);
    // The click writes the chosen mission into the game state.
    EXPECT_EQ(g_gameState->m_currentMission, 0);
    EXPECT_TRUE(runUntilRunning(3)) << "without a save the mission starts";
}

TEST_F(SelectionTest, TheThreeSaveCasesAndBothResumeAnswers)
{
    // A save of the clicked mission asks first. A save of another mission or world opens no
    // dialog, and that save is gone afterwards.
    const struct {
        const char* name;
        std::int32_t saveWorld, saveMission;
        float answerX;  // 0: no confirmation
        bool saveKept;
    } cases[] = {{"matching, resume", 0, 1, 110, true}, {"matching, start anew", 0, 1, 210, false}, {"another mission", 0, 0, 0, false},
                 {"another world", 1, 1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSelection([] { setState(0, 1, 1); });
        openWorld(0);
        writeSave(c.saveWorld, c.saveMission);
        clickMission(1);
        EXPECT_EQ(g_gameState->m_currentMission, 1) << "written before any dialog opens";
        EXPECT_EQ(missions().getResumeConfirmation() != nullptr, c.answerX != 0);
        if (c.answerX != 0) {
            EXPECT_TRUE(cGame::hasSaveFile());
            // The answer's release is read by the screen itself: the game would refuse this test's header-only save.
            input->position = {c.answerX, 110};
            input->down = true;
            frame();
            input->down = false;
            // The release is passed to the screen's pointer state before update reads it.
            updatePointerSnapshot();
            EXPECT_EQ(screen().update(0.1f), c.saveKept ? cSelectionManager::kStartMission : cSelectionManager::kStay);
            // Starting anew drops the save and opens the mission start, which then runs.
            EXPECT_EQ(missions().isStartPending(), !c.saveKept) << "starting anew opens the mission start";
        }
        EXPECT_EQ(cGame::hasSaveFile(), c.saveKept);
        if (c.saveKept) {
            // The kept save is removed so it cannot reach the next case.
            cGame::removeSaveFile();
        } else {
            EXPECT_TRUE(runUntilRunning(3));
        }
        restart();
        Engine::cProfile::clearValues();
    }
}

TEST_F(SelectionTest, AResizeRebuildsTheListForTheSameWorld)
{
    openSelection();
    openWorld(1);
    const guiManager* before = missions().getButtons();
    // A raised size flag makes the next draw rebuild the buttons, a new manager for the same
    // world's three missions. The flag is lowered afterwards so later frames do not rebuild again.
    g_screenSizeChanged = 1;
    screen().draw();
    g_screenSizeChanged = 0;
    EXPECT_NE(missions().getButtons(), before);
    EXPECT_EQ(missions().getWorld(), 1);
    EXPECT_EQ(missions().getButtons()->getObjects().size(), 3u);
}

TEST_F(SelectionTest, UnlockingOpensTheNextMissionOnlyAfterAWonLimit)
{
    start();
    unlockWorld(1);
    EXPECT_EQ(Engine::cProfile::getInt("world_1_missions_count", 0), 2) << "nothing without a mission selector";
    click(300, 300);
    ASSERT_TRUE(runUntilRunning(2));
    const struct {
        std::int32_t limitState;
        std::int32_t nextState;
    } cases[] = {{2, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limitState);
        Engine::cProfile::setInt("world_1_missions_count", 2);
        setState(1, 1, c.limitState);
        setState(1, 2, 0);
        unlockWorld(1);
        // Either way, unlocking sets the count to -1.
        EXPECT_EQ(Engine::cProfile::getInt("world_1_missions_count", 0), -1);
        EXPECT_EQ(Engine::cProfile::getInt("world_1_mission_2_state", 0), c.nextState);
        EXPECT_EQ(missions().getWorld(), 1);
    }
    // World 0 has 30 missions and world 1 has three; a world without a level file, or a negative
    // world, counts 0.
    EXPECT_EQ(getWorldMissionCount(0), 30);
    EXPECT_EQ(getWorldMissionCount(1), 3);
    EXPECT_EQ(getWorldMissionCount(2), 0) << "no level file";
    EXPECT_EQ(getWorldMissionCount(-1), 0) << "no world";
}

TEST_F(SelectionTest, TheStartViewHoldsTheScreenUntilPlayOrBack)
{
    const std::string button = R"(<button><out texture="button.png" rect="0,0,40,20" position="0,0"/></button>)";
    // A minimal view layout holding only the close and accept buttons the start view looks up.
    resources->addFile(cMissionGoalsView::kFileName, R"(<v size="800,600"><button tag="close">)" + button + R"(</button><button tag="accept">)" +
                                                         button + "</button></v>");
    for (const bool play : {false, true}) {
        SCOPED_TRACE(play ? "play" : "back");
        openSelection();
        openWorld(0);
        clickMission(0);
        cMissionGoalsView* view = missions().getMissionGoals();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(missions().hasModal());
        // Raised while the view is open, the back request leaves the screen on the missions
        // selector.
        g_backRequested = true;
        EXPECT_EQ(screen().update(0.1f), cSelectionManager::kStay);
        EXPECT_EQ(screen().getSelector(), cSelectionManager::kMissions) << "back is not acted on while the view is open";
        g_backRequested = false;
        if (play)
            view->onAccept();
        else
            view->onClose();
        // Accept starts the mission and close stays; either way the view is gone afterwards.
        EXPECT_EQ(screen().update(0.1f), play ? cSelectionManager::kStartMission : cSelectionManager::kStay);
        EXPECT_EQ(missions().getMissionGoals(), nullptr);
        restart();
    }
}

// What the screen leaves of a back request, the shell acts on: from the
// mission start view, back leads to the main menu.
TEST_F(SelectionTest, BackFromTheStartViewLeadsToTheMainMenu)
{
    const std::string button = R"(<button><out texture="button.png" rect="0,0,40,20" position="0,0"/></button>)";
    resources->addFile(cMissionGoalsView::kFileName, R"(<v size="800,600"><button tag="close">)" + button + R"(</button><button tag="accept">)" +
                                                         button + "</button></v>");
    openSelection();
    openWorld(0);
    clickMission(0);
    ASSERT_NE(missions().getMissionGoals(), nullptr);
    back();
    // The cleared flag shows that the back request was taken up.
    EXPECT_FALSE(g_backRequested);
    EXPECT_TRUE(runUntilRunning(1));
}

TEST(SelectionText, CountsAreFilledWithoutPrintf)
{
    // Each %d takes the next value in order.
    EXPECT_EQ(fillCounts(L"%d of %d", {3, 12}), L"3 of 12");
    // %% becomes a single %, and once the values run out a %d stays as it is.
    EXPECT_EQ(fillCounts(L"%s %n %d%% %d %d", {1, 2}), L"%s %n 1% 2 %d") << "only %d takes values; the rest stays";
    EXPECT_EQ(fillCounts(L"%", {1}), L"%");
    // The escaped %%d is not counted.
    EXPECT_EQ(countIntPlaceholders(L"%d/%d %%d"), 2);
    EXPECT_EQ(missionMaxStars(L"3,2,1,1,0"), 6);
    EXPECT_EQ(missionMaxStars(L"5"), 15);
    // Empty text and negative numbers give no stars.
    EXPECT_EQ(missionMaxStars(L""), 0);
    EXPECT_EQ(missionMaxStars(L"-9 -9"), 0);
    EXPECT_EQ(missionMaxStars(L"\x0131\x0132"), 0) << "wide characters are no digits";
}

} // namespace
} // namespace selectiontest
