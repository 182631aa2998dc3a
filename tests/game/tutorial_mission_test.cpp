// The lessons that watch a running mission, driven frame by frame: the pause
// and speed-up hints, the first-tower pointer, the hero-slot pointer and the
// tower lessons, over the towers' fixture with a pointer over a fake input.
#include <gtest/gtest.h>

#include "app/app.h"
#include "common/device_input.h"
#include "gui/pointer.h"
#include "game/tower_fixture.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar.h"
#include "game/towersbar_fixture.h"
#include "gfx/animation2.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialpointer.h"
#include "menus/tutorialtowers.h"
#include "gui/countdown.h"
#include "gfx/glow.h"
#include "ui/floatedtower.h"
#include "ui/heroslots.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"

namespace {

using namespace towertest;

// Drives the tutorial lessons that watch a running mission frame by frame, over the towers fixture
// with a pointer fed from fake input or, for HeroLesson, the device input. Lessons loads a lesson
// document, a level with two roads and a towers-bar layout, sets the application mode to 3 for the
// test, and restores the mode and clears the pointer cache in TearDown. Tests call begin() before
// any lesson; it creates the towers bar that the lessons read slot positions from. LessonPause and
// HeroLesson add a tooltip and run each frame in the order the application uses, because hints and
// lessons affect each other within a single frame.
constexpr float kFrame = 0.05f;
// Path 1 runs through (100, 300), (300, 300), (500, 300), (700, 300); the lesson points at its second point.
const cVector2 kTarget(300.0f, 300.0f);
// Matches the source_delta attribute in lessons(), so the hand's home is the bar's first slot
// moved 24 pixels down.
const cVector2 kSourceDelta(0.0f, 24.0f);

std::string lessons()
{
    // The same pointer animation is shared by both lesson nodes; it has four frames at 20 frames
    // per second.
    const char* pointer = R"(<pointer rect="0,0,8,8" frames="4" fps="20" mode="1"/>)";
    return std::string(R"(<t><tower_deployment speed="40" timeout="0.5" source_delta="0,24" default_target="50,60" slot="2">)") +
           pointer + R"(</tower_deployment><towers_management speed="40" timeout="0.5" target_delta="5,5">)" + pointer +
           "</towers_management></t>";
}

std::string lessonLevel()
{
    return R"(<level><mission lives="5" money_start="0"><background mask="game/level.mask" box_exploding_pos="500,700">
      <background rect="0,0,1024,768"/><pathes>)" +
           enemytest::road(1, 300, 100, 700) + enemytest::road(2, 500, 0, 900) + R"(</pathes></background></mission></level>)";
}

class Lessons : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        // The files go into the effects' file table before any lesson, level or bar is created,
        // because those objects read them when they are built.
        m_effects->files.add("help/tutorial.xml", lessons());
        m_effects->files.add("game/level.xml", lessonLevel());
        m_effects->files.add(cTowersBarV1::kFileName, towersbar_test::layout());
        // The previous application mode is saved so TearDown can put it back; mode 3 is the one
        // under which the lessons run, and mode 4 later makes them let go.
        m_mode = g_appMode;
        g_appMode = 3;
        clearPointerCache();
        setPointerInputEnabled(true);
    }
    void TearDown() override
    {
        g_appMode = m_mode;
        // The game's pointer to the bar is cleared before the bar is destroyed, so nothing can
        // reach a freed bar during the fixture's teardown.
        m_game.m_towersBar = nullptr;
        m_bar.reset();
        clearPointerCache();
        Towers::TearDown();
    }

    void begin()
    {
        startTowers();
        // Mission 0 is the first mission; the deployment lesson completes itself right away for
        // any other mission.
        state().m_currentMission = 0;
        m_bar = std::make_unique<cTowersBarV1>();
        m_game.m_towersBar = m_bar.get();
    }

    cTutorialManager& tutorials() { return *getTutorialManager(); }

    void frame(bool held = false)
    {
        // The held flag is written into the fake input before the snapshot, so the lesson sees the
        // press in this same frame.
        m_input.down = held;
        updatePointerSnapshot();
        tutorials().update(kFrame);
        tutorials().draw();
    }

    /** Frames until the condition holds; false when it never does within the bound. */
    template <class Condition>
    bool frameUntil(Condition done, int bound = 400)
    {
        // The condition is checked before each frame and once more at the end, so at most bound
        // frames run. If the condition already holds, no frame runs.
        for (int i = 0; i < bound; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }

    cVector2 slotPosition() const
    {
        cVector2 slot;
        // The bar's slot 0 holds the world's first tower; its control position is where the
        // deployment hand starts.
        m_bar->getSlotControl(0, slot);
        return slot;
    }

    std::unique_ptr<cTowersBarV1> m_bar;
    std::int32_t m_mode = -1;
};

TEST_F(Lessons, PauseHintComesWithTheFirstTowerAndSpeedUpOnlyAfterIt)
{
    begin();
    state().m_paused = false;
    // Both lessons start together. The speed-up lesson must wait for the pause lesson to complete
    // before it shows.
    auto* pause = dynamic_cast<cTutorialUnpauseGame*>(tutorials().start(cTutorialUnpauseGame::kKind));
    auto* speed = dynamic_cast<cTutorialSpeedupGame*>(tutorials().start(cTutorialSpeedupGame::kKind));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(speed, nullptr);
    frame();
    EXPECT_EQ(pause->getState(), cTutorial::kWaiting) << "no tower yet";
    add(0, cell(3, 3));
    frame();
    // The pause hint shows only while the game is paused and a tower exists.
    EXPECT_EQ(pause->getState(), cTutorial::kWaiting) << "the game runs: nothing to unpause";
    EXPECT_EQ(speed->getState(), cTutorial::kWaiting) << "the speed-up waits for the pause lesson";

    state().m_paused = true;
    frame();
    ASSERT_EQ(pause->getState(), cTutorial::kShowing);
    frame();
    EXPECT_EQ(pause->getState(), cTutorial::kShowing) << "the hint stays while the pause does";
    EXPECT_EQ(speed->getState(), cTutorial::kWaiting);

    state().m_paused = false;
    frame();
    // Unpausing completes the pause lesson and removes it, and in the same frame the speed-up
    // lesson begins showing.
    EXPECT_EQ(tutorials().findStep(cTutorialUnpauseGame::kKind), nullptr);
    EXPECT_TRUE(tutorials().isCompleted(cTutorialUnpauseGame::kKind));
    ASSERT_EQ(tutorials().findStep(cTutorialSpeedupGame::kKind), speed);
    EXPECT_EQ(speed->getState(), cTutorial::kShowing);

    state().m_speedUp = true;
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialSpeedupGame::kKind), nullptr);
    EXPECT_TRUE(tutorials().isCompleted(cTutorialSpeedupGame::kKind));
}

TEST_F(Lessons, FirstTowerPointerCarriesTheGhostToThePathAndStartsOver)
{
    begin();
    auto* step = dynamic_cast<cTutorialTowerDeployment*>(tutorials().start(cTutorialTowerDeployment::kKind));
    ASSERT_NE(step, nullptr);
    frame();
    ASSERT_EQ(step->getState(), cTutorial::kShowing);
    // The ghost is drawn only: the towers list stays empty.
    ASSERT_NE(step->getGhost(), nullptr) << "a ghost of the world's first tower";
    EXPECT_TRUE(m_towers->getTowers().empty()) << "the ghost is never built";
    const cVector2 home = slotPosition() + kSourceDelta;
    frame();
    // The source is read one frame after the lesson starts showing.
    EXPECT_EQ(step->getSource(), home) << "the bar's first slot, moved by the delta";

    // Phases as these tests use them: 1 is the move, 2 is the hand at the target, 0 is the rest at
    // home before the move starts again, and 3 is the state while the player holds the pointer.
    ASSERT_TRUE(frameUntil([&] { return step->getPhase() == 2; })) << "the hand arrives";
    EXPECT_EQ(step->getPointerPosition(), kTarget) << "at the screen position of the second path point";
    EXPECT_EQ(step->getGhost()->getPosition(), kTarget) << "carrying the ghost";
    ASSERT_TRUE(frameUntil([&] { return step->getPhase() == 0; })) << "lets go, rests and starts over";
    EXPECT_EQ(step->getPointerPosition(), home);
    EXPECT_TRUE(step->isVisible());
    ASSERT_TRUE(frameUntil([&] { return step->getPhase() == 1; })) << "and moves again";

    // The player holds the pointer: the hand hides until the rest after the release.
    frame(true);
    EXPECT_FALSE(step->isVisible());
    EXPECT_EQ(step->getPhase(), 3);
    for (int i = 0; i < 30; ++i)
        frame(true);
    EXPECT_FALSE(step->isVisible()) << "hidden as long as the pointer is held";
    EXPECT_EQ(step->getPhase(), 3);
    frame();
    EXPECT_FALSE(step->isVisible()) << "the rest runs from the release";
    // The rest that follows the release lasts fewer than 20 frames; after it the hand shows again
    // at home.
    ASSERT_TRUE(frameUntil([&] { return step->isVisible(); }, 20));
    EXPECT_EQ(step->getPointerPosition(), home);

    add(0, cell(3, 3));
    frame();
    // Building any tower ends the lesson and records it as completed.
    EXPECT_EQ(tutorials().findStep(cTutorialTowerDeployment::kKind), nullptr) << "the first tower ends it";
    EXPECT_TRUE(tutorials().isCompleted(cTutorialTowerDeployment::kKind));
}

TEST_F(Lessons, FirstTowerLessonEndsOutsideTheFirstMissionAndIdlesWithoutItsDocument)
{
    begin();
    state().m_currentMission = 1;
    // The step is added directly, rather than through start, so it exists while the current
    // mission is 1.
    tutorials().add(std::make_unique<cTutorialTowerDeployment>(tutorials().getDocument()));
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialTowerDeployment::kKind), nullptr);
    EXPECT_TRUE(tutorials().isCompleted(cTutorialTowerDeployment::kKind));

    // A missing document, or a node without its pointer: the step stays idle.
    state().m_currentMission = 0;
    const std::string noPointer = R"(<t><tower_deployment slot="-1"/></t>)";
    const Engine::cXML document(noPointer.data(), noPointer.size());
    // The first root is null; the second has a tower_deployment node without a pointer child. The
    // lesson is cancelled after each pass so the next add does not find the previous step.
    for (const Engine::iXML* root : {static_cast<const Engine::iXML*>(nullptr), static_cast<const Engine::iXML*>(&document)}) {
        tutorials().add(std::make_unique<cTutorialTowerDeployment>(root));
        auto* step = dynamic_cast<cTutorialTowerDeployment*>(tutorials().findStep(cTutorialTowerDeployment::kKind));
        ASSERT_NE(step, nullptr);
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(step->getState(), cTutorial::kWaiting);
        EXPECT_EQ(step->getGhost(), nullptr);
        tutorials().cancel(cTutorialTowerDeployment::kKind);
    }
}

TEST_F(Lessons, FirstTowerTargetFallsBackToTheDefaultForSlotsOffThePath)
{
    begin();
    for (const char* slot : {"0", "-3", "4", "99"}) {
        SCOPED_TRACE(slot);
        // Speed 2000 brings the hand to its target within the 20 allowed frames. Each of these
        // slot values sends the hand to default_target instead of to a point on the path.
        const std::string text = std::string(R"(<t><tower_deployment speed="2000" default_target="50,60" slot=")") + slot +
                                 R"("><pointer rect="0,0,8,8" frames="1"/></tower_deployment></t>)";
        const Engine::cXML document(text.data(), text.size());
        tutorials().add(std::make_unique<cTutorialTowerDeployment>(&document));
        auto* step = dynamic_cast<cTutorialTowerDeployment*>(tutorials().findStep(cTutorialTowerDeployment::kKind));
        ASSERT_TRUE(frameUntil([&] { return step->getPhase() == 2; }, 20));
        EXPECT_EQ(step->getPointerPosition(), cVector2(50.0f, 60.0f));
        tutorials().cancel(cTutorialTowerDeployment::kKind);
    }
}

TEST_F(Lessons, HeroSlotPointerCarriesTheBestTowerUntilOneIsDropped)
{
    begin();
    cTowerBase* rookie = add(0, cell(2, 3));
    cTowerBase* veteran = add(1, cell(6, 4));
    veteran->addExperience(5.0f);
    auto* step = dynamic_cast<cTutorialTowersManagement*>(tutorials().start(cTutorialTowersManagement::kKind));
    ASSERT_NE(step, nullptr);
    frame();
    EXPECT_EQ(step->getState(), cTutorial::kWaiting) << "only while the hero collection is open";
    m_bar->setHeroMode(true);
    frame();
    ASSERT_EQ(step->getState(), cTutorial::kShowing);
    ASSERT_NE(step->getGhost(), nullptr);
    // The lesson is expected to pick the tower with more experience, and the veteran wins on a
    // tie.
    const cTowerBase* chosen = veteran->getExperience() >= rookie->getExperience() ? veteran : rookie;
    EXPECT_EQ(step->getGhost()->getType(), chosen->getType());
    cVector2 slot;
    m_bar->getHeroSlots().getFirstSlotPosition(slot);
    // The target is the first hero slot moved by the document's target_delta of 5,5.
    EXPECT_EQ(step->getTarget(), slot + cVector2(5.0f, 5.0f));
    ASSERT_TRUE(frameUntil([&] { return step->getPhase() == 2; }));
    EXPECT_EQ(step->getPointerPosition(), step->getTarget());

    // Setting the dropped flag by hand stands in for a real drag. HeroLesson performs the real
    // one.
    m_bar->getHeroSlots().m_towerDropped = true;
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialTowersManagement::kKind), nullptr) << "a drop on a hero slot ends it";
    EXPECT_TRUE(tutorials().isCompleted(cTutorialTowersManagement::kKind));
}

TEST_F(Lessons, TowerLessonsGlowThePanelAndEndOnUpgradeAndFullHealth)
{
    begin();
    cTowerInfo& panel = m_towers->getTowerInfo();
    cTowerBase* tower = add(0, cell(3, 3));
    auto* repair = dynamic_cast<cTutorialTowerRepair*>(tutorials().start(cTutorialTowerRepair::kKind));
    ASSERT_NE(repair, nullptr);
    // Half the health is taken, so the repair lesson has damage to watch. Full health restored
    // later ends the lesson.
    tower->onHit(tower->getHealth() / 2.0f, tower->getPosition(), 0);
    repair->watchTower(tower, &panel);
    EXPECT_TRUE(tower->getGlow().isActive()) << "the tower glows until it is selected";
    frame();
    EXPECT_EQ(repair->getState(), cTutorial::kWaiting);
    panel.setTower(tower);
    frame();
    EXPECT_EQ(repair->getState(), cTutorial::kShowing);
    // Selecting the tower in the panel turns off its glow and lets the lesson show.
    EXPECT_FALSE(tower->getGlow().isActive());
    tower->restoreHealth();
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialTowerRepair::kKind), nullptr) << "full health ends it";
    EXPECT_TRUE(tutorials().isCompleted(cTutorialTowerRepair::kKind));

    auto* upgrade = dynamic_cast<cTutorialTowerUpgrade*>(tutorials().start(cTutorialTowerUpgrade::kKind));
    ASSERT_NE(upgrade, nullptr);
    // The panel is cleared before the watch starts, so showing the tower again is a fresh
    // selection that the upgrade lesson sees.
    panel.setTower(nullptr);
    upgrade->watchTower(tower, &panel);
    panel.setTower(tower);
    frame();
    EXPECT_EQ(upgrade->getState(), cTutorial::kShowing);
    // Away from the mission screen the lesson lets go and waits again.
    g_appMode = 4;
    frame();
    EXPECT_EQ(upgrade->getState(), cTutorial::kWaiting);
    // Leaving mode 3 drops the watched tower, so the lesson must be given its tower again after
    // the mode returns.
    EXPECT_EQ(upgrade->getWatchedTower(), nullptr);
    g_appMode = 3;
    upgrade->watchTower(tower, &panel);
    frame();
    // Money and stars are set high so performUpgrade is not refused because the player cannot pay.
    state().setMoney(100000);
    state().setStars(1000);
    m_towers->performUpgrade(tower, true);
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialTowerUpgrade::kKind), nullptr) << "the upgrade ends it";
    EXPECT_TRUE(tutorials().isCompleted(cTutorialTowerUpgrade::kKind));
}

TEST_F(Lessons, DeletedTowerLeavesTheTowerLessonsWaiting)
{
    begin();
    cTowerInfo& panel = m_towers->getTowerInfo();
    // The same steps run for both lessons through their shared base type.
    for (const std::uint32_t kind : {cTutorialTowerUpgrade::kKind, cTutorialTowerRepair::kKind}) {
        SCOPED_TRACE(kind);
        auto* step = dynamic_cast<cTutorialTowerStep*>(tutorials().start(kind));
        ASSERT_NE(step, nullptr);
        cTowerBase* tower = make(0, cell(4, 4));
        step->watchTower(tower, &panel);
        // Deleting the tower clears the lesson's pointer to it, so the lesson never keeps a
        // dangling tower.
        delete tower;
        EXPECT_EQ(step->getWatchedTower(), nullptr);
        frame();
        EXPECT_EQ(tutorials().findStep(kind), step) << "it waits for another tower";
        EXPECT_EQ(step->getState(), cTutorial::kWaiting);
    }
}

/** Hints 0 to 10, each up until the next action. */
std::string hints()
{
    std::string tips;
    // One tip is made for each id from 0 up to the antitank hint, so every hint id a lesson can
    // raise has text.
    for (int i = 0; i <= cTutorialAntitank::kHint; ++i)
        tips += "<tip text=\"hint_" + std::to_string(i) + "\" width=\"100\"/>";
    return R"(<tooltip required_timeout="0"><tips>)" + tips + "</tips></tooltip>";
}

/** The game's hints: up until an action once they have been up for 1.5 s. */
std::string timedHints()
{
    std::string tips = hints();
    // 20 is the length of required_timeout="0", which is replaced entirely by the 1.5 s value.
    tips.replace(tips.find("required_timeout=\"0\""), 20, "required_timeout=\"1.5\"");
    return tips;
}

class LessonPause : public Lessons {
protected:
    void SetUp() override
    {
        Lessons::SetUp();
        m_effects->files.add(cToolTip::kFileName, timedHints());
        begin();
        m_tip = std::make_unique<cToolTip>();
        g_toolTip = m_tip.get();
        // Money is set and the build value of the bar is set to 0, so the bar allows the rifle
        // nest to be pulled out for failedDrop.
        state().setMoney(500);
        state().m_paused = false;
        m_bar->m_buildValue = 0;
    }
    void TearDown() override
    {
        g_toolTip = nullptr;
        m_tip.reset();
        Lessons::TearDown();
    }

    /** One frame as the application runs it: the lessons, the hints, then the mission's play. */
    void play(bool down = false, cVector2 at = cVector2())
    {
        // The position moves only while the button is down; a release keeps the last press
        // position.
        m_input.down = down;
        if (down)
            m_input.position = at;
        updatePointerSnapshot();
        tutorials().update(kFrame);
        m_tip->update(kFrame);
        m_game.playStep(cGame::kPlayStep);
    }
    /** Frames with the pointer up for the seconds. */
    void wait(float seconds)
    {
        // The time is stepped by 0.05 s per frame, so wait(1.6f) runs about 32 frames, past the
        // 1.5 s after which an action can dismiss a hint.
        for (float t = 0.0f; t < seconds; t += kFrame)
            play();
    }
    /** A rifle nest pulled out of the towers bar and let go on a closed cell: nothing is built. */
    void failedDrop()
    {
        const cVector2 slot = slotPosition();
        play(true, slot);
        // The press must start on the bar's slot 0, and the drag of 40 pixels upward is what pulls
        // the tower out of the bar.
        m_bar->startPress(0);
        play(true, slot + cVector2(0, -40));
        ASSERT_NE(m_towers->getFloatedTower().getObject(), nullptr) << "pulled out of the bar";
        // The drop lands on cell (2, 0), where nothing is built, so the floated tower is cleared
        // without a new tower.
        play(true, cell(2, 0));
        play(false);
        ASSERT_EQ(m_towers->getFloatedTower().getObject(), nullptr);
    }
    // The check requires both that a tooltip is visible and that it carries the given id, so
    // another hint that is showing does not count.
    bool hintUp(std::int32_t id) const { return m_tip->isVisible() && m_tip->getBack()->getTipId() == id; }

    std::unique_ptr<cToolTip> m_tip;
};

// The repair lesson stops the game at a damaged tower and says why. The
// player's next drop, which builds nothing, sends the hint away as any
// action does: while the game still stands for the lesson, the hint comes
// back. Once the player plays on, a hint sent away stays away.
TEST_F(LessonPause, TheRepairPauseNeverStandsWithoutItsHint)
{
    // Marking the upgrade lesson as done keeps it from taking the damaged tower before the repair
    // lesson can.
    tutorials().markCompleted(cTutorialTowerUpgrade::kKind);
    cTowerBase* tower = add(0, cell(3, 3));
    // The 60% damage is enough to start the repair lesson automatically on the next frame, with no
    // start call.
    tower->onHit(tower->getHealth() * 0.6f, tower->getPosition(), 0);
    play();
    ASSERT_NE(tutorials().findStep(cTutorialTowerRepair::kKind), nullptr) << "the damaged tower starts the lesson";
    EXPECT_TRUE(state().m_paused);
    EXPECT_TRUE(tower->getGlow().isActive());
    play();
    // The hint appears one frame after the lesson has paused the game.
    ASSERT_TRUE(hintUp(cTutorialTowerRepair::kHint));

    wait(1.6f);
    const std::size_t towers = m_towers->getTowers().size();
    failedDrop();
    EXPECT_EQ(m_towers->getTowers().size(), towers) << "the drop built nothing";
    EXPECT_FALSE(hintUp(cTutorialTowerRepair::kHint)) << "the drop's release sent the hint away";
    play();
    // Two frames pass before the hint returns: one in which the tooltip clears and one in which
    // the lesson asks for the hint again.
    play();
    EXPECT_TRUE(state().m_paused);
    EXPECT_TRUE(hintUp(cTutorialTowerRepair::kHint)) << "the pause stands: its hint is back";

    // The tower selected, the panel's repair button serves the lesson: no hint over the panel.
    wait(1.6f);
    // A press and release on the tower selects it. After that, the repair button on the panel
    // takes the hint's place.
    play(true, tower->getPosition());
    play(false);
    play();
    ASSERT_EQ(m_towers->getTowerInfo().getTower(), tower);
    EXPECT_FALSE(m_tip->isVisible());

    // Playing on, the game no longer stands for the lesson.
    m_game.setPaused(false);
    m_towers->getTowerInfo().setTower(nullptr);
    wait(0.5f);
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_TRUE(m_tip->getQueue().empty());
}

TEST_F(LessonPause, TheAntitankPauseNeverStandsWithoutItsHint)
{
    tutorials().markCompleted(cTutorialTowerUpgrade::kKind);
    add(0, cell(3, 3));
    cTutorial* step = tutorials().start(cTutorialAntitank::kKind);
    ASSERT_NE(step, nullptr);
    // Progress 1 makes the lesson count down, and after about 5.2 s it reaches progress 2 and
    // pauses the game.
    step->setProgress(1);
    wait(5.2f);
    ASSERT_EQ(step->getProgress(), 2) << "the lesson stops the game";
    EXPECT_TRUE(state().m_paused);
    // The antitank hint points at a slot on the right panel, so the panel must be fully open
    // before the hint can appear.
    m_bar->getRightPanel().enterState(cSlidingPanel::kOpen, false);
    play();
    play();
    ASSERT_TRUE(hintUp(cTutorialAntitank::kHint));
    wait(1.6f);
    failedDrop();
    EXPECT_FALSE(hintUp(cTutorialAntitank::kHint));
    play();
    play();
    EXPECT_TRUE(hintUp(cTutorialAntitank::kHint)) << "the pause stands: its hint is back";

    m_game.setPaused(false);
    wait(1.6f);
    // A click on an empty cell while the game runs is an action that dismisses the hint, and the
    // lesson does not ask for it again.
    play(true, cell(8, 8));
    play(false);
    wait(0.5f);
    EXPECT_EQ(step->getProgress(), 2);
    EXPECT_FALSE(m_tip->isVisible()) << "playing on, a hint sent away stays away";
}

// A won mission's arrangement with the hero lesson, over the engine's own
// input: empty hero slots that a drop can hit, the game's hints, and frames
// run as the application runs a won mission: the lessons, the hints (a hint
// that holds the screen stops the rest), then the towers bar and the towers'
// input.
class HeroLesson : public Lessons {
protected:
    void SetUp() override
    {
        Lessons::SetUp();
        std::string layout = towersbar_test::layout();
        const std::string hero = R"(<hero icons_delta="60,0" visible_offset="-10,0">)";
        // A hero slot is inserted right after the hero element's opening tag, so the bar has an
        // empty slot that a drop can hit.
        layout.insert(layout.find(hero) + hero.size(), R"(<slot rect="0,0,48,48" hotspot="24,24"/>)");
        m_effects->files.add(cTowersBarV1::kFileName, layout);
        m_effects->files.add(cToolTip::kFileName, timedHints());
        begin();
        m_tip = std::make_unique<cToolTip>();
        g_toolTip = m_tip.get();
        m_devices = std::make_unique<cDeviceInput>();
    }
    void TearDown() override
    {
        m_devices.reset();
        g_toolTip = nullptr;
        m_tip.reset();
        Lessons::TearDown();
    }

    void frame()
    {
        m_devices->poll();
        updatePointerSnapshot();
        tutorials().update(kFrame);
        // When the tooltip's update returns true it holds the screen, and the bar and the towers
        // get no input in that frame.
        if (m_tip->update(kFrame))
            return;
        bool hero = false;
        m_bar->update(kFrame, &hero);
        m_towers->handleInput(kFrame);
    }
    // Coordinates are truncated to whole pixels for the device input.
    void moveTo(cVector2 at) { m_devices->moveTo(static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)); }

    std::unique_ptr<cToolTip> m_tip;
    std::unique_ptr<cDeviceInput> m_devices;
};

// The lesson's hand carries the best tower to the first hero slot, and its
// hint says to drag one there. The player's first drag is quicker than a
// frame: the input shows its press on the tower in one frame, the button
// held over the slot in the next, then the release. The hand stands aside
// while the button is held, and the tower lands in the slot, as it does
// without the lesson.
TEST_F(HeroLesson, TheFirstQuickDragKeepsTheHeroWhileTheHandShows)
{
    cTowerBase* tower = add(1, cell(6, 4));
    const std::int32_t type = tower->getType();
    auto* step = dynamic_cast<cTutorialTowersManagement*>(tutorials().start(cTutorialTowersManagement::kKind));
    ASSERT_NE(step, nullptr);
    m_bar->setHeroMode(true);
    // Ten frames let the lesson show its hand and let its hint come up.
    for (int i = 0; i < 10; ++i)
        frame();
    ASSERT_EQ(step->getState(), cTutorial::kShowing);
    ASSERT_TRUE(step->isVisible());
    ASSERT_TRUE(m_tip->isVisible());
    ASSERT_EQ(m_tip->getBack()->getTipId(), cTutorialTowersManagement::kHint) << "the hand and its hint show";

    cVector2 slot;
    m_bar->getHeroSlots().getFirstSlotPosition(slot);
    // The pointer is placed over the tower before the button goes down, so the press in the next
    // frame lands on the tower.
    moveTo(tower->getPosition());
    frame();
    m_devices->left(true);
    frame();
    EXPECT_FALSE(step->isVisible()) << "the hand stands aside while the button is held";
    moveTo(slot);
    m_devices->left(false);
    // Two frames follow the move and the release: the first carries the tower over the slot, and
    // the second registers the drop.
    frame();
    frame();
    EXPECT_TRUE(m_bar->getHeroSlots().wasTowerDropped());
    // The hero kept under slot 1 has the type of the dragged tower, and that tower leaves the
    // field.
    EXPECT_EQ(state().getHeroTower(1)->m_id, type) << "the hero is kept in the first slot";
    EXPECT_TRUE(m_towers->getTowers().empty());
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialTowersManagement::kKind), nullptr) << "the lesson is done";
}

TEST_F(Lessons, TheAntitankPauseSaysWhyAtTheHeavyTowerSlotAheadOfOtherHints)
{
    begin();
    m_effects->files.add(cToolTip::kFileName, hints());
    cToolTip tip;
    g_toolTip = &tip;
    const std::int32_t repair = 6;
    const cVector2 tower(200.0f, 200.0f);
    // The repair hint, id 6, is shown at a tower position before the lesson starts, so the test
    // can see the lesson's hint go ahead of it.
    tip.show(&repair, &tower, false, true);
    tip.update(kFrame);
    ASSERT_TRUE(tip.isVisible());

    cTutorial* step = tutorials().start(cTutorialAntitank::kKind);
    ASSERT_NE(step, nullptr);
    frame();
    EXPECT_TRUE(tip.getQueue().empty()) << "no hint before the lesson stops the game";
    // Progress 2 is the paused stage of the lesson, and a panel that is still opening is not
    // enough for the hint.
    step->setProgress(2);
    m_bar->getRightPanel().enterState(cSlidingPanel::kOpening, false);
    frame();
    EXPECT_TRUE(tip.getQueue().empty()) << "the slots are still sliding in";

    m_bar->getRightPanel().enterState(cSlidingPanel::kOpen, false);
    frame();
    cVector2 slot;
    m_bar->getSlotControl(cTutorialAntitank::kSlot, slot);
    // Opening the panel queues the antitank hint at the heavy tower slot, ahead of the hint that
    // was showing, which is put back in the queue.
    ASSERT_EQ(tip.getQueue().size(), 2u);
    EXPECT_EQ(tip.getQueue().front().id, cTutorialAntitank::kHint);
    EXPECT_EQ(tip.getQueue().front().position, slot);
    EXPECT_EQ(tip.getQueue().back().id, repair) << "the hint that was up comes back after it";
    EXPECT_FALSE(tip.isTipShown(repair));
    tip.update(kFrame);
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.getBack()->getTipId(), cTutorialAntitank::kHint);
    frame();
    // Frames after this do not queue the antitank hint a second time.
    EXPECT_EQ(tip.getQueue().size(), 1u) << "asked once";

    // A tower built ends the lesson, and its hint with it.
    step->setProgress(3);
    frame();
    EXPECT_EQ(tutorials().findStep(cTutorialAntitank::kKind), nullptr);
    tip.update(kFrame);
    tip.update(kFrame);
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.getBack()->getTipId(), repair);
    g_toolTip = nullptr;
}

TEST_F(Lessons, ATowerLessonsHintGoesAheadOfTheOneUpAndLeavesTheTowerInSight)
{
    begin();
    m_effects->files.add(cToolTip::kFileName, hints());
    // The screen size is saved and then set to 800 by 600, so the middle line is at y = 300.
    const std::int32_t width = g_screenWidth, height = g_screenHeight;
    g_screenWidth = 800;
    g_screenHeight = 600;
    const std::int32_t speedUp = 9;
    const cVector2 button(700.0f, 60.0f);

    // The bubble hangs below a point in the upper half, stands above one in
    // the lower half: its arrow goes to the tower's edge on that side.
    cTowerBase* upper = add(0, cell(3, 1));
    const float r = upper->getSelfRadius();
    struct Case {
        const char* where;
        cTowerBase* tower;
        cVector2 point;
        std::uint8_t sideways;
    } const cases[] = {
        {"upper half", upper, cell(3, 1) + cVector2(0.0f, r), 0},
        {"lower half", add(0, cell(3, 7)), cell(3, 7) - cVector2(0.0f, r), 0},
        {"across the middle", add(0, cVector2(224.0f, 300.0f)), cVector2(224.0f + r, 300.0f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cToolTip tip;
        g_toolTip = &tip;
        tip.show(&speedUp, &button, false, true);
        tip.update(kFrame);
        ASSERT_TRUE(tip.isVisible());
        auto* repair = dynamic_cast<cTutorialTowerRepair*>(tutorials().start(cTutorialTowerRepair::kKind));
        ASSERT_NE(repair, nullptr);
        repair->watchTower(c.tower, &m_towers->getTowerInfo());
        // Starting the repair watch queues its hint ahead of the speed-up hint that was showing,
        // and the next update shows the repair hint first.
        ASSERT_EQ(tip.getQueue().size(), 2u);
        EXPECT_EQ(tip.getQueue().front().id, cTutorialTowerRepair::kHint);
        EXPECT_EQ(tip.getQueue().front().position, c.point);
        EXPECT_EQ(tip.getQueue().front().sideways, c.sideways);
        EXPECT_EQ(tip.getQueue().back().id, speedUp) << "the hint that was up comes after it";
        tip.update(kFrame);
        EXPECT_EQ(tip.getBack()->getTipId(), cTutorialTowerRepair::kHint);
        // Cancelling the lesson lets the next case start a new one, and each case uses its own
        // tooltip.
        tutorials().cancel(cTutorialTowerRepair::kKind);
        g_toolTip = nullptr;
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

} // namespace
