// The end of a mission over a world of the test's own: the rewards and the
// missions they open, as the profile keeps them; the ways on from the result
// (next mission or world, completion, restart); the currency conversion at
// unrated pairs; and the dialog for lacking a currency.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/mission_fixture.h"
#include "game/world.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "ui/dialog.h"
#include "ui/starsdialog.h"
#include "app/app.h"
#include "gui/manager.h"
#include "gui/object.h"

using namespace missiontest;

namespace {

// Five score ranges: a run's lives fall into exactly one of them, for example 16 in 16–20, 11 in
// 11–15, 6 in 6–10, 3 in 1–5 and 0 in 0–0. The reward table in the first test is keyed to these
// five ranges.
const char* const kRanges = R"(<r><range value_min="0" value_max="0"/><range value_min="1" value_max="5"/>
  <range value_min="6" value_max="10"/><range value_min="11" value_max="15"/><range value_min="16" value_max="20"/></r>)";

// Worlds 4 then 2, both on the test's level; the configuration adds world 7, announced only.
const char* const kTwoWorlds = R"(<r world_size="1024,768">
  <cell texture="game/cells.raw" rect="0,0,66,66" frames="5" cell_size="64"/>
  <worlds><world world_number="4" path="game/level.xml" units_path="game/units.xml"><title string="Four"/></world>
  <world world_number="2" path="game/level.xml" units_path="game/units.xml"><title string="Two"/></world></worlds></r>)";
// Both playable worlds store mission_count -1. World 7 is listed only here and has no entry in
// kTwoWorlds, so no level can be loaded for it. World 2 is therefore the last world that can be
// reached.
const char* const kConfigs = R"(<c><worlds><world world_number="4" mission_count="-1"/><world world_number="2" mission_count="-1"/>
  <world world_number="7" mission_count="3" is_coming_soon="1"/></worlds></c>)";

/** Two missions of one wave each, rewards 5, 3, 2, 1, 0. */
std::string twoMissions()
{
    // Each mission starts with 20 lives, the top of the highest range. The restart test expects
    // this value back. The wave's path_id 1 names the road built by road(1, 100).
    const std::string mission = "<mission lives=\"20\" money_finish=\"5,3,2,1,0\"><background mask=\"game/level.mask\">"
                                "<background rect=\"0,0,1024,768\"/><base><ruins rect=\"0,0,8,8\"/><box rect=\"0,0,8,8\"/></base>"
                                "<pathes>" + road(1, 100) + "</pathes></background><waves>"
                                + wave(R"(<e enemy_id="trooper" path_id="1" count="1"/>)") + "</waves></mission>";
    // The same mission text is written twice, which gives missions 0 and 1 of one world, and
    // mission 1 is that world's last.
    return "<level>" + mission + mission + "</level>";
}

// The default -99 matches no expected value, so a key the game never wrote fails the check instead
// of passing as 0.
int profileInt(const std::string& key, int fallback = -99) { return Engine::cProfile::getInt(key, fallback); }
// Keys are built from world numbers (4, 2), not from world indices (0, 1).
std::string stateKey(int world, int mission) { return formatProfileKey2(kKeyWorldMissionState, world, mission); }
std::string starsKey(int world, int mission) { return formatProfileKey2(kKeyWorldMissionStars, world, mission); }

class MissionEnd : public MissionFiles {
protected:
    // The data files are written before startMission, so the game reads this test's ranges, worlds
    // and configs. Every test then begins in mission 0 of world index 0, which is world number 4.
    void SetUp() override
    {
        MissionFiles::SetUp();
        writeData("game/mission_score_ranges.xml", kRanges);
        writeData("game/worlds.xml", kTwoWorlds);
        writeData("game/game_configs.xml", kConfigs);
        startMission(twoMissions());
        ASSERT_TRUE(m_game->loadMission(0));
    }
    // After handOverManagers the fixture no longer owns the managers, so they are deleted through
    // the game's pointers. The pointers are cleared before the base TearDown runs.
    void TearDown() override
    {
        if (m_handedOver && m_game) {
            delete m_game->m_enemyManager;
            delete m_game->m_constructionsManager;
            m_game->m_enemyManager = nullptr;
            m_game->m_constructionsManager = nullptr;
        }
        MissionFiles::TearDown();
    }

    /** A mission start replaces the enemy and constructions managers: they become the game's. */
    void handOverManagers()
    {
        // A repeated call does nothing, because the fixture's pointers were already released on
        // the first call.
        if (m_handedOver)
            return;
        m_handedOver = true;
        (void)m_enemies.release();
        (void)m_constructions.release();
    }

    /** The wave is cleared with the lives left: a victory, or a defeat at 0. */
    void finish(int lives)
    {
        m_state->m_lives = lives;
        // A defeat goes through a normal play step with no lives left. A victory instead forces
        // the wave-cleared state and runs one update.
        if (lives <= 0) {
            m_game->playStep(cGame::kPlayStep);
            // The defeat shows no banner: the next frame shows the result.
            m_game->update(cGame::kPlayStep);
            return;
        }
        m_game->m_state = cGame::kWaveCleared;
        m_game->update(cGame::kPlayStep);
    }
    // Reloading a mission starts a fresh run over the same profile, so earlier results stay
    // stored. A failed ASSERT here returns only from this helper.
    void replay(int mission = 0)
    {
        ASSERT_TRUE(m_game->loadMission(mission));
    }

    bool m_handedOver = false;
};

} // namespace

TEST_F(MissionEnd, RewardsFollowTheMedalTheStoredStateAndTheCap)
{
    // One finished run: the lives left, the stars it should pay, and the mission state stored
    // afterwards.
    struct Run {
        int lives;     // 16 gold, 11 silver, 6 bronze, 3 no medal, 0 defeat
        int reward;
        int state;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        // The count read with a fallback of 0, because a case with no win never writes it.
        int finished;  // "finish_missions_count" after the runs
    } const cases[] = {
        {"first top win and its repeat", {{16, 10, 4}, {16, 0, 4}}, 1},
        {"first win too low for a medal", {{3, 1, 5}}, 0},
        {"bronze then silver pays the difference", {{6, 2, 2}, {11, 3, 3}}, 1},
        {"defeat after a win keeps the state", {{11, 5, 3}, {0, 0, 3}}, 1},
        {"defeat on an open mission", {{0, 0, 5}}, 0},
        // Ten replays without a medal (1 star each) fill the mission's 10
        // stars; the bronze that follows is worth 2 and takes none back.
        {"bronze after replays reached the most",
         {{3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}, {6, 0, 2}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty profile and a zero star balance, so the cases do not
        // affect one another.
        Engine::cProfile::clearValues();
        m_state->setStars(0);
        // The running total of expected rewards. In "bronze then silver" it becomes 2 and then 5,
        // so silver pays only its difference of 3.
        int balance = 0;
        for (const Run& run : c.runs) {
            replay();
            finish(run.lives);
            balance += run.reward;
            EXPECT_EQ(m_game->m_starsReward, run.reward) << run.lives << " lives";
            EXPECT_EQ(profileInt(stateKey(4, 0)), run.state);
            EXPECT_EQ(m_state->getStars(), balance);
        }
        // With only mission 0 played, the mission's stars and world 4's stars both equal
        // everything paid.
        EXPECT_EQ(profileInt(starsKey(4, 0)), balance) << "the mission's stars";
        EXPECT_EQ(profileInt(formatProfileKey1(kKeyWorldStars, 4)), balance);
        EXPECT_EQ(profileInt(getProfileKey(kKeyFinishMissionsCount), 0), c.finished);
    }
}

// A won mission scores its lives left; the world's score sums its missions'
// best scores, which the selection shows.
TEST_F(MissionEnd, AVictoryScoresItsLivesAndTheWorldItsMissionsBest)
{
    const std::string scoreKey = formatProfileKey2(kKeyWorldMissionScore, 4, 0);
    // A mission's best score and the world's sum after each run. Tracing the rows: 11, then 6 and
    // a defeat leave the best at 11. Mission 1 at 16 makes the world 11 + 16 = 27. Mission 0 at 20
    // makes it 20 + 16 = 36.
    struct Run {
        int mission, lives;
        int missionBest, world;
    } const runs[] = {{0, 11, 11, 11}, {0, 6, 11, 11}, {0, 0, 11, 11}, {1, 16, 16, 27}, {0, 20, 20, 36}};
    for (const Run& run : runs) {
        replay(run.mission);
        finish(run.lives);
        EXPECT_EQ(profileInt(formatProfileKey2(kKeyWorldMissionScore, 4, run.mission), 0), run.missionBest) << run.lives;
        EXPECT_EQ(static_cast<int>(m_state->getWorldScore(4)), run.world) << run.lives;
    }
    EXPECT_EQ(profileInt(scoreKey, 0), 20);
}

TEST_F(MissionEnd, EachResultOpensTheNextMissionAndAfterTheLastTheNextWorld)
{
    // A defeat on mission 0 of world 4, followed by a victory on mission 1, the world's last
    // mission.
    finish(0);
    EXPECT_EQ(profileInt(stateKey(4, 1)), 1) << "a defeat opens the next mission too";
    replay(1);
    finish(16);
    EXPECT_EQ(profileInt(stateKey(2, 0)), 1) << "the next world's first mission";
    EXPECT_EQ(profileInt(getProfileKey(kKeyUnlockedWorlds)), 3) << "world number 2 + 1";
}

TEST_F(MissionEnd, TheMissionSelectorAfterADefeatGrantsNothingAgain)
{
    finish(0);
    // The balances are read after the defeat has paid, so any second grant by the selector would
    // show as a difference.
    const int stars = m_state->getStars();
    const int worldStars = profileInt(formatProfileKey1(kKeyWorldStars, 4), 0);
    cGame::onMissionSelector(m_game.get());
    EXPECT_EQ(m_game->m_exitRequest, cGame::kExitMissionSelection);
    EXPECT_EQ(m_state->getStars(), stars);
    EXPECT_EQ(profileInt(formatProfileKey1(kKeyWorldStars, 4), 0), worldStars);
}

TEST_F(MissionEnd, GoingOnLeadsToTheNextMissionTheNextWorldOrTheCompletion)
{
    // goToNextMission starts a mission, which replaces the managers.
    handOverManagers();
    m_game->goToNextMission();
    EXPECT_EQ(m_game->m_exitRequest, cGame::kExitShopNextMission);
    EXPECT_EQ(m_state->m_currentMission, 1);
    EXPECT_EQ(Engine::cProfile::getString(getProfileKey(kKeyShopLastOpenedPage), ""), "towers");

    // The exit request is cleared so the next check sees only the value set by the next call.
    m_game->m_exitRequest = 0;
    m_game->goToNextMission();
    EXPECT_EQ(m_game->m_exitRequest, cGame::kExitShopNextMission) << "world 2 follows world 4";
    // World index 1 is world number 2, the second entry in kTwoWorlds.
    EXPECT_EQ(m_state->m_currentWorld, 1);
    EXPECT_EQ(m_state->m_currentMission, 0);
    EXPECT_EQ(profileInt(stateKey(2, 0)), 1);

    // World 2's last mission: world 7 is only announced, so the campaign ends.
    writeData("game/all_missions_completed.xml", R"(<d><btnleft><button><out texture="game/cells.raw" rect="0,0,9,9"/></button></btnleft></d>)");
    // The completion layout is read only when the files are restarted.
    restartFiles();
    // The game is now in world index 1, so mission 1 is world 2's last mission.
    ASSERT_TRUE(m_game->loadMission(1));
    m_game->m_exitRequest = 0;
    m_game->goToNextMission();
    ASSERT_NE(m_game->getCompletionDialog(), nullptr);
    EXPECT_EQ(m_game->m_exitRequest, 0);
    // The back request is raised for a single update, then lowered so later updates do not close
    // anything.
    g_backRequested = true;
    EXPECT_EQ(m_game->update(cGame::kPlayStep), cGame::kExitMissionSelection) << "closing it leads to the selection";
    g_backRequested = false;
    EXPECT_EQ(m_game->getCompletionDialog(), nullptr);
}

TEST_F(MissionEnd, NextOnAWorldsLastMissionFollowsItsStoredMissionCount)
{
    struct Case {
        // Rows trace as follows. World 4 with a stored count of 2 goes to the selection. World 4
        // with -1 moves on to world 2. World 2 with -1 has no playable world after it, because
        // world 7 is only announced.
        int world;       // index of the world played
        int storedCount; // "world_%d_missions_count"; -2 none
        int request;
        int worldAfter;
    } const cases[] = {
        {0, 2, cGame::kExitMissionSelection, 0},  // a limit stored: the selection, no next world
        {0, -1, cGame::kExitShopNextMission, 1},  // no limit, a next world: its mission 0
        {1, -1, cGame::kExitMissionSelection, 1}, // no limit, no playable next world
    };
    // Every startMission in the loop replaces the managers.
    handOverManagers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        // Clearing the profile lets only this case's stored count decide the result.
        Engine::cProfile::clearValues();
        // Mission 1 is the last of the two missions in either world.
        ASSERT_TRUE(m_game->startMission(c.world, 1));
        const int number = cWorld::getWorldNumber(c.world);
        Engine::cProfile::setInt(formatProfileKey1(kKeyWorldMissionsCount, number), c.storedCount);
        m_game->m_exitRequest = 0;
        cGame::onNextMission(m_game.get());
        EXPECT_EQ(m_game->m_exitRequest, c.request);
        EXPECT_EQ(m_state->m_currentWorld, c.worldAfter);
        EXPECT_EQ(m_game->getCompletionDialog(), nullptr);
    }
}

TEST_F(MissionEnd, ARestartDeletesTheSaveAndStartsAgainAtTheFirstWave)
{
    // A lowered life count and the menu state let the checks below show that the restart resets
    // both.
    m_state->m_lives = 3;
    m_game->m_state = cGame::kInGameMenu;
    ASSERT_NE(getTutorialManager()->start(3), nullptr) << "the hero-slot lesson of the last victory";
    // With the traces cleared, the counts below cover only the restart.
    m_traces.clear();
    cGame::restartMission(m_game.get(), true);
    EXPECT_EQ(traced(" --- Mission 0 restarted"), 1);
    EXPECT_EQ(getTutorialManager()->findStep(3), nullptr) << "a restart cancels the hero-slot lesson";
    EXPECT_FALSE(getTutorialManager()->isActive(3));
    EXPECT_EQ(traced(" --- Wave 1 of 1 started"), 1);
    EXPECT_EQ(m_game->m_state, cGame::kPlaying);
    // The restart gives back the mission's full lives attribute.
    EXPECT_EQ(m_state->m_lives, 20);
    EXPECT_TRUE(m_state->m_paused) << "every mission starts paused";
}

TEST_F(MissionEnd, UnratedPairsAndRatesThatAreNotPositiveAnswerMinusOne)
{
    // The global rates are saved and restored at the end. The EXPECTs in between do not return
    // early, so the restore always runs.
    const float coins = g_coinsToStars;
    const float stars = g_starsToMoney;
    EXPECT_EQ(cGame::convertCurrency(0, 0, 5), -1);
    g_coinsToStars = 0.0f;
    EXPECT_EQ(cGame::convertCurrency(1, 2, 5), -1) << "no division by a zero rate";
    // Converting from 1 to 0 does not read g_coinsToStars, so zeroing that rate leaves this result
    // at 50.
    EXPECT_EQ(cGame::convertCurrency(1, 0, 5), 50) << "the other rate still works";
    g_starsToMoney = -1.0f;
    EXPECT_EQ(cGame::convertCurrency(0, 1, 5), -1);
    g_coinsToStars = coins;
    g_starsToMoney = stars;
}

TEST_F(MissionEnd, TheNotEnoughDialogTakesItsFileBalanceAndButtonsByKind)
{
    const std::string layout = R"(<d><text string="%d of %d"/>
      <btnleft><button><out texture="game/cells.raw" rect="0,0,9,9"/></button></btnleft>
      <btnright><button><out texture="game/cells.raw" rect="0,0,9,9"/></button></btnright></d>)";
    // One layout serves all three kinds, so the kind alone decides which balance and buttons the
    // dialog shows.
    for (const char* file : {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml", "game/confirmation_nocoins.xml"})
        writeData(file, layout);
    // restartFiles makes the three layouts readable by the dialog.
    restartFiles();
    m_state->setStars(7);
    m_state->setCoins(3);
    struct Case {
        int kind, balance;
        bool leftShown;
    } const cases[] = {{0, 7, true}, {1, 7, false}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_game->showNotEnoughDialog(c.kind, 40, nullptr, nullptr);
        // The cast yields null when the modal dialog is absent or of another type, and the ASSERT
        // stops the case there.
        auto* dialog = dynamic_cast<cStarsDialog*>(m_game->getModalDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isActive());
        EXPECT_TRUE(dialog->isShown());
        EXPECT_EQ(dialog->getAvailable(), c.balance);
        EXPECT_EQ(dialog->getPrice(), 40);
        EXPECT_EQ(dialog->getObject(1)->isVisible(), c.leftShown);
    }
}
