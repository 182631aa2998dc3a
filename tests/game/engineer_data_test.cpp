// Frostmarch's first mission with engineers placed by the test beside its
// roads, every wave played by the game's own play step: the engineers throw
// hedgehogs and wire ahead of the enemy, vehicles push hedgehogs until they
// break and crush wire, troopers are slowed by it, the damage comes back to
// the engineers as experience, and equal seeds play alike. Under the
// sanitizers it also shows that no construction outlives what it points to.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Random.h"
#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "crtrand.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/data_services.h"
#include "game/missionmanager.h"
#include "game/towers/engineer.h"
#include "game/towers/towerbase.h"
#include "game/constructions/construction.h"
#include "game/units/trooperbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "pfxparticles/PfxInterfaces.h"
#include "ui/explodingmanager.h"

namespace {

using Engine::cVector2;

constexpr std::uint32_t kWorld = 1;
constexpr int kMaxStepsPerWave = 60 * 200;

struct sRun {
    std::string trace;
    int thrown = 0;
    int thrownAhead = 0;
    int hedgehogsBroken = 0;
    int wireCrushed = 0;
    int troopersSlowed = 0;
    float experience = 0.0f;
};

std::string line(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

/** Whether a unit still behind the construction, on its path, is one the construction is meant for. */
bool landsAheadOfAUnit(const cEngineeringConstruction& construction, const cEnemyManager& enemies)
{
    for (const cEnemyBase* unit : enemies.getEnemies()) {
        cPath* path = unit->getPath();
        if (path == nullptr || unit->getKind() == 2)
            continue;
        const cVector2& at = construction.getPosition();
        const float place = static_cast<float>(path->findNearestPoint(at.x, at.y));
        cVector2 sample;
        if (!path->getPoint(static_cast<unsigned>(place), sample))
            continue;
        const float off = std::hypot(sample.x - at.x, sample.y - at.y);
        if (off < 2.0f && unit->getDistance() < place)
            return true;
    }
    return false;
}

class EngineersBattle : public ::testing::Test {
protected:
    /** The three engineers (hedgehog, wire, barbed hedgehog) beside each road, a quarter, half and three quarters along it. */
    static void placeEngineers(cWorld& world, cTowersManager& towers)
    {
        cNode* root = getTowersHierarchy(static_cast<int>(kWorld))->getTower(0);
        cNode* const nodes[] = {root, root->getChild(0), root->getChild(1)};
        for (cPath* path : world.getPaths()) {
            const unsigned count = path->getPointCount();
            for (unsigned k = 1; k <= 3 && count > 8; ++k) {
                cVector2 at, next;
                const unsigned i = count * k / 4;
                if (!path->getPoint(i, at) || !path->getPoint(i + 1, next))
                    continue;
                const cVector2 along = next - at;
                const float length = std::hypot(along.x, along.y);
                if (length <= 0.0f)
                    continue;
                const cVector2 place(at.x - along.y / length * 50.0f, at.y + along.x / length * 50.0f);
                cTowerBase* tower = towers.createTower(0, nodes[(k + path->getId()) % 3], static_cast<std::int32_t>(kWorld), &place, false);
                if (tower != nullptr)
                    towers.addTower(tower);
            }
        }
    }

    /**
     * New constructions are throws; the manager deletes a construction in the
     * step it is destroyed, so one gone since the last step broke (a hedgehog)
     * or was crushed (wire).
     */
    static void observe(const cConstructionsManager& constructions, const cEnemyManager& enemies, sRun& run,
                        std::map<const cEngineeringConstruction*, std::uint32_t>& standing)
    {
        std::map<const cEngineeringConstruction*, std::uint32_t> now;
        for (const auto& owned : constructions.getConstructions()) {
            const cEngineeringConstruction* construction = owned.get();
            now.emplace(construction, construction->getType());
            if (standing.count(construction) == 0) {
                ++run.thrown;
                if (landsAheadOfAUnit(*construction, enemies))
                    ++run.thrownAhead;
            }
        }
        for (const auto& [construction, type] : standing)
            if (now.count(construction) == 0)
                ++((type & kConstructionObstacle) != 0 ? run.hedgehogsBroken : run.wireCrushed);
        standing = std::move(now);
        for (const cEnemyBase* unit : enemies.getEnemies())
            if (const auto* trooper = dynamic_cast<const cTrooperBase*>(unit))
                if (trooper->getWireSlowTimeLeft() > 0.0f && trooper->getWireSlowFactor() < 1.0f)
                    ++run.troopersSlowed;
    }

    sRun play(std::uint32_t seed)
    {
        sRun run;
        const datatest::cDataServices services(m_data.base(), 1024, 768);
        const datatest::cDataGameState gameState;
        cGameState* const state = &gameState.state();
        cEnemyManager::forgetUnitsTable();
        loadTowersHierarchies();
        {
            datatest::sMission mission;
            EXPECT_TRUE(mission.load(kWorld, 0));
            cWorld& world = mission.world;
            cGame& game = mission.game;
            const auto& constructions = mission.constructions;
            const auto& enemies = mission.enemies;
            const auto& towers = mission.towers;
            game.setPaused(false);
            placeEngineers(world, *towers);
            EXPECT_GE(towers->getTowers().size(), 3u);
            for (const auto& tower : towers->getTowers())
                EXPECT_NE(dynamic_cast<const cEngineer*>(tower.get()), nullptr) << "every tower placed is an engineer";
            Engine::crtSrand(seed);
            PfxParticles::SeedParticleRandom(seed);
            const cMissionManager& missions = *world.getMissionManager();
            std::map<const cEngineeringConstruction*, std::uint32_t> standing;
            for (std::uint32_t wave = 0; wave < world.getWaveCount(); ++wave) {
                world.startWave(wave);
                for (int step = 0; step < kMaxStepsPerWave; ++step) {
                    // The base never falls: the engineers stop no unit by themselves.
                    state->m_lives = 999;
                    // The anti-tank lesson pauses the game for the player; the test plays on.
                    if (state->m_paused)
                        game.setPaused(false);
                    game.playStep(cGame::kPlayStep);
                    g_explodingManager->update(cGame::kPlayStep);
                    observe(*constructions, *enemies, run, standing);
                    // Enemies shoot engineers down too: the most the standing ones gathered at once.
                    float experience = 0.0f;
                    for (const auto& tower : towers->getTowers())
                        experience += tower->getExperience();
                    run.experience = std::max(run.experience, experience);
                    if (step % 120 == 119) {
                        run.trace += line("%.0f/%.0f: constructions %.0f", wave, step / 60,
                                          static_cast<double>(constructions->getConstructions().size()));
                        for (const auto& owned : constructions->getConstructions())
                            run.trace += line(" %.2f,%.2f", owned->getPosition().x, owned->getPosition().y);
                        for (const cEnemyBase* unit : enemies->getEnemies())
                            run.trace += line(" %.3f,%.3f/%.3f", unit->getPosition().x, unit->getPosition().y,
                                              unit->getHealth());
                        run.trace += "\n";
                    }
                    if (step > 60 && missions.isWaveAllSent() && enemies->getEnemyCount() == 0)
                        break;
                }
                EXPECT_TRUE(missions.isWaveAllSent() && enemies->getEnemyCount() == 0) << "wave " << wave << " ends";
            }
        }
        return run;
    }

    /** The data set, linked anew for each test. */
    const datatest::cLinkedDataHome m_data;
};

TEST_F(EngineersBattle, EngineersThrowAheadOfTheEnemyWhoBreaksPushesAndIsSlowedAndEqualSeedsPlayAlike)
{
    const sRun first = play(5151);
    EXPECT_GT(first.thrown, 6) << first.trace;
    EXPECT_GT(first.thrownAhead, 0) << "constructions land in front of the units they are meant for";
    EXPECT_GT(first.hedgehogsBroken, 0) << "vehicles push hedgehogs until they break\n" << first.trace;
    EXPECT_GT(first.wireCrushed, 0) << "vehicles crush wire";
    EXPECT_GT(first.troopersSlowed, 0) << "troopers on wire are slowed";
    EXPECT_GT(first.experience, 0.0f) << "what constructions deal is the engineers' experience";
    const sRun second = play(5151);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.thrown, second.thrown);
    EXPECT_EQ(first.hedgehogsBroken, second.hedgehogsBroken);
}

} // namespace
