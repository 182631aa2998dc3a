// The application's frame handlers and mode switch over the real screens:
// the start, what each mode change unloads, which modes act on the back
// request, the exit confirmation, the key handler, the music and the shutdown.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/comics.h"
#include "app/gamestate.h"
#include "gui/dialogsmanager.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/purchases.h"
#include "app/resourceloader.h"
#include "app/splash.h"
#include "audio/audiotest.h"
#include "game/game.h"
#include "gui/templatedialog.h"
#include "menus/eventkinds.h"
#include "menus/mainmenu.h"
#include "menus/reminder.h"
#include "menus/selectionmanager.h"
#include "shell_fixture.h"
#include "sound/soundmanager.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "ui/fade.h"
#include "ui/progressbar.h"
#include "ui/shopextendedview.h"

namespace {

using namespace shelltest;

// Follows the start-up trace frame by frame: render runs before update in each frame, so what a
// frame draws depends on the state the previous update left behind.
TEST_F(ShellTest, TheFirstFrameDrawsNothingAndTheSplashRunsOnceLoaded)
{
    // Nothing exists yet when this frame renders, so no quads are recorded; the update after it
    // makes the renderer ready and puts mode 0 into load state 2.
    frame();
    EXPECT_EQ(drawnQuads(), 0u);
    EXPECT_TRUE(g_rendererReady);
    EXPECT_EQ(g_appMode, 0);
    EXPECT_EQ(g_loadState, 2) << "the first update ends with the splash loading";
    // The splash has not finished loading yet, so the clock has not been reset.
    EXPECT_EQ(time->resets, 0);

    frame();
    EXPECT_EQ(drawnQuads(), 0u) << "a loading frame draws no screen";
    EXPECT_EQ(g_loadState, 1);
    EXPECT_EQ(time->resets, 1) << "the end of loading resets the frame time";

    // The splash first draws in this frame, the frame after the one whose update finished loading
    // it.
    frame();
    EXPECT_GT(drawnQuads(), 0u) << "the splash from the frame after its loading";
    start();
    EXPECT_EQ(g_splash, nullptr) << "the splash goes when the main menu comes";
    EXPECT_NE(g_mainMenu, nullptr);
    EXPECT_NE(g_dialogsManager, nullptr);
    EXPECT_NE(g_explodingManager, nullptr);
    // The second reset comes when the main menu's loading ends.
    EXPECT_EQ(time->resets, 2);
}

TEST_F(ShellTest, AModeChangeUnloadsTheOldScreenOnlyWhenAsked)
{
    start();
    ASSERT_EQ(g_mainMenu->getLoaded().size(), 1u);

    // With false, the menu keeps its one precached texture, mm.png, while the options run.
    setMode(5, false); // the options precache nothing here
    frame();
    EXPECT_EQ(g_appMode, 5);
    EXPECT_EQ(g_loadState, 1);
    EXPECT_EQ(g_mainMenu->getLoaded().size(), 1u) << "entered without unloading";

    // The true flag unloads the mode being left, here 5, which precached nothing; the menu's
    // texture therefore stays.
    setMode(2, true);
    EXPECT_TRUE(g_mainMenu->getLoaded().size() == 1u) << "mode 5 was unloaded, not the menu";
    ASSERT_TRUE(runUntilRunning(2));
    EXPECT_EQ(g_selectionManager->getLoaded().size(), 1u);

    // Asking for the mode that already runs does not restart loading, so the load state stays at
    // 1.
    setMode(2, true); // the current mode: nothing happens
    EXPECT_EQ(g_loadState, 1);
    setMode(3, true);
    // The selection's texture is dropped inside setMode itself, before any frame runs.
    EXPECT_TRUE(g_selectionManager->getLoaded().empty());
    ASSERT_TRUE(runUntilRunning(3));
    EXPECT_EQ(g_game, g_gameScreen) << "the mission is loaded";
    setMode(4, false);
    frame();
    EXPECT_EQ(g_game, g_gameScreen) << "the shop opens over the loaded mission";
    setMode(1, true);
    // The shop was entered without unloading, so the mission stays below it; leaving with true
    // unloads it as well.
    EXPECT_EQ(g_game, nullptr) << "leaving the shop for another screen leaves the mission below it too";
    EXPECT_TRUE(g_gameScreen->getLoaded().empty());
}

TEST_F(ShellTest, OnlyTheMainMenuAndTheSelectionActOnTheBackRequest)
{
    // These two frames load the splash and finish loading it, so the back request below reaches a
    // running splash.
    frame();
    frame();
    back();
    EXPECT_EQ(g_appMode, 0);
    EXPECT_EQ(g_exitDialog, nullptr) << "the splash ignores it";
    start();

    back();
    EXPECT_EQ(g_appMode, 1);
    ASSERT_NE(g_exitDialog, nullptr) << "the main menu asks whether to quit";
    EXPECT_FALSE(g_backRequested);
    // The open dialog takes this back request as a press of its right button: it closes and no
    // quit is posted.
    back();
    EXPECT_EQ(g_exitDialog, nullptr) << "the back request presses the right button";
    EXPECT_FALSE(quitPosted());

    // The default point (300, 300) lies on the play button at (290, 290), 40 x 20. Because start
    // marked the profile as having played before, play leads to the selection with entry selector
    // 1.
    click();
    ASSERT_TRUE(runUntilRunning(2));
    EXPECT_EQ(g_selectionManager->getEntrySelector(), 1);
    back();
    ASSERT_TRUE(runUntilRunning(1)) << "the selection goes back to the main menu";

    setMode(5, false);
    frame();
    EXPECT_EQ(g_appMode, 5);
    back();
    EXPECT_EQ(g_appMode, 1) << "the options take it as their left button and close";
    EXPECT_EQ(g_exitDialog, nullptr);
    // The back key set the flag before the frame ran, and that frame's update cleared it.
    EXPECT_FALSE(g_backRequested) << "cleared by every update";
}

TEST_F(ShellTest, TheGamesExitRequestsLeaveTheMission)
{
    start();
    const struct {
        std::int32_t request, mode, selector;
    } cases[] = {{cGame::kExitMissionSelection, 2, 2}, {cGame::kExitMainMenu, 1, 1}};
    for (const auto& c : cases) {
        // Setting the selector back to 1 on each pass makes the value written by the request
        // visible; in the second case, 1 is also the expected value.
        g_selectionManager->setEntrySelector(1);
        setMode(3, true);
        ASSERT_TRUE(runUntilRunning(3));
        // The request is set directly, and the next frame's update acts on it.
        g_gameScreen->m_exitRequest = c.request;
        frame();
        EXPECT_EQ(g_game, nullptr) << c.request << ": the mission is unloaded";
        EXPECT_TRUE(g_gameScreen->getLoaded().empty());
        EXPECT_TRUE(runUntilRunning(c.mode)) << c.request;
        EXPECT_EQ(g_selectionManager->getEntrySelector(), c.selector) << c.request;
    }
    setMode(3, true);
    ASSERT_TRUE(runUntilRunning(3));
    back();
    EXPECT_EQ(g_appMode, 3);
    EXPECT_EQ(g_gameScreen->m_state, cGame::kInGameMenu) << "the back request opens the in-game menu";
}

// A dialog that only counts its updates; returning 0 keeps it open.
class cCountingDialog final : public cTemplateDialog {
public:
    std::int32_t update(float) override
    {
        ++updates;
        return 0;
    }
    int updates = 0;
};

TEST_F(ShellTest, AnOpenExitDialogHoldsEverythingAndOnlyItsFirstButtonQuits)
{
    start();
    cCountingDialog dialog;
    dialog.open();
    frame();
    ASSERT_EQ(dialog.updates, 1);

    // Calling this twice must leave exactly one exit dialog.
    showExitConfirmation();
    cDialog* exitDialog = g_exitDialog;
    showExitConfirmation();
    EXPECT_EQ(g_exitDialog, exitDialog) << "one dialog";
    dialog.close(); // the screen is free, but the exit dialog holds it
    // The point (20, 20) is outside both buttons, which span 100..140 and 200..240 across and
    // 100..120 down.
    click(20, 20);
    EXPECT_EQ(g_appMode, 1) << "the main menu is not updated";
    // The counting dialog is closed and the exit dialog takes the update, so no further updates
    // are counted.
    EXPECT_EQ(dialog.updates, 1);
    EXPECT_NE(g_exitDialog, nullptr) << "a press beside its buttons";

    // This point is inside the right button (200..240, 100..120).
    click(210, 110);
    EXPECT_EQ(g_exitDialog, nullptr) << "the second button closes it";
    EXPECT_FALSE(quitPosted());

    showExitConfirmation();
    // This point is inside the left button (100..140, 100..120).
    click(110, 110);
    EXPECT_EQ(g_exitDialog, nullptr);
    EXPECT_TRUE(quitPosted()) << "the first button quits";
}

TEST_F(ShellTest, WithoutARendererOrItsLayoutTheExitConfirmationQuitsAtOnce)
{
    // No frame has run yet, so there is no renderer and the request becomes an immediate quit.
    showExitConfirmation();
    EXPECT_EQ(g_exitDialog, nullptr);
    EXPECT_TRUE(quitPosted()) << "a close request before the first frame";

    start();
    // Without its layout the dialog would have no buttons to close it, so the quit is posted at
    // once.
    memFiles().files.erase("mainmenu/confirmation_exit.xml");
    showExitConfirmation();
    EXPECT_EQ(g_exitDialog, nullptr) << "a dialog that could never close is not opened";
    EXPECT_TRUE(quitPosted());
}

TEST_F(ShellTest, TheSorryDialogTakesTheMainMenusPlaceUntilItCloses)
{
    start();
    showSorryDialog();
    ASSERT_TRUE(g_sorryDialog);
    // This click at (300, 300) would hit play if the menu were updated.
    click();
    EXPECT_EQ(g_appMode, 1) << "the menu is not updated";
    back();
    EXPECT_FALSE(g_sorryDialog) << "its only button takes the back request";
    EXPECT_EQ(g_exitDialog, nullptr) << "and the main menu does not see it";
}

TEST_F(ShellTest, AFadeLeadsIntoTheComicsAndTheComicsIntoTheMission)
{
    start();
    // Load state 3, together with the running fade, makes the frame wait until the fade ends
    // before the mode changes.
    g_loadState = 3;
    fadeOut(0.25f, 0.9f);
    frame();
    EXPECT_EQ(g_appMode, 1) << "waiting for the fade";
    ASSERT_TRUE(runUntilRunning(3)) << "through the comics";
    EXPECT_EQ(g_comics, nullptr) << "unloaded with their mode";
    EXPECT_TRUE(g_mainMenu->getLoaded().empty());
}

TEST_F(ShellTest, WhileGloballyPausedOrRestoringNothingElseRuns)
{
    start();
    setGlobalPause(true);
    // The recorded calls are cleared so that any frame begun while paused would show up in the
    // list.
    device->clearCalls();
    click();
    EXPECT_EQ(g_appMode, 1);
    EXPECT_TRUE(device->calls().empty()) << "no frame is begun";
    setGlobalPause(false);

    createResourceUpdater();
    // While the resource updater exists, only it runs; the click on play has no effect.
    click();
    EXPECT_EQ(g_appMode, 1) << "only the restore runs";
    // At most 50 frames are run for the restore to finish and delete itself.
    for (int i = 0; i < 50 && g_resourceUpdater != nullptr; ++i)
        frame();
    EXPECT_EQ(g_resourceUpdater, nullptr) << "deleted once done";
    click();
    // Once the updater is gone, the same click reaches the menu and opens the selection.
    EXPECT_EQ(g_appMode, 2);
}

// The reminder keeps its cycle while a screen loads; the events wait for the
// first frame that runs the new screen.
TEST_F(ShellTest, LoadingFramesRunTheReminderButNotTheEvents)
{
    start();
    ASSERT_NE(g_reminder, nullptr);
    ASSERT_NE(g_eventManager, nullptr);
    const std::size_t known = g_eventManager->getEvents().size();
    auto* message = new cSimpleMessageEventInfo("queued before the load");
    g_eventManager->queueEventChange(message, cEventManager::kChangeAdded);
    setMode(2, true);
    // setMode with true begins loading at once, so this update is a loading frame.
    ASSERT_EQ(g_loadState, 2);
    g_reminderTrigger = true;
    onUpdate(0.1f);
    EXPECT_FALSE(g_reminderTrigger) << "the reminder ran in the loading frame";
    EXPECT_EQ(g_eventManager->getEvents().size(), known) << "nothing applied while the screen loads";
    // Two changes are pending: the queued message and the one the reminder added.
    EXPECT_EQ(g_eventManager->getPending().size(), 2u) << "the message and the reminder's gift wait";

    ASSERT_TRUE(runUntilRunning(2));
    // Pending changes are applied only in a frame that begins with the screen already running.
    EXPECT_EQ(g_eventManager->getEvents().size(), known) << "the frame that finished the load was a loading frame";
    frame();
    EXPECT_EQ(g_eventManager->findEventById(message->getId()), message);
    EXPECT_EQ(g_eventManager->getEvents().size(), known + 2);
    EXPECT_TRUE(g_eventManager->getPending().empty());
}

TEST_F(ShellTest, AnotherCharacterAfterABackKeyCancelsIt)
{
    // Units 27 and 14 both request back. Any other unit typed after one of them cancels the
    // request, and a unit typed before them does not.
    const struct {
        std::vector<std::uint16_t> typed;
        bool back;
    } cases[] = {
        {{27}, true}, {{14}, true}, {{27, 'a'}, false}, {{14, 'a'}, false}, {{'a', 27}, true}, {{14, 27}, true}, {{'a'}, false},
    };
    for (const auto& c : cases) {
        g_backRequested = false;
        for (std::uint16_t unit : c.typed)
            onKey(unit, nullptr);
        // On failure, the message shows how many units were typed and the last one.
        EXPECT_EQ(g_backRequested, c.back) << c.typed.size() << " " << c.typed.back();
    }
    g_backRequested = false;
}

// A mission left open over a screen without unloading it (the shop, the
// options) is deleted at shutdown without unloading: it must not stay g_game.
TEST_F(ShellTest, ShutdownDeletesEverythingAndLeavesNoRunningMission)
{
    start();
    setMode(3, true);
    ASSERT_TRUE(runUntilRunning(3));
    setMode(5, false);
    frame();
    // The options were entered without unloading, so the mission is still g_game at shutdown.
    ASSERT_NE(g_game, nullptr);
    showExitConfirmation();
    appShutdown(nullptr);
    EXPECT_EQ(g_game, nullptr);
    // Every global screen, manager and dialog pointer must be null after the shutdown.
    for (const void* p : {static_cast<const void*>(g_gameScreen), static_cast<const void*>(g_mainMenu), static_cast<const void*>(g_selectionManager),
                          static_cast<const void*>(g_splash), static_cast<const void*>(g_dialogsManager), static_cast<const void*>(g_progressBar),
                          static_cast<const void*>(g_explodingManager), static_cast<const void*>(g_exitDialog)})
        EXPECT_EQ(p, nullptr);
}

// The observer lambda below captures nothing, so it records the step names into this global.
std::vector<std::string> g_shutdownSteps;

// Each object goes while what it may still reach exists; the screens first,
// the game state before the catalog and the reminder, the textures last.
TEST_F(ShellTest, ShutdownDeletesTheGlobalObjectsInTheirOrder)
{
    start();
    // These objects are checked first, so that a missing name in the order below cannot come from
    // an object that was never made.
    for (const void* p : {static_cast<const void*>(g_options), static_cast<const void*>(g_shopExtendedView),
                          static_cast<const void*>(g_gameState), static_cast<const void*>(g_purchases),
                          static_cast<const void*>(g_reminder)})
        ASSERT_NE(p, nullptr) << "the start made every global object";
    g_shutdownSteps.clear();
    setShutdownObserver([](const char* step) { g_shutdownSteps.emplace_back(step); });
    appShutdown(nullptr);
    // The observer is removed before the comparison, so later shutdowns (the fixture's TearDown)
    // record nothing.
    setShutdownObserver(nullptr);
    EXPECT_EQ(g_shutdownSteps,
              (std::vector<std::string>{"splash", "game", "options", "extended shop", "selection", "main menu", "tooltip",
                                        "perks", "towers hierarchies", "game state", "progress bar", "game sounds",
                                        "dialogs manager", "purchase catalog", "promotions", "reminder",
                                        "add-stars dialog", "supplies control", "textures registry"}));
    EXPECT_EQ(g_purchases, nullptr);
    EXPECT_EQ(g_reminder, nullptr);
}

class MusicTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        resources->addFile("music.wav", audiotest::tone(200));
        sound = std::make_unique<Engine::cSoundManager>();
        // The playMusic calls in the tests assume an initialised sound manager; this is checked
        // here so they do not run without one.
        ASSERT_TRUE(sound->isInitialized()) << "the null audio output did not open";
    }
    void TearDown() override
    {
        // Music is stopped before the sound manager is destroyed.
        playMusic(nullptr);
        sound.reset();
        ShellTest::TearDown();
    }
    // Returns the number of file opens since the last call and resets the count, so each call
    // measures only what happened in between.
    int reads() { return std::exchange(memFiles().opens, 0); }

    std::unique_ptr<Engine::cSoundManager> sound;
};

TEST_F(MusicTest, TheTrackThatPlaysIsNotStartedAgain)
{
    reads();
    // Starting a track opens its file once.
    playMusic("music.wav");
    EXPECT_EQ(reads(), 1) << "started";
    playMusic("music.wav");
    EXPECT_EQ(reads(), 0) << "already playing";
    playMusic(nullptr);
    EXPECT_TRUE(g_currentMusic.empty());
    playMusic("music.wav");
    EXPECT_EQ(reads(), 1) << "stopped and forgotten: started again";
    // An empty name clears the current track name without opening a file, so the next request for
    // the track opens it again.
    playMusic("");
    EXPECT_TRUE(g_currentMusic.empty()) << "an empty name only forgets";
    EXPECT_EQ(reads(), 0);
    playMusic("music.wav");
    EXPECT_EQ(reads(), 1);
}

} // namespace
