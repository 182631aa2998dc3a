// A seeded soak on the data set's own levels: vehicles, troopers, hedgehogs
// and wire come and go on every road (units killed in the middle of their
// groups, hedgehogs broken, the mission restarted while a hedgehog is being
// pushed), and after every play step the registry is exactly the union of
// the push groups, each object in one group, and nothing holds a NaN. Two
// runs with the same seed go step for step alike. Under the sanitizers it
// also shows that nothing keeps a freed path, unit or construction.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "app/gamestate.h"
#include "common/fingerprint.h"
#include "crtrand.h"
#include "file/cfilemanager.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/data_services.h"
#include "game/missionmanager.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/units/tankbase.h"
#include "game/units/trooperbase.h"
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
#include "xmldocument.h"

namespace {

using Engine::cVector2;

// The data set has no construction descriptions of its own yet: the soak brings two.
const char* const kHedgehog = R"(<c hp="300" resistance="1,1,1" living_distance="60" living_time="4"><sprite rect="0,0,24,24" hotspot="12,12"/></c>)";
const char* const kWire = R"(<c damage_sec="8" slow_coof="0.5" slow_time="1" damage="0.2"><sprite rect="0,0,40,20" hotspot="20,10"/></c>)";

constexpr int kSteps = 60 * 50;
constexpr int kRestartAfter = 60 * 20;

struct sSoak {
    std::vector<std::string> digests;
    int restarts = 0;
    int maxPushed = 0;
    int problems = 0;
};

bool finite(const cVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/** One mission's battlefield, driven by the seeded generator of the test's own. */
class cBattle {
public:
    cBattle(cWorld& world, cGame& game, std::int32_t mission, std::uint32_t seed)
        : m_world(world), m_game(game), m_mission(mission), m_random(seed)
    {
        m_hedgehogXml = std::make_unique<Engine::cXML>(kHedgehog, std::char_traits<char>::length(kHedgehog));
        m_wireXml = std::make_unique<Engine::cXML>(kWire, std::char_traits<char>::length(kWire));
    }

    void step(int index, sSoak& run)
    {
        act(index);
        m_game.playStep(cGame::kPlayStep);
        run.maxPushed = std::max(run.maxPushed, static_cast<int>(m_game.m_constructionsManager->getPushedCount()));
        if (index >= kRestartAfter && run.restarts == 0 && m_game.m_constructionsManager->getPushedCount() > 0) {
            ASSERT_TRUE(m_game.loadMission(m_mission));
            m_game.setPaused(false);
            ++run.restarts;
        }
        run.problems += check();
        run.digests.push_back(digest());
    }

private:
    std::uint32_t next(std::uint32_t below) { return (m_random = m_random * 1103515245u + 12345u) / 65536u % below; }

    cPath* randomPath()
    {
        const std::vector<cPath*>& paths = m_world.getPaths();
        return paths.empty() ? nullptr : paths[next(static_cast<std::uint32_t>(paths.size()))];
    }

    /** Spawns, builds, kills and breaks now and then. */
    void act(int index)
    {
        cEnemyManager& enemies = *m_game.m_enemyManager;
        cConstructionsManager& constructions = *m_game.m_constructionsManager;
        if (index % 20 == 0) {
            cPath* path = randomPath();
            const auto unit = static_cast<std::int32_t>(next(6));
            cVector2 start;
            const bool vehicle = cEnemyManager::getUnitKind(unit) == 1 || cEnemyManager::getUnitKind(unit) == 3;
            if (path != nullptr && path->getPoint(0, start)
                && !(vehicle && !constructions.findObjectsNear(start.x, start.y, 45.0f, nullptr, true).empty()))
                enemies.spawnEnemy(unit, 0xFFFFFFFFu, path->getId(), 0.0f);
        }
        if (index % 45 == 7) {
            cPath* path = randomPath();
            cVector2 at;
            if (path != nullptr && path->getPoint(next(path->getPointCount()), at)) {
                if (next(3) == 0)
                    constructions.addConstruction(std::make_unique<cBarbWire>(*m_wireXml, at, nullptr, path));
                else
                    constructions.addConstruction(std::make_unique<cHedgehog>(*m_hedgehogXml, at, nullptr, path));
            }
        }
        if (index % 97 == 13 && enemies.getEnemyCount() > 0) {
            const std::vector<cEnemyBase*> units = enemies.getEnemies();
            units[next(static_cast<std::uint32_t>(units.size()))]->onHit(1.0e6f, cVector2(), kHitOrdinary);
        }
        if (index % 131 == 29 && !constructions.getConstructions().empty()) {
            auto it = constructions.getConstructions().begin();
            std::advance(it, next(static_cast<std::uint32_t>(constructions.getConstructions().size())));
            (*it)->onDestroyed();
        }
    }

    /** The registry is the union of the groups, each object in one; nothing holds a NaN. */
    int check() const
    {
        const cConstructionsManager& constructions = *m_game.m_constructionsManager;
        int problems = 0;
        std::vector<const iCollisionObject*> members;
        for (const auto& group : constructions.getPushGroups())
            members.insert(members.end(), group->getMembers().begin(), group->getMembers().end());
        std::vector<const iCollisionObject*> registry(constructions.getColliders().begin(), constructions.getColliders().end());
        std::sort(members.begin(), members.end());
        std::sort(registry.begin(), registry.end());
        problems += members == registry ? 0 : 1;
        problems += std::adjacent_find(registry.begin(), registry.end()) == registry.end() ? 0 : 1;
        for (const iCollisionObject* object : registry)
            problems += finite(object->getPosition()) && std::isfinite(object->getSpeed()) && std::isfinite(object->getDistance()) ? 0 : 1;
        for (const cEnemyBase* unit : m_game.m_enemyManager->getEnemies())
            problems += finite(unit->getPosition()) && std::isfinite(unit->getDistance()) ? 0 : 1;
        for (const auto& construction : constructions.getConstructions()) {
            const auto* hedgehog = dynamic_cast<const cHedgehog*>(construction.get());
            problems += finite(construction->getPosition()) ? 0 : 1;
            if (hedgehog != nullptr)
                problems += std::isfinite(hedgehog->getHitPoints()) && std::isfinite(hedgehog->getPushSpeed()) ? 0 : 1;
        }
        return problems;
    }

    std::string digest() const
    {
        std::string text;
        for (const cEnemyBase* unit : m_game.m_enemyManager->getEnemies()) {
            const cVector2 at = unit->getPosition();
            text += std::to_string(at.x) + "," + std::to_string(at.y) + " ";
        }
        for (const auto& construction : m_game.m_constructionsManager->getConstructions())
            text += std::to_string(construction->getPosition().x) + " ";
        return text;
    }

    cWorld& m_world;
    cGame& m_game;
    std::int32_t m_mission;
    std::uint32_t m_random;
    std::unique_ptr<Engine::cXML> m_hedgehogXml;
    std::unique_ptr<Engine::cXML> m_wireXml;
};

class RoadsSoak : public ::testing::Test {
protected:
    /** The world's mission with the services made anew, played by the body. */
    template <class tBody>
    void withMission(std::int32_t worldIndex, std::int32_t mission, std::uint32_t seed, const tBody& body)
    {
        const datatest::cDataServices services(m_data.base(), 1024, 768);
        const datatest::cDataGameState gameState;
        cEnemyManager::forgetUnitsTable();
        {
            cWorld world;
            EXPECT_TRUE(world.selectWorld(worldIndex, false));
            cDissolvingManager dissolving;
            cGame game;
            auto constructions = std::make_unique<cConstructionsManager>();
            game.m_world = &world;
            game.m_constructionsManager = constructions.get();
            game.m_dissolvingManager = &dissolving;
            g_game = &game;
            auto enemies = std::make_unique<cEnemyManager>(&world, nullptr);
            game.m_enemyManager = enemies.get();
            EXPECT_TRUE(game.loadMission(mission));
            // A mission loads paused.
            game.setPaused(false);
            EXPECT_FALSE(constructions->getCrossroads().empty());
            Engine::crtSrand(seed);
            PfxParticles::SeedParticleRandom(seed);
            body(world, game);
            game.m_enemyManager = nullptr;
            enemies.reset();
            game.m_constructionsManager = nullptr;
            constructions.reset();
            g_game = nullptr;
        }
    }

    sSoak soak(std::int32_t worldIndex, std::int32_t mission, std::uint32_t seed)
    {
        sSoak run;
        withMission(worldIndex, mission, seed, [&](cWorld& world, cGame& game) {
            cBattle battle(world, game, mission, seed);
            for (int i = 0; i < kSteps && !HasFatalFailure(); ++i) {
                battle.step(i, run);
                g_explodingManager->update(cGame::kPlayStep);
            }
        });
        return run;
    }

    /** The data set, linked anew for each test. */
    const datatest::cLinkedDataHome m_data;
};

TEST_F(RoadsSoak, GroupsHoldTheRegistryThroughDeathsBreaksAndARestart)
{
    for (const auto& [world, mission] : {std::pair{0, 1}, std::pair{1, 0}}) {
        SCOPED_TRACE(world);
        const sSoak first = soak(world, mission, 20240 + static_cast<std::uint32_t>(world));
        EXPECT_EQ(first.problems, 0);
        EXPECT_EQ(first.restarts, 1) << "a hedgehog was being pushed after the first third";
        EXPECT_GT(first.maxPushed, 0);
        // Printed, so that a change meant to keep the pushing as it is can be checked against an older build.
        std::uint64_t all = test::fingerprint("");
        for (const std::string& digest : first.digests)
            all = test::fingerprint(digest, all);
        std::printf("world %d mission %d  %zu steps  %016" PRIx64 "\n", world, mission, first.digests.size(), all);
        const sSoak second = soak(world, mission, 20240 + static_cast<std::uint32_t>(world));
        ASSERT_EQ(second.digests.size(), first.digests.size());
        EXPECT_TRUE(second.digests == first.digests);
    }
}

// The data set's third mission, second wave, as its waves send it: the west
// road's heavy tank leads a queue of faster vehicles, a north road tank waits
// at the crossroad for the west road's vehicles, riflemen among the tanks
// step onto the trail beside the road, and the wave ends: no two directions
// lock each other at the crossroad.
TEST_F(RoadsSoak, TheCrossroadWaveQueuesWaitsAndDetours)
{
    int longestQueue = 0;
    int waits = 0;
    int detours = 0;
    withMission(0, 2, 77, [&](cWorld& world, cGame& game) {
        world.startWave(1);
        const cMissionManager& missions = *world.getMissionManager();
        for (int i = 0; i < 60 * 180 && !(missions.isWaveAllSent() && game.m_enemyManager->getEnemyCount() == 0); ++i) {
            game.playStep(cGame::kPlayStep);
            g_explodingManager->update(cGame::kPlayStep);
            for (const auto& group : game.m_constructionsManager->getPushGroups())
                longestQueue = std::max(longestQueue, static_cast<int>(group->getMembers().size()));
            for (cEnemyBase* unit : game.m_enemyManager->getEnemies()) {
                if (const auto* tank = dynamic_cast<const cTankBase*>(unit); tank != nullptr && !tank->isMovingAllowed())
                    ++waits;
                if (const auto* trooper = dynamic_cast<const cTrooperBase*>(unit); trooper != nullptr && trooper->isTransferring())
                    ++detours;
            }
        }
        EXPECT_EQ(game.m_enemyManager->getEnemyCount(), 0u) << "the wave ends";
    });
    EXPECT_GE(longestQueue, 4) << "the heavy tank leads a queue";
    EXPECT_GT(waits, 0) << "a vehicle waited at the crossroad";
    EXPECT_GT(detours, 0) << "riflemen stepped round the tanks";
}

} // namespace
