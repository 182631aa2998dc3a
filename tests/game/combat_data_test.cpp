// The data set's missions with towers placed by the test beside their roads,
// effects and sounds on, a wave played by the game's own play step: the
// towers fire, units fall and pay, armed units stop and fire back at the
// towers, aircraft fly their roads and are shot down, and two runs with equal
// seeds give equal traces. Under the sanitizers it also shows that no bullet
// keeps a freed unit or tower.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Random.h"
#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "crtrand.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/data_services.h"
#include "game/missionmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/aircraftbase.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "pfxparticles/PfxInterfaces.h"
#include "ui/explodingmanager.h"

namespace {

using Engine::cVector2;

constexpr int kMaxSteps = 60 * 240;
// Tower types placed along each road, by the road's thirds.
constexpr std::int32_t kTypes[] = {0, 2, 3};

struct sRun {
    std::string trace;
    int shots = 0;
    int killed = 0;
    int money = 0;
    int startMoney = 0;
    /** Steps in which an armed unit stood held by its cannon. */
    int heldSteps = 0;
    /** Towers below full health or destroyed at the end. */
    int towersHit = 0;
    /** Aircraft seen, and those seen starting to fall (counted as they come: addresses are reused). */
    int aircraft = 0;
    int fallen = 0;
    std::set<const void*> flying, falling;
    bool nanPosition = false;
    /** A rifleman was seen: in a wave of aircraft and trucks, one a truck released. */
    bool troops = false;
    /** The most interceptors up at once, and the steps in which one of them dogfought. */
    std::size_t interceptors = 0;
    int dogfightSteps = 0;
};

/** Which wave of which mission of world 0, and the towers beside the roads. */
struct sScenario {
    std::uint32_t mission = 0;
    std::int32_t wave = 0;
    /** Guns that reach aircraft (the machine-gun nest's twin branch) in place of the mixed types. */
    bool airGuns = false;
    /** Control towers at their top sub-level, with their squadrons, in place of any gun. */
    bool controlTowers = false;
};

std::string line(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

class DataBattle : public ::testing::Test {
protected:
    /** Towers beside each road, a third and two thirds along it (every sixth for air guns), off to one side. */
    static void placeTowers(cWorld& world, cTowersManager& towers, bool airGuns, bool controlTowers = false)
    {
        const unsigned parts = airGuns ? 6 : 3;
        for (cPath* path : world.getPaths()) {
            const unsigned count = path->getPointCount();
            for (unsigned k = 1; k < parts && count > 4; ++k) {
                cVector2 at, next;
                const unsigned i = count * k / parts;
                if (!path->getPoint(i, at) || !path->getPoint(i + 1, next))
                    continue;
                const cVector2 along = next - at;
                const float length = std::sqrt(along.x * along.x + along.y * along.y);
                if (length <= 0.0f)
                    continue;
                const cVector2 place(at.x - along.y / length * 55.0f, at.y + along.x / length * 55.0f);
                const std::int32_t type = controlTowers ? 1 : airGuns ? 0 : kTypes[(i + k) % 3];
                cNode* node = getTowersHierarchy(0)->getTower(static_cast<unsigned>(type));
                if (airGuns)
                    node = node->getChild(0);
                cTowerBase* tower = towers.createTower(type, node, 0, &place, false);
                if (tower != nullptr)
                    towers.addTower(tower);
                if (tower != nullptr && controlTowers)
                    tower->setLevel(2); // its interceptors come with the level
            }
        }
    }

    static void observe(const cEnemyManager& enemies, sRun& run)
    {
        std::set<const void*> flying, falling;
        for (const cEnemyBase* unit : enemies.getEnemies()) {
            const cVector2 at = unit->getPosition();
            run.nanPosition = run.nanPosition || !std::isfinite(at.x) || !std::isfinite(at.y);
            run.troops = run.troops || unit->getClassIndex() == 0;
            if (!unit->getCannons().empty() && !unit->isMoving())
                ++run.heldSteps;
            if (const auto* plane = dynamic_cast<const cAircraftBase*>(unit)) {
                const bool isFalling = plane->getState() == cAircraftBase::kStateFall;
                flying.insert(plane);
                run.aircraft += run.flying.count(plane) == 0 ? 1 : 0;
                if (isFalling) {
                    falling.insert(plane);
                    run.fallen += run.falling.count(plane) == 0 ? 1 : 0;
                }
            }
        }
        run.flying = std::move(flying);
        run.falling = std::move(falling);
    }

    sRun play(std::uint32_t seed, const sScenario& scenario = {})
    {
        sRun run;
        const datatest::cDataServices services(m_data.base(), 1024, 768);
        const datatest::cDataGameState gameState;
        cGameState* const state = &gameState.state();
        cEnemyManager::forgetUnitsTable();
        loadTowersHierarchies();
        {
            datatest::sMission mission;
            EXPECT_TRUE(mission.load(0, scenario.mission));
            cWorld& world = mission.world;
            cGame& game = mission.game;
            const auto& enemies = mission.enemies;
            const auto& bullets = mission.bullets;
            const auto& interceptors = mission.interceptors;
            const auto& towers = mission.towers;
            // A mission loads paused.
            game.setPaused(false);
            placeTowers(world, *towers, scenario.airGuns, scenario.controlTowers);
            EXPECT_GE(towers->getTowers().size(), 2u);
            state->m_lives = 20;
            state->setMoney(0);
            run.startMoney = state->getMoney();
            Engine::crtSrand(seed);
            PfxParticles::SeedParticleRandom(seed);
            world.startWave(scenario.wave);
            const cMissionManager& missions = *world.getMissionManager();
            std::size_t lastBullets = 0;
            for (int step = 0; step < kMaxSteps; ++step) {
                game.playStep(cGame::kPlayStep);
                g_explodingManager->update(cGame::kPlayStep);
                if (bullets->getBullets().size() > lastBullets)
                    run.shots += static_cast<int>(bullets->getBullets().size() - lastBullets);
                lastBullets = bullets->getBullets().size();
                observe(*enemies, run);
                run.interceptors = std::max(run.interceptors, interceptors->getCount());
                for (const cInterceptor* plane : interceptors->getAll())
                    run.dogfightSteps += plane->getState() == cInterceptor::kStateAttack ? 1 : 0;
                if (step % 60 == 59) {
                    run.trace += line("%.0f: money %.0f lives %.0f killed %.0f", step / 60, state->getMoney(),
                                      state->m_lives, state->m_enemiesKilled);
                    for (const cEnemyBase* unit : enemies->getEnemies())
                        run.trace += line(" %.3f,%.3f/%.3f", unit->getPosition().x, unit->getPosition().y, unit->getHealth());
                    run.trace += line(" bullets %.0f\n", static_cast<double>(bullets->getBullets().size()));
                }
                if (step > 60 && missions.isWaveAllSent() && enemies->getEnemyCount() == 0)
                    break;
            }
            EXPECT_TRUE(missions.isWaveAllSent() && enemies->getEnemyCount() == 0) << "the first wave ends";
            run.killed = state->m_enemiesKilled;
            run.towersHit = static_cast<int>(towers->getDestroyedTowers().size());
            for (const auto& tower : towers->getTowers())
                run.towersHit += tower->getHealthPercent() < 100 ? 1 : 0;
            run.money = state->getMoney();
        }
        return run;
    }

    /** The data set, linked anew for each test. */
    const datatest::cLinkedDataHome m_data;
};

TEST_F(DataBattle, TheFirstMissionsTowersKillAndPayAndEqualSeedsPlayAlike)
{
    const sRun first = play(4242);
    EXPECT_GT(first.shots, 10);
    EXPECT_GT(first.killed, 0) << first.trace;
    EXPECT_GT(first.money, first.startMoney) << "kills pay";
    const sRun second = play(4242);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.shots, second.shots);
    // Its riflemen carry rifles: they stop for their towers and hit them.
    EXPECT_GT(first.heldSteps, 0);
    EXPECT_GT(first.towersHit, 0) << first.trace;
}

// The searches near a point (the guns' targets, the rounds' areas, the
// interceptors' prey) may walk the units of a grid or every unit: the battle
// is the same either way, shot for shot.
TEST_F(DataBattle, SearchesOverTheGridFindWhatWalksFind)
{
    for (const sScenario& scenario : {sScenario{}, sScenario{2, 2, false, true}}) {
        cEnemyManager::setSearchGridFrom(1);
        const sRun grid = play(4242, scenario);
        cEnemyManager::setSearchGridFrom(SIZE_MAX);
        const sRun walk = play(4242, scenario);
        cEnemyManager::setSearchGridFrom(32);
        EXPECT_EQ(grid.trace, walk.trace);
        EXPECT_EQ(grid.shots, walk.shots);
        EXPECT_EQ(grid.killed, walk.killed);
        EXPECT_EQ(grid.dogfightSteps, walk.dogfightSteps);
    }
}

// The third mission's fighters over the third road, with supply trucks on the
// first: the machine-gun nests shoot the fighters down, they fall and crash;
// the trucks' soldiers come out of the wrecks;
// the wave ends, no position is ever NaN, and equal seeds fly alike.
TEST_F(DataBattle, FightersFlyTheirRoadFallAndCrashAndEqualSeedsFlyAlike)
{
    const sScenario air{2, 2, true, false};
    const sRun first = play(77, air);
    EXPECT_EQ(first.aircraft, 3) << first.trace;
    EXPECT_GT(first.fallen, 0) << "shot down: " << first.trace;
    EXPECT_FALSE(first.nanPosition);
    EXPECT_TRUE(first.troops) << "the trucks' soldiers come out";
    const sRun second = play(77, air);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.fallen, second.fallen);
    EXPECT_EQ(first.killed, second.killed);
}

} // namespace

namespace {

TEST_F(DataBattle, ControlTowersSendTheirSquadronsAgainstTheFighters)
{
    const sScenario air{2, 2, false, true};
    const sRun first = play(77, air);
    EXPECT_GE(first.interceptors, 4u) << "the towers keep their planes";
    EXPECT_GT(first.dogfightSteps, 0) << first.trace;
    EXPECT_GT(first.fallen, 0) << "the interceptors shoot aircraft down: " << first.trace;
    EXPECT_FALSE(first.nanPosition);
    const sRun second = play(77, air);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.dogfightSteps, second.dogfightSteps);
}

} // namespace
