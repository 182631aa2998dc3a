// The game object over a mission of the test's own: fixed slices, the pause,
// the end of a wave and of the mission, the speed-up and the keys, the exit
// requests, the camera's fit and a mission that cannot be started.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "common/fake_input.h"
#include "crtrand.h"
#include "game/constructions/hedgehog.h"
#include "game/constructions/pushgroup.h"
#include "game/units/path.h"
#include "xmldocument.h"
#include "game/panzoom.h"
#include "game/wavetrails.h"
#include "game/mission_fixture.h"
#include "game/world.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/glowcheckbox.h"
#include "ui/tooltip.h"

using namespace missiontest;

namespace {

/** One tank on road 1, sent at once; the road is 900 units long. */
const std::string kOneTank = wave(R"(<e enemy_id="tank" path_id="1" count="1"/>)");

/** The HUD of "game/game.xml": back, pause title, pause and speed-up boxes. */
const char* const kGameLayout = R"(<game coins_to_stars="4" stars_to_money="10">
  <btnback><button><out texture="game/cells.raw" rect="0,0,20,20" position="700,10"/></button></btnback>
  <btnpausetitle string="PAUSED"/>
  <btnpause><button state="1">
    <group group_id="0"><out texture="game/cells.raw" rect="0,0,20,20" position="600,10"/></group>
    <group group_id="1"><out texture="game/cells.raw" rect="0,0,20,20" position="600,10"/></group></button></btnpause>
  <btnspeedup><button state="0">
    <group group_id="0"><out texture="game/cells.raw" rect="0,0,20,20" position="650,10"/></group>
    <group group_id="1"><out texture="game/cells.raw" rect="0,0,20,20" position="650,10"/></group></button></btnspeedup>
  <zoom zoom_in_factor="1.5" zoom_initial="1.0"/>
</game>)";

class GamePlay : public MissionFiles {
protected:
    void SetUp() override
    {
        MissionFiles::SetUp();
        Engine::iInput::s_instance = &m_input;
    }
    void TearDown() override
    {
        Engine::iInput::s_instance = nullptr;
        g_backRequested = false;
        MissionFiles::TearDown();
    }

    /** The mission loaded by the game object, as its start does: paused, wave 1 begun. */
    cWorld& load(const std::string& waves = kOneTank)
    {
        cWorld& world = startMission(level(waves));
        m_state->m_lives = 12;
        m_state->m_speedUpFactor = 3;
        Engine::crtSrand(7);
        EXPECT_TRUE(m_game->loadMission(0));
        return world;
    }

    /** The distance the first enemy has come, -1 without one. */
    float firstDistance() const { return m_enemies->getEnemies().empty() ? -1.0f : m_enemies->getEnemies().front()->getDistance(); }

    cFakeInput m_input;
};

} // namespace

TEST_F(GamePlay, AStepIsPlayedInSlicesWhateverItsLength)
{
    struct Case {
        const char* what;
        std::vector<float> steps;
    };
    // 2.5 slices in one step, in whole slices with a remainder, and with
    // empty steps between: the battle ends where the same time ends.
    const float s = cGame::kPlayStep;
    const Case cases[] = {
        {"one long step", {2.5f * s, 7.25f * s}},
        {"slices and a remainder", {s, s, 0.5f * s, 7.0f * s, 0.25f * s}},
        {"with empty steps", {0.0f, 2.5f * s, 0.0f, 7.25f * s, 0.0f}},
    };
    float reference = -1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        m_game->setPaused(false);
        for (const float step : c.steps) {
            m_game->playStep(step);
            EXPECT_EQ(g_playStepScale, 1.0f) << "the scale is a slice's own, outside a step it is 1";
        }
        ASSERT_GT(firstDistance(), 0.0f);
        if (reference < 0.0f)
            reference = firstDistance();
        EXPECT_NEAR(firstDistance(), reference, 1e-3f);
    }
}

TEST_F(GamePlay, PausedOnlyTheBarAndTheTowersRun)
{
    load();
    EXPECT_TRUE(m_state->m_paused) << "a mission loads paused";
    EXPECT_EQ(m_state->m_currentWave, 0);
    for (int i = 0; i < 60; ++i)
        m_game->playStep(cGame::kPlayStep);
    EXPECT_EQ(enemyCount(), 0u) << "the waves' clock stands";
    m_game->setPaused(false);
    m_game->playStep(cGame::kPlayStep);
    EXPECT_EQ(enemyCount(), 1u);
}

TEST_F(GamePlay, AWaveIsClearedOnlyOnceItsLastEnemyIsGone)
{
    load(kOneTank + kOneTank);
    m_game->setPaused(false);
    int withEnemy = 0;
    int step = 0;
    for (; step < 60 * 20 && m_game->m_state == cGame::kPlaying; ++step) {
        m_game->playStep(cGame::kPlayStep);
        withEnemy += enemyCount() > 0 ? 1 : 0;
        if (m_game->m_state == cGame::kPlaying)
            continue;
        EXPECT_EQ(enemyCount(), 0u) << "cleared with an enemy on the field";
    }
    EXPECT_EQ(m_game->m_state, cGame::kWaveCleared);
    EXPECT_GT(withEnemy, 60) << "the tank walked a while before the clear";
    EXPECT_LT(m_state->m_lives, 12) << "it reached the base";
    // The next update starts wave 2 and the counters follow.
    m_game->update(cGame::kPlayStep);
    EXPECT_EQ(m_game->m_state, cGame::kPlaying);
    EXPECT_EQ(m_state->m_currentWave, 1);
    EXPECT_EQ(traced(" --- Wave 2 of 2 started"), 1);
}

TEST_F(GamePlay, ADefeatRunsOncePerStep)
{
    load();
    m_game->setPaused(false);
    m_state->m_lives = 0;
    m_game->playStep(4.0f * cGame::kPlayStep);
    EXPECT_EQ(m_game->m_state, cGame::kLost);
    EXPECT_EQ(traced(" --- Mission lost"), 1) << "four slices, one defeat";
    EXPECT_EQ(enemyCount(), 0u) << "the battle stopped";
}

// The third tower slot glows while the anti-tank lesson stands at progress 2:
// a lost battle must take the lesson back as a won one does.
TEST_F(GamePlay, ADefeatRewindsTheAntitankLessonThatBegan)
{
    load();
    cTutorialManager& tutorials = *m_state->getTutorialManager();
    if (tutorials.findStep(1) == nullptr)
        tutorials.start(1);
    cTutorial* step = tutorials.findStep(1);
    ASSERT_NE(step, nullptr);
    step->setProgress(2);
    m_game->setPaused(false);
    m_state->m_lives = 0;
    m_game->playStep(cGame::kPlayStep);
    ASSERT_EQ(m_game->m_state, cGame::kLost);
    ASSERT_EQ(tutorials.findStep(1), step) << "the lesson waits for the next tank";
    EXPECT_EQ(step->getProgress(), 0);
    EXPECT_FALSE(tutorials.isCompleted(1));
}

namespace {

/** An effects manager whose effects stay alive until cleared, installed for its lifetime. */
class cLingeringEffects final : public cExplodingManager {
public:
    cLingeringEffects() : cExplodingManager(cBare{}) { g_explodingManager = this; }
    ~cLingeringEffects() override { g_explodingManager = nullptr; }
    void start() { m_emitters.push_back(std::make_unique<cEmitter>(nullptr, nullptr, false, "smoke", false, false)); }
};

} // namespace

// An explosion still on the screen holds the end of a wave and the defeat
// back until it is over, however long the field has been empty.
TEST_F(GamePlay, TheWaveClearAndTheDefeatWaitForTheLastEffect)
{
    for (const bool defeat : {false, true}) {
        SCOPED_TRACE(defeat ? "defeat" : "wave clear");
        startMission(level(kOneTank + kOneTank));
        cLingeringEffects effects;
        cGame game;
        g_game = nullptr;
        game.precache();
        ASSERT_TRUE(game.loadPending());
        game.setPaused(false);
        effects.start();
        if (defeat)
            m_state->m_lives = 0;
        for (int i = 0; i < 60 * 20; ++i)
            game.playStep(cGame::kPlayStep);
        EXPECT_EQ(game.m_state, cGame::kPlaying);
        EXPECT_EQ(traced(" --- Mission lost"), 0);
        if (!defeat) {
            EXPECT_TRUE(game.m_enemyManager->getEnemies().empty()) << "the field is empty";
        }
        effects.clear();
        game.playStep(cGame::kPlayStep);
        EXPECT_EQ(game.m_state, defeat ? cGame::kLost : cGame::kWaveCleared);
        game.unloadResources();
    }
}

TEST_F(GamePlay, TheSpeedUpAdvancesThePlayByItsFactor)
{
    load();
    m_game->setPaused(false);
    for (int i = 0; i < 30; ++i)
        m_game->playStep(3.0f * cGame::kPlayStep);
    const float expected = firstDistance();

    load();
    m_game->setPaused(false);
    m_state->m_speedUp = true;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(m_game->update(cGame::kPlayStep), cGame::kExitNone);
    EXPECT_NEAR(firstDistance(), expected, 1e-3f);
}

TEST_F(GamePlay, SpaceHeldTogglesThePauseOnceAndOnlyWhilePlaying)
{
    load();
    ASSERT_TRUE(m_state->m_paused);
    m_input.keys.insert(cGame::kKeySpace);
    for (int i = 0; i < 5; ++i)
        m_game->update(cGame::kPlayStep);
    EXPECT_FALSE(m_state->m_paused) << "held for five frames, toggled once";
    m_input.keys.clear();
    m_game->update(cGame::kPlayStep);
    m_input.keys.insert(cGame::kKeySpace);
    m_game->update(cGame::kPlayStep);
    EXPECT_TRUE(m_state->m_paused) << "a second press pauses again";

    m_input.keys.clear();
    m_game->update(cGame::kPlayStep);
    m_game->m_state = cGame::kWon;
    m_input.keys.insert(cGame::kKeySpace);
    m_game->update(cGame::kPlayStep);
    EXPECT_TRUE(m_state->m_paused) << "keys act only in the playing state";
}

TEST_F(GamePlay, ARequestIsReturnedEveryFrameWhilePlayingAndOnceWhenThePanelCloses)
{
    struct Case {
        std::int32_t state;
        bool once;
    };
    // The mission-over panel is not built yet: it reports closed at once.
    const Case cases[] = {{cGame::kPlaying, false}, {cGame::kWaveCleared, false}, {cGame::kMissionOver, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        load(kOneTank + kOneTank);
        m_game->m_state = c.state;
        m_game->m_exitRequest = cGame::kExitOptions;
        EXPECT_EQ(m_game->update(cGame::kPlayStep), cGame::kExitOptions);
        EXPECT_EQ(m_game->update(cGame::kPlayStep), c.once ? cGame::kExitNone : cGame::kExitOptions);
        EXPECT_EQ(m_game->update(cGame::kPlayStep), c.once ? cGame::kExitNone : cGame::kExitOptions);
    }
}

TEST_F(GamePlay, TheBackKeyIsTheBackButtonOnlyWhileTheHudRuns)
{
    writeData("game/game.xml", kGameLayout);
    startMission(level(kOneTank));
    cGame game;
    g_game = nullptr;
    game.precache();
    ASSERT_TRUE(game.loadPending());
    ASSERT_NE(game.getHud(), nullptr);
    EXPECT_NE(dynamic_cast<cGlowCheckBox*>(game.getHud()->getObject(cGame::kHudPause)), nullptr);

    m_state->m_hudBlocked = true;
    g_backRequested = true;
    game.update(cGame::kPlayStep);
    EXPECT_TRUE(g_backRequested) << "a blocked HUD leaves the request";
    EXPECT_EQ(game.m_state, cGame::kPlaying);

    m_state->m_hudBlocked = false;
    game.update(cGame::kPlayStep);
    EXPECT_FALSE(g_backRequested);
    EXPECT_EQ(game.m_state, cGame::kInGameMenu);
    game.unloadResources();
    EXPECT_EQ(g_game, nullptr);
}

// The in-game menu comes up clear of hints: the one up goes and the waiting
// ones with it, none of them counted as read.
TEST_F(GamePlay, TheBackKeyTakesTheHintThatIsUpOffTheScreen)
{
    writeData("game/game.xml", kGameLayout);
    writeData(cToolTip::kFileName, R"(<tooltip required_timeout="5"><tips><tip text="pause" width="100"/>)"
                                   R"(<tip text="speed" width="100"/></tips></tooltip>)");
    startMission(level(kOneTank));
    cGame game;
    g_game = nullptr;
    game.precache();
    ASSERT_TRUE(game.loadPending());
    cToolTip tip;
    g_toolTip = &tip;
    const std::unique_ptr<cToolTip*, void (*)(cToolTip**)> forget(&g_toolTip, [](cToolTip** global) { *global = nullptr; });
    const Engine::cVector2 at(100.0f, 100.0f);
    for (const std::int32_t id : {0, 1})
        tip.show(&id, &at, false, true);
    tip.update(cGame::kPlayStep);
    ASSERT_TRUE(tip.isVisible());
    ASSERT_EQ(tip.getQueue().size(), 1u);

    g_backRequested = true;
    game.update(cGame::kPlayStep);
    EXPECT_EQ(game.m_state, cGame::kInGameMenu);
    EXPECT_FALSE(tip.isVisible()) << "the hint that was up stays over the menu";
    EXPECT_TRUE(tip.getQueue().empty());
    tip.update(cGame::kPlayStep);
    EXPECT_FALSE(tip.isVisible()) << "a waiting hint came up";
    EXPECT_FALSE(tip.isTipShown(0));
    EXPECT_FALSE(tip.isTipShown(1));
    game.unloadResources();
}

// A profile may name a mission the level no longer has: the screen still
// loads, runs and draws, with what is missing left out.
TEST_F(GamePlay, AMissionPastTheLevelsCountStillRunsAndDraws)
{
    startMission(level(kOneTank));
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = 5;
    {
        cGame game;
        g_game = nullptr;
        game.precache();
        ASSERT_TRUE(game.loadPending());
        EXPECT_EQ(traced("(EE) The mission 5 of the world 0 cannot be started."), 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(game.update(cGame::kPlayStep), cGame::kExitNone);
            game.render();
        }
        game.playStep(cGame::kPlayStep);
    }
    EXPECT_EQ(g_game, nullptr) << "the destructor clears the global";
}

// Leaving through the in-game menu skips the end of the mission: the screen
// unloads with a tank still pushing a stack of three hedgehogs, whose group
// splits as the tank goes and hands the hedgehogs a path again. Nothing of
// it may outlive the level that owns the paths (the sanitizers watch).
TEST_F(GamePlay, UnloadingWhileATankPushesThreeHedgehogsTouchesNothingFreed)
{
    startMission(level(kOneTank));
    cGame game;
    g_game = nullptr;
    game.precache();
    ASSERT_TRUE(game.loadPending());
    ASSERT_NE(game.m_world, nullptr);
    cPath* road = game.m_world->findPath(1);
    ASSERT_NE(road, nullptr);
    const char* const kHedgehog = R"(<c hp="100000" self_radius="12"><sprite rect="0,0,24,24" hotspot="12,12"/></c>)";
    const Engine::cXML description(kHedgehog, std::strlen(kHedgehog));
    std::vector<cHedgehog*> stack;
    for (float distance : {600.0f, 640.0f, 680.0f}) {
        Engine::cVector2 at;
        ASSERT_TRUE(road->getPointAt(distance, at));
        stack.push_back(static_cast<cHedgehog*>(game.m_constructionsManager->addConstruction(
            std::make_unique<cHedgehog>(description, at, nullptr, road))));
    }
    game.setPaused(false);
    const auto pushedTogether = [&] {
        const cPushGroup* group = game.m_constructionsManager->findGroupOf(stack.back());
        return group != nullptr && group->getMembers().size() == 4;
    };
    for (int i = 0; i < 60 * 20 && !pushedTogether(); ++i)
        game.playStep(cGame::kPlayStep);
    ASSERT_TRUE(pushedTogether()) << "the tank pushes the three hedgehogs as one group";
    ASSERT_GT(stack.front()->getSpeed(), 0.0f);
    game.unloadResources();
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(game.m_world, nullptr);
    EXPECT_EQ(game.m_constructionsManager, nullptr);
}

// ---------------------------------------------------------------- wave trails

// Nothing in the game fills the wave trails' slot. Trails put there are
// handed the level's offset when the mission loads and the first wave's road
// when it starts, are stepped while playing and drawn with the mission: past
// their one short run, the next drawing ends them.
TEST_F(GamePlay, WaveTrailsInTheSlotFollowTheMission)
{
    writeData(cWaveTrails::kFileName, R"(<t trail_speed="1000" trail_time="0.01">)"
                                      R"(<ground_sprite texture="game/cells.raw" rect="0,0,8,8"/>)"
                                      R"(<air_sprite texture="game/cells.raw" rect="0,0,8,8"/></t>)");
    // A background larger than the 1024 x 768 frame puts the level 50 units in.
    std::string text = level(kOneTank);
    text.replace(text.find("0,0,1024,768"), 12, "0,0,1124,868");
    startMission(text);
    m_game->m_waveTrails = std::make_unique<cWaveTrails>();
    const cWaveTrails& trails = *m_game->m_waveTrails;
    m_state->m_lives = 12;
    ASSERT_TRUE(m_game->loadMission(0));
    EXPECT_EQ(trails.getLevelOffset(), Engine::cVector2(50.0f, 50.0f));
    EXPECT_TRUE(trails.isActive());
    EXPECT_EQ(trails.getEntryCount(), 1u) << "the wave's one road of the level's two";

    m_game->render();
    EXPECT_TRUE(trails.isActive()) << "not run yet";
    m_game->setPaused(false);
    m_game->update(cGame::kPlayStep);
    m_game->render();
    EXPECT_FALSE(trails.isActive()) << "run out after one step";
}

// ---------------------------------------------------------------- camera

TEST_F(GamePlay, TheCameraFitsTheLevelToTheScreen)
{
    struct Case {
        const char* what;
        float largest;
        float initial;
        float zoom;
        float offsetX;
        float offsetY;
    };
    // A 1024 x 768 level on an 800 x 600 screen covers it at 0.78125.
    const Case cases[] = {
        {"inside the range, centred", 1.5f, 1.0f, 1.0f, 112.0f, 84.0f},
        {"below the range: raised to the smallest", 1.5f, 0.5f, 0.78125f, 0.0f, 0.0f},
        {"largest below smallest: the largest wins", 0.5f, 1.0f, 0.5f, 0.0f, 0.0f},
    };
    cWorld& world = startMission(level(kOneTank));
    const std::int32_t width = g_screenWidth;
    const std::int32_t height = g_screenHeight;
    g_screenWidth = 800;
    g_screenHeight = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cPanZoom camera(&world, c.largest, c.initial);
        camera.reset();
        EXPECT_FLOAT_EQ(camera.getSmallestZoom(), 0.78125f);
        EXPECT_FLOAT_EQ(camera.getZoom(), c.zoom);
        if (c.zoom >= camera.getSmallestZoom()) {
            EXPECT_FLOAT_EQ(camera.getOffset().x, c.offsetX);
            EXPECT_FLOAT_EQ(camera.getOffset().y, c.offsetY);
        }
    }
    g_screenWidth = width;
    g_screenHeight = height;
}
