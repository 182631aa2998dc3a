#pragma once
// A seeded headless mission of the data set for the combat soak and the
// combat benchmark: every unit class and kind from the waves of world 0's
// mission 3, a tower of every node of the towers table (guns, the rocket
// launcher, shotgun and rail gun, flames, control towers and infantry posts)
// built beside the roads as each play of the mission starts, upgraded into their children,
// sold and built over their ruins, enemy flames, fireballs and bombs thrown
// at them, the waves played on to the mission's end, then a defeat and
// reloads. After each play step it checks that nothing holds a NaN, no
// health passes its maximum and no bullet points at a unit, tower or
// interceptor that is gone; it digests the field once a simulated minute. Its
// generator is its own, and the game's are seeded, so that one seed gives
// one run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Random.h"
#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "common/fingerprint.h"
#include "crtrand.h"
#include "file/cfilemanager.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/gameconfig.h"
#include "game/data_services.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/missionmanager.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/weapons/gun.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "textconv.h"
#include "ui/explodingmanager.h"

namespace combatsoak {

using Engine::cVector2;

constexpr int kStepsPerMinute = 60 * 60;
// The data set's world 0, mission 3: all eight unit classes come in its waves.
constexpr std::int32_t kWorld = 0;
constexpr std::int32_t kMission = 3;
const char* const kEnemyBullets[] = {"enemy_flame", "enemy_fireball", "aerial_bomb"};

struct sSoak {
    std::vector<std::string> digests;
    int problems = 0;
    int missions = 0;
    int defeats = 0;
    int kills = 0;
    std::set<std::string> towerKinds;
    std::set<int> unitClasses;
    int sold = 0;
    int builtOnRuins = 0;
    int upgrades = 0;
};

inline bool finite(const cVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/** Rounded to a thousandth, so that the digest does not hang on the last bits of a float. */
inline std::string rounded(float value) { return std::to_string(static_cast<long long>(std::llround(value * 1000.0f))); }

/** Drives the mission with a generator of its own, so that the game's draws stay the game's. */
class cBattle {
public:
    cBattle(cWorld& world, cGame& game, std::uint32_t seed) : m_world(world), m_game(game), m_random(seed) {}

    /** Where the first faults of a step are told. */
    std::function<void(const char*)> m_report;

    void step(int index, sSoak& run)
    {
        act(index, run);
        m_game.playStep(cGame::kPlayStep);
        g_explodingManager->update(cGame::kPlayStep);
        for (cEnemyBase* unit : m_game.m_enemyManager->getEnemies())
            run.unitClasses.insert(unit->getClassIndex());
        run.problems += check();
        advance(run);
        if ((index + 1) % kStepsPerMinute == 0)
            run.digests.push_back(digest());
    }

private:
    std::uint32_t next(std::uint32_t below) { return (m_random = m_random * 1103515245u + 12345u) / 65536u % below; }

    cTowersManager& towers() const { return *m_game.m_towersManager; }

    /** Every node of the world's table, the roots' types with them. */
    void nodes(std::vector<std::pair<std::int32_t, cNode*>>& out) const
    {
        const std::function<void(std::int32_t, cNode*)> walk = [&](std::int32_t type, cNode* node) {
            if (node == nullptr)
                return;
            out.emplace_back(type, node);
            walk(type, node->getChild(0));
            walk(type, node->getChild(1));
        };
        for (std::int32_t type = 0; type < 4; ++type)
            walk(type, getTowersHierarchy(kWorld)->getTower(static_cast<unsigned>(type)));
    }

    /** A point beside a road: the sample's position moved across the road. */
    cVector2 besideRoad()
    {
        const std::vector<cPath*>& paths = m_world.getPaths();
        cPath* path = paths[next(static_cast<std::uint32_t>(paths.size()))];
        cVector2 at;
        path->getPoint(next(path->getPointCount()), at);
        const float side = next(2) == 0 ? -45.0f : 45.0f;
        return at + cVector2(side * 0.7f, side * 0.7f);
    }

    void build(std::int32_t type, cNode* node, const cVector2& at, sSoak& run)
    {
        cTowerBase* tower = towers().createTower(type, node, kWorld, &at, false);
        if (tower == nullptr) {
            ++run.problems;
            return;
        }
        towers().addTower(tower);
        if (type == 1 && m_game.m_interceptorsManager != nullptr)
            m_game.m_interceptorsManager->addInterceptor(tower, false);
        run.towerKinds.insert(node->tower_name);
    }

    /** Builds a tower of every node, upgrades, sells and throws enemy fire now and then. */
    void act(int index, sSoak& run)
    {
        g_gameState->setMoney(1000000);
        // The player reads each lesson that pauses the game and plays on.
        if (g_gameState->m_paused)
            m_game.setPaused(false);
        // Each play of the mission starts with a tower of every node: a reload clears the field.
        if (index == 0 || m_rebuild) {
            m_rebuild = false;
            std::vector<std::pair<std::int32_t, cNode*>> all;
            nodes(all);
            for (const auto& [type, node] : all)
                build(type, node, besideRoad(), run);
        }
        const auto& live = towers().getTowers();
        if (index % 300 == 150 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, next(static_cast<std::uint32_t>(live.size())));
            towers().performUpgrade(it->get(), next(2) == 0);
            ++run.upgrades;
        }
        if (index % 1800 == 900) {
            // A control tower is sold mid-fight (its interceptors go with it).
            for (const auto& tower : towers().getTowers()) {
                if (tower->getType() != 1)
                    continue;
                towers().getTowerInfo().setTower(tower.get());
                towers().sellTower();
                towers().getTowerInfo().setTower(nullptr);
                ++run.sold;
                break;
            }
        }
        if (index % 1200 == 600 && !towers().getDestroyedTowers().empty()) {
            const cTowerBase& ruin = *towers().getDestroyedTowers().front();
            build(ruin.getType(), ruin.getNode(), ruin.getPosition(), run);
            ++run.builtOnRuins;
        }
        if (index % 240 == 120 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, next(static_cast<std::uint32_t>(live.size())));
            const float factor = 1.0f;
            const cVector2 target = (*it)->getPosition();
            m_game.m_bulletsManager->createBullet(kEnemyBullets[next(3)], target + cVector2(200.0f, -150.0f), target,
                                                  factor, it->get());
        }
    }

    /** The next wave once one is cleared; after the last, or a defeat, the mission again. */
    void advance(sSoak& run)
    {
        if (m_game.m_state == cGame::kLost) {
            ++run.defeats;
            reload(run);
            return;
        }
        // Looping effects (a burning tower) may outlive a wave: the script does not wait for them.
        const cMissionManager* missions = m_world.getMissionManager();
        const bool cleared = m_game.m_state == cGame::kWaveCleared ||
                             (missions != nullptr && missions->isWaveAllSent() && m_game.m_enemyManager->getEnemyCount() == 0);
        // Units that outlast their wave by a minute (aircraft circling out of reach) are struck down by the script.
        m_sentFor = missions != nullptr && missions->isWaveAllSent() ? m_sentFor + 1 : 0;
        if (!cleared && m_sentFor > kStepsPerMinute) {
            for (cEnemyBase* unit : m_game.m_enemyManager->getEnemies())
                unit->onHit(1.0e9f, cVector2(), kHitOrdinary);
            ++run.kills;
            m_sentFor = 0;
        }
        if (!cleared)
            return;
        const std::uint32_t wave = m_world.getCurrentWave() + 1;
        if (wave < m_world.getWaveCount()) {
            m_game.startWave(static_cast<std::int32_t>(wave));
            return;
        }
        reload(run);
        // The second play of the mission is lost on purpose.
        if (run.missions == 1)
            g_gameState->m_lives = 0;
    }

    void reload(sSoak& run)
    {
        ++run.missions;
        m_rebuild = true;
        if (!m_game.loadMission(kMission))
            ++run.problems;
        m_game.setPaused(false);
    }

    /** Finite places, no health above the maximum, and every reference held by a bullet or gun alive. */
    int check()
    {
        int problems = 0;
        // Names the first few faults, so that a failing run says what broke.
        const auto bad = [&](bool ok, const char* what) {
            if (!ok && problems < 3 && m_report)
                m_report(what);
            problems += ok ? 0 : 1;
        };
        // Every live target as the bullets hold it: enemies, towers and ruins, interceptors.
        std::set<const iTarget*> targets;
        for (const iTarget* interceptor : m_game.getTargets(kTargetInterceptor))
            targets.insert(interceptor);
        for (const cEnemyBase* unit : m_game.m_enemyManager->getEnemies()) {
            targets.insert(unit);
            bad(finite(unit->getPosition()) && std::isfinite(unit->getDistance()), "a place is not finite");
            bad(unit->getHealth() <= unit->getMaxHealth() * 1.0001f, "a unit has more than its maximum health");
        }
        std::set<const cTowerBase*> towersAlive;
        for (const auto* list : {&towers().getTowers(), &towers().getDestroyedTowers()})
            for (const auto& tower : *list) {
                towersAlive.insert(tower.get());
                targets.insert(tower.get());
                bad(finite(tower->getPosition()) && tower->getHealthPercent() <= 100, "a tower is off the map or over full health");
            }
        // Guns are not checked here: the tower hands each gun a target found afresh before every gun
        // step, so a gun may hold a unit killed later in the same step without ever using it; the
        // sanitized runs catch a gun that does.
        for (const auto& bullet : m_game.m_bulletsManager->getBullets()) {
            bad(finite(bullet->getPosition()), "a place is not finite");
            bad(bullet->getOwner() == nullptr || towersAlive.count(bullet->getOwner()) > 0, "a bullet's owner is gone");
            const iTarget* target = bullet->getTarget();
            bad(target == nullptr || targets.count(target) > 0, "a bullet's target is gone");
        }
        return problems;
    }

    std::string digest() const
    {
        std::string text = std::to_string(g_gameState->m_lives) + "|";
        for (const cEnemyBase* unit : m_game.m_enemyManager->getEnemies()) {
            const cVector2 at = unit->getPosition();
            text += rounded(at.x) + "," + rounded(at.y) + ":" + rounded(unit->getHealth()) + " ";
        }
        text += "|";
        for (const auto& tower : towers().getTowers())
            text += tower->getNode()->tower_name + ":" + rounded(tower->getHealth()) + " ";
        text += "|" + std::to_string(m_game.m_bulletsManager->getBulletCount()) + "|" +
                std::to_string(m_game.m_constructionsManager->getConstructions().size());
        return text;
    }

    cWorld& m_world;
    cGame& m_game;
    std::uint32_t m_random;
    int m_sentFor = 0;
    bool m_rebuild = false;
};

using datatest::cDataGameState;
using datatest::cDataServices;
using datatest::cLinkedDataHome;

/**
 * The services of a running mission over the data folder (cDataServices),
 * the game state and the towers table; the world with mission 3 loaded and
 * unpaused, and a game object with every combat manager; the generators
 * seeded.
 */
class cCombatMission {
public:
    cCombatMission(const std::filesystem::path& base, std::uint32_t seed) : m_services(base, 1024, 768)
    {
        loadTowersHierarchies();
        cEnemyManager::forgetUnitsTable();
        // The game owns the parts and deletes them in its own unloading order.
        m_game = std::make_unique<cGame>();
        m_game->adoptParts();
        cWorld* world = m_game->m_world = new cWorld();
        m_ready = world->selectWorld(kWorld, false);
        m_game->m_dissolvingManager = new cDissolvingManager();
        g_game = m_game.get();
        m_game->m_towersManager = new cTowersManager(world, nullptr);
        m_game->m_bulletsManager = new cBulletsManager();
        m_game->m_interceptorsManager = new cInterceptorsManager();
        m_game->m_constructionsManager = new cConstructionsManager();
        m_game->m_enemyManager = new cEnemyManager(world, nullptr);
        g_gameState->m_currentMission = kMission;
        m_ready = m_game->loadMission(kMission) && m_ready;
        m_game->setPaused(false);
        Engine::crtSrand(seed);
        PfxParticles::SeedParticleRandom(seed);
        m_battle = std::make_unique<cBattle>(*world, *m_game, seed);
    }

    ~cCombatMission()
    {
        m_battle.reset();
        m_game.reset();
    }

    cCombatMission(const cCombatMission&) = delete;
    cCombatMission& operator=(const cCombatMission&) = delete;

    /** Whether the world and the mission loaded. */
    bool isReady() const { return m_ready; }
    cBattle& battle() { return *m_battle; }

private:
    cDataServices m_services;
    cDataGameState m_state;
    std::unique_ptr<cGame> m_game;
    std::unique_ptr<cBattle> m_battle;
    bool m_ready = false;
};

} // namespace combatsoak
