// Waves on fixed play steps: when entries spawn, when a wave has sent
// everything, blocked vehicles, boss notices, refused spawns, the dropped
// waves, the difficulty, tints, the markers' groups and the freeze.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mission_fixture.h"
#include "game/units/path.h"

namespace {

using namespace missiontest;

// Adds a stepping helper to the MissionFiles fixture, whose startMission, entry, enemyCount and
// traced helpers the tests below rely on.
class Waves : public MissionFiles {
protected:
    // Result of play: the 1-based steps on which the enemy count grew, and the first step whose
    // update reported the wave fully sent; 0 there means no step did.
    struct sRun {
        std::vector<int> spawnSteps;
        int allSentStep = 0;
    };

    /** Starts wave 0 and plays the steps, noting the steps that spawned and the first that reported everything sent. */
    sRun play(cWorld& world, float dt, int steps)
    {
        sRun run;
        // Always wave 0, and starting it sets the entries back to their beginning, as the boss
        // test's second run shows, so a run never continues an earlier one.
        world.startWave(0);
        for (int step = 1; step <= steps; ++step) {
            // Spawns are seen only as a rise in the enemy count, so a refused spawn leaves no
            // trace here, and a step that adds two units is still noted once.
            const size_t before = enemyCount();
            const bool allSent = world.update(dt);
            if (enemyCount() > before)
                run.spawnSteps.push_back(step);
            // Only the first reporting step is kept, whatever later steps return.
            if (allSent && run.allSentStep == 0)
                run.allSentStep = step;
        }
        return run;
    }
};

// Traced with dt 0.25 in the first case: the clock reads 0.25, 0.5, 0.75 and 1.0 on steps 1 to 4,
// so units due at 0, 0.5 and 1.0 spawn on steps 1, 2 and 4, and the wave reports on step 5, the
// step after its last spawn.
TEST_F(Waves, EntriesSpawnOnePerStepAndTheWaveReportsAfterTheLast)
{
    // Each case runs a fresh one-wave mission; allSentStep is the step expected to first report
    // the wave sent, even when nothing spawns.
    struct Case {
        const char* what;
        std::string entries;
        float dt;
        std::vector<int> spawnSteps;
        int allSentStep;
        bool frozen;
    } const cases[] = {
        {"three units due from the start", R"(<e enemy_id="trooper" path_id="1" count="3" delta_time="0.5"/>)", 0.25f, {1, 2, 4}, 5, false},
        {"a zero delta spawns per step", R"(<e enemy_id="trooper" path_id="1" count="5"/>)", 0.25f, {1, 2, 3, 4, 5}, 6, false},
        {"a backlog is paid one per step", R"(<e enemy_id="trooper" path_id="1" count="3" delta_time="0.1"/>)", 1.0f, {1, 2, 3}, 4, false},
        {"a later start", R"(<e enemy_id="trooper" path_id="1" count="1" start_time="1"/>)", 0.25f, {4}, 5, false},
        {"count 0 holds nothing", R"(<e enemy_id="tank" path_id="1" count="0"/>)", 0.25f, {}, 1, false},
        {"a negative count is 0", R"(<e enemy_id="trooper" path_id="1" count="-3"/>)", 0.25f, {}, 1, false},
        {"a refused spawn still counts", R"(<e enemy_id="odd" path_id="1" count="2"/>)", 0.25f, {}, 3, false},
        {"frozen, the due time stretches", R"(<e enemy_id="trooper" path_id="1" count="1" start_time="3"/>)", 0.5f, {12}, 13, true},
        {"not frozen", R"(<e enemy_id="trooper" path_id="1" count="1" start_time="3"/>)", 0.5f, {6}, 7, false},
    };
    // A backlog leaves one unit per step: with dt 1 and delta 0.1 three are overdue after step 1,
    // yet they go on steps 1, 2 and 3. The refused 'odd' entry still spends a step per unit, steps
    // 1 and 2, before the report on step 3, while a count of 0 or below reports on step 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cWorld& world = startMission(level(wave(c.entries)));
        ASSERT_EQ(world.getWaveCount(), 1u);
        // With freeze mode on the play clock moves dt times the factor: 0.5 s steps move it by
        // 0.25, so start_time 3 is reached on step 12 instead of step 6.
        m_enemies->setFreezeMode(c.frozen);
        // A factor with an exact binary fraction keeps the clock's sums exact.
        m_game->m_freezeClockFactor = 0.5f;
        // 16 steps reach past the latest expected step, 13.
        const sRun run = play(world, c.dt, 16);
        EXPECT_EQ(run.spawnSteps, c.spawnSteps);
        EXPECT_EQ(run.allSentStep, c.allSentStep);
    }
    // A newly built game starts with a factor of 0.3, so the 0.5 set in the loop reached only the
    // fixture's game.
    EXPECT_EQ(cGame().m_freezeClockFactor, 0.3f);
}

TEST_F(Waves, AnEntryOfCountZeroStillNamesItsKindAndPath)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="trooper" path_id="1" count="1"/><e enemy_id="tank" path_id="2" count="0" start_time="4"/>
        <e enemy_id="odd" path_id="1" count="1"/>)")));
    world.startWave(0);
    // Flags are per kind: the trooper sets 0 and the count-0 tank sets 1, while the 'odd' entry
    // sets none of 0 to 3.
    EXPECT_TRUE(world.isKindInCurrentWave(0));
    EXPECT_TRUE(world.isKindInCurrentWave(1)) << "count 0 sets its kind";
    EXPECT_FALSE(world.isKindInCurrentWave(2));
    EXPECT_FALSE(world.isKindInCurrentWave(3));
    EXPECT_FALSE(world.isKindInCurrentWave(7)) << "a kind outside 0 to 3 sets no flag";
    // Groups are keyed by path id; the tank's zero-count entry still appears on path 2 with its
    // start time and kind.
    tWavePathGroups groups;
    world.collectWavePathGroups(groups);
    ASSERT_EQ(groups[2].size(), 1u) << "count 0 is listed";
    EXPECT_EQ(groups[2][0].m_startTime, 4.0f);
    EXPECT_EQ(groups[2][0].m_unitKind, 1);
}

// Retry trace with 0.5 s steps: at 0.5 the tank due at 0 is blocked and its next time becomes 1.0;
// at 1.0 it is blocked again, next 2.0; at 1.5 it is not yet due. Once the near obstacle goes, it
// spawns at 2.0 and the next time becomes 3.0.
TEST_F(Waves, AVehicleBlockedAtThePathStartRetriesEachDelta)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="tank" path_id="1" count="2" delta_time="1"/>
        <e enemy_id="trooper" path_id="1" count="1"/>)")));
    Engine::cVector2 start;
    ASSERT_TRUE(world.findPath(1)->getPoint(0, start));
    // Two obstacles of radius 10, one 50 to the right of the path's first point and one 56 below
    // it; only the nearer one holds the tank.
    cObstacle near(Engine::cVector2(start.x + 50.0f, start.y), 10.0f);
    cObstacle far(Engine::cVector2(start.x, start.y + 56.0f), 10.0f);
    // Both are registered by address and removed again before the test ends, while these locals
    // still exist.
    m_constructions->addCollider(&far);
    m_constructions->addCollider(&near);
    world.startWave(0);
    const float expected[] = {1.0f, 2.0f, 2.0f};
    for (float next : expected) {
        world.update(0.5f);
        EXPECT_EQ(entry(0, 0).m_nextSpawnTime, next);
        EXPECT_EQ(entry(0, 0).m_remainingCount, 2);
    }
    EXPECT_EQ(enemyCount(), 1u) << "the trooper is not held";
    m_constructions->removeCollider(&near);
    world.update(0.5f);
    EXPECT_EQ(entry(0, 0).m_remainingCount, 1) << "the object 56 away (radius 10) does not block";
    EXPECT_EQ(entry(0, 0).m_nextSpawnTime, 3.0f);
    EXPECT_EQ(enemyCount(), 2u);
    m_constructions->removeCollider(&far);
}

TEST_F(Waves, OnlyBossOneNotifiesAndOnlyOncePerLevel)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="trooper" path_id="1" count="2" boss="1"/>
        <e enemy_id="trooper" path_id="1" count="1" boss="2"/><e enemy_id="trooper" path_id="1" count="1"/>)")));
    // Each attempt to play the boss sound logs this warning, so the number of traced lines counts
    // the notices.
    const std::string notice = "(WW) Sound name 'wave_boss_notification' not found.";
    world.startWave(0);
    // Step one spawns one unit from each entry in document order, step two the boss-1 entry's
    // second unit, which gives the flag order checked below; boss-2 units are bosses too but bring
    // no notice.
    world.update(0.1f);
    EXPECT_EQ(traced(notice), 1) << "boss 1 at its first spawn, boss 2 never";
    world.update(0.1f);
    EXPECT_EQ(traced(notice), 1);
    std::vector<bool> bosses;
    for (const cEnemyBase* enemy : m_enemies->getEnemies())
        bosses.push_back(enemy->isBoss());
    EXPECT_EQ(bosses, (std::vector<bool>{true, true, false, true}));
    // Restarting wave 0 spawns three more on the next step, 4 + 3 = 7, while the once-per-level
    // notice stays at one.
    world.startWave(0);
    world.update(0.1f);
    EXPECT_EQ(enemyCount(), 7u) << "the wave runs again";
    EXPECT_EQ(traced(notice), 1) << "a reset does not bring the notice back";
}

TEST_F(Waves, AFinishedEntryIsReportedToTheMarkersWithOrderAndModifiersOnItsUnits)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="tank" path_id="2" count="2" start_time="1.5" order="7"
        factor_health="1.5" factor_hit_power="2" factor_money="3" factor_perk="4"/>)")),
                                 1);
    // Difficulty 1, the second startMission argument, scales the entry's factors at load: health
    // 1.5 becomes 3 and hit power 2 becomes 3.
    const cEnemyModifiers& factors = entry(0, 0).m_modifiers;
    EXPECT_FLOAT_EQ(factors.m_health, 3.0f) << "hard doubles the health";
    EXPECT_FLOAT_EQ(factors.m_hitPower, 3.0f);
    EXPECT_FLOAT_EQ(factors.m_speedAttack, 1.25f);
    EXPECT_FLOAT_EQ(factors.m_speedMove, 0.5f);
    EXPECT_FLOAT_EQ(factors.m_money, 3.0f) << "money and perk are not scaled";
    EXPECT_FLOAT_EQ(factors.m_perk, 4.0f);
    world.startWave(0);
    // The first tank holds the path's start for the second until it has driven off.
    for (int i = 0; i < 4; ++i) {
        world.update(1.0f);
        m_enemies->update(1.0f);
    }
    ASSERT_EQ(enemyCount(), 2u);
    // Both spawned tanks carry the entry's order 7, its scaled health and path 2.
    for (const cEnemyBase* enemy : m_enemies->getEnemies()) {
        EXPECT_EQ(enemy->m_order, 7);
        EXPECT_FLOAT_EQ(enemy->getModifiers().m_health, 3.0f);
        EXPECT_EQ(enemy->getPath(), world.findPath(2));
    }
    ASSERT_EQ(m_markers->getPendingReports().size(), 1u) << "one report, after the last spawn";
    EXPECT_EQ(m_markers->getPendingReports()[0].m_pathId, 2);
    EXPECT_EQ(m_markers->getPendingReports()[0].m_unitId, 2);
    EXPECT_EQ(m_markers->getPendingReports()[0].m_startTime, 1.5f);

    startMission(level(wave(R"(<e enemy_id="tank" path_id="2" factor_health="1.5"/>)")), 0);
    EXPECT_FLOAT_EQ(entry(0, 0).m_modifiers.m_health, 1.5f) << "easy leaves it";
}

TEST_F(Waves, WavesOfUnknownUnitsAreDroppedAndTheNextTakesTheirNumber)
{
    // Four waves in the file: 'ghost' is unknown and 'Trooper' with a capital T is not matched
    // either, so the second wave keeps no entries and is dropped like the empty wave; the plane's
    // wave loses its ghost and becomes wave 1.
    cWorld& world = startMission(level(wave(R"(<e enemy_id="trooper" path_id="1"/>)") + wave(R"(<e enemy_id="ghost"/><e enemy_id="Trooper"/>)")
                                       + "<wave/>" + wave(R"(<e enemy_id="plane" path_id="1"/><e enemy_id="ghost"/>)")));
    ASSERT_EQ(world.getWaveCount(), 2u);
    EXPECT_EQ(missions().getWaves()[1]->getEntries().size(), 1u) << "the unknown entry is dropped";
    world.startWave(0);
    EXPECT_TRUE(world.isKindInNextWave(2)) << "the plane's wave is wave 1";
    // Wave numbers wrap: 5 modulo the 2 waves selects wave 1, and the plane is then not in the
    // wave after it.
    world.startWave(5);
    EXPECT_EQ(world.getCurrentWave(), 1u) << "5 modulo 2";
    EXPECT_FALSE(world.isKindInNextWave(2));
}

// An empty colour gives opaque white, six hex digits get an FF alpha byte, eight are taken whole,
// and seven are read as the number 0x1234567, so the top byte is 01 with no alpha added.
TEST_F(Waves, TintsWithAndWithoutAnAlphaByte)
{
    struct Case {
        const char* color;
        std::uint32_t packed;
    } const cases[] = {{"", 0xFFFFFFFFu}, {"FF0000", 0xFFFF0000u}, {"80112233", 0x80112233u}, {"1234567", 0x01234567u}};
    std::string entries;
    for (const Case& c : cases)
        entries += R"(<e enemy_id="trooper" path_id="1" count="1" color=")" + std::string(c.color) + "\"/>";
    cWorld& world = startMission(level(wave(entries)));
    world.startWave(0);
    // All four entries are due at 0 and each sends one unit on the first step, so the enemies
    // appear in entry order and line up with the cases.
    world.update(0.1f);
    ASSERT_EQ(enemyCount(), 4u);
    size_t i = 0;
    for (const cEnemyBase* enemy : m_enemies->getEnemies()) {
        EXPECT_EQ(entry(0, i).m_color, cases[i].packed) << cases[i].color;
        EXPECT_EQ(enemy->getColor(), cases[i].packed) << cases[i].color;
        ++i;
    }
}

TEST_F(Waves, GroupsListSameTimeEntriesByHealthAndKeepOtherPaths)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="trooper" path_id="1" start_time="2" factor_health="9"/>
        <e enemy_id="tank" path_id="1" start_time="1"/><e enemy_id="bike" path_id="2"/>
        <e enemy_id="plane" path_id="1" start_time="1" factor_health="3"/><e enemy_id="trooper" path_id="1" start_time="1"/>)")));
    world.startWave(0);
    tWavePathGroups groups;
    // Stale items: path 1's is replaced by the wave's list, while path 9's is left alone since the
    // wave has no entry there.
    groups[1] = {{99.0f, 1.0f, 0}};
    groups[9] = {{5.0f, 1.0f, 0}};
    world.collectWavePathGroups(groups);
    // Expected path 1 order: the three entries starting at 1 come first, highest health factor
    // first (the plane at 3), then the tank before the trooper at equal health; the trooper at 2
    // comes last despite health 9.
    struct Item {
        float time, health;
        std::int32_t kind;
    } const onOne[] = {{1, 3, 2}, {1, 1, 1}, {1, 1, 0}, {2, 9, 0}};
    ASSERT_EQ(groups[1].size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(groups[1][i].m_startTime, onOne[i].time) << i;
        EXPECT_EQ(groups[1][i].m_healthFactor, onOne[i].health) << i;
        EXPECT_EQ(groups[1][i].m_unitKind, onOne[i].kind) << i;
    }
    ASSERT_EQ(groups[2].size(), 1u);
    // The bike alone uses path 2, as kind 3.
    EXPECT_EQ(groups[2][0].m_unitKind, 3);
    ASSERT_EQ(groups[9].size(), 1u) << "a path the wave does not use keeps its list";
    EXPECT_EQ(groups[9][0].m_startTime, 5.0f);
}

TEST_F(Waves, WithoutARunningMissionAWaveSendsNothing)
{
    cWorld& world = startMission(level(wave(R"(<e enemy_id="trooper" path_id="1" count="1"/>)")));
    world.startWave(0);
    // Without the enemy manager, and then without the game itself, update reports false and spends
    // nothing: the entry keeps its one unit.
    m_game->m_enemyManager = nullptr;
    EXPECT_FALSE(world.update(1.0f));
    g_game = nullptr;
    EXPECT_FALSE(world.update(1.0f));
    EXPECT_EQ(entry(0, 0).m_remainingCount, 1);
    EXPECT_EQ(enemyCount(), 0u);
}

} // namespace
