// The enemy manager: spawning, the units table, its steps with removals, the
// god hands and the engine sounds, its draw passes, the target searches and
// the fire kills kept in the profile.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "enemy_fixture.h"
#include "game/box.h"
#include "game/missionmanager.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "xmldocument.h"

using Engine::cVector2;
using enemytest::parseText;

namespace {

class EnemyManager : public enemytest::Enemies {
protected:
    void SetUp() override
    {
        Enemies::SetUp();
        start();
        clearPointerCache();
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        m_input.down = false;
        clearPointerCache();
        updatePointerSnapshot();
        Enemies::TearDown();
    }

    /** A press of pointer 0 at the point, seen as new in this frame. */
    void click(const cVector2& at)
    {
        clearPointerCache();
        updatePointerSnapshot();
        m_input.down = true;
        m_input.position = at;
    }

    /** The centres of the quads drawn since the last call. */
    std::vector<cVector2> drawnCentres()
    {
        gfxRenderer::getInstance()->flush();
        std::vector<cVector2> centres;
        for (const auto& quad : recordedQuads(m_device->calls()))
            centres.emplace_back((quad[0].x + quad[3].x) / 2.0f, (quad[0].y + quad[3].y) / 2.0f);
        m_device->clearCalls();
        return centres;
    }
};

TEST_F(EnemyManager, UnitsTableByNameWithIdsZeroToSeven)
{
    const auto& ids = cEnemyManager::getUnitIds();
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(ids.at("bike"), 1);
    EXPECT_EQ(ids.count("stray"), 0u) << "a negative id would index before the kinds table";
    EXPECT_EQ(ids.count("giant"), 0u);
    EXPECT_EQ(cEnemyManager::getUnitKind(1), 3);
    EXPECT_EQ(cEnemyManager::getUnitKind(6), 2);
    EXPECT_EQ(cEnemyManager::getUnitKind(-1), -1);
    EXPECT_EQ(cEnemyManager::getUnitKind(8), -1);
}

TEST_F(EnemyManager, SpawnedVehiclesJoinTheConstructionsAndATankStartsItsTutorial)
{
    cTutorialManager& tutorial = *getTutorialManager();
    EXPECT_EQ(spawn(9), nullptr);
    cEnemyBase* bike = spawn(1);
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(tutorial.findStep(1), nullptr) << "a motorcycle is no tank";
    cEnemyBase* tank = spawn(2, 1);
    ASSERT_NE(tutorial.findStep(1), nullptr);
    EXPECT_EQ(tutorial.findStep(1)->getProgress(), 1);
    EXPECT_EQ(m_constructions->getColliders(),
              (std::vector<iCollisionObject*>{getCollisionPart(bike), getCollisionPart(tank)}));
    EXPECT_EQ(getCollisionPart(spawn(0)), nullptr);
    // A later tank leaves a moved-on lesson as it is.
    tutorial.findStep(1)->setProgress(2);
    spawn(2);
    EXPECT_EQ(tutorial.findStep(1)->getProgress(), 2);

    // The short road's tank leaves the colliders as it reaches the base, the bike when it dies.
    steps(300);
    bike->onHit(1000.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(m_constructions->getColliders().size(), 1u);
    EXPECT_EQ(state().m_lives, 4);
    m_enemies->clear();
    EXPECT_TRUE(m_constructions->getColliders().empty());
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
}

TEST_F(EnemyManager, ReachingTheBaseHitsTheBoxAndRemovesTheUnit)
{
    spawn(0, 1);
    spawn(4, 1);
    int n = 0;
    while (m_enemies->getEnemyCount() > 0 && n < 600) {
        steps(1);
        ++n;
    }
    EXPECT_LT(n, 600);
    EXPECT_EQ(state().m_lives, 4);
    EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox().getDamageLevel(), 4.0f / 5.0f);
    EXPECT_EQ(plays("lost_life"), 2u);
}

struct SearchCase {
    const char* what;
    float maxRange, minRange;
    std::int32_t kind;
    bool coefficient, taken, found;
};

// A walker (radius 7, kind 0) 50 units from the searching point.
TEST_F(EnemyManager, SearchTable)
{
    const Engine::cXML tower = parseText(R"(<t hit_coefficient_0="1,1,1,1,1,1,1,0" hit_coefficient_1="1,1,1,1,1,1,1,1"
                                           hit_coefficient_2="1,1,1,1,1,1,1,1"/>)");
    const cNode node(&tower, nullptr, 0, 0.5f, 0.5f);
    const SearchCase cases[] = {
        {"in range", 100.0f, 0.0f, 4, true, false, true},
        {"near edge on the maximum range", 43.0f, 0.0f, 4, true, false, false},
        {"near edge just inside the maximum range", 43.01f, 0.0f, 4, true, false, true},
        {"far edge on the minimum range", 100.0f, 57.0f, 4, true, false, true},
        {"far edge just inside the minimum range", 100.0f, 57.01f, 4, true, false, false},
        {"coefficient 0", 100.0f, 0.0f, 4, false, false, false},
        {"taken", 100.0f, 0.0f, 4, true, true, false},
        {"its kind", 100.0f, 0.0f, 0, true, false, true},
        {"another kind", 100.0f, 0.0f, 1, true, false, false},
    };
    cEnemyBase* walker = spawn(7, 0, 300.0f);
    const cVector2 from = walker->getPosition() + cVector2(0.0f, 50.0f);
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<cEnemyBase*> taken = c.taken ? std::vector<cEnemyBase*>{walker} : std::vector<cEnemyBase*>{};
        const std::int32_t level = c.coefficient ? 1 : 0;
        cEnemyBase* found = m_enemies->findTargetOfKind(from, c.maxRange, c.minRange, &node, c.kind, level, taken);
        EXPECT_EQ(found, c.found ? walker : nullptr);
    }
}

TEST_F(EnemyManager, SearchPrefersTheFewestSamplesLeftThenTheFirstSpawned)
{
    const Engine::cXML tower = parseText(R"(<t hit_coefficient_0="1,1,1,1,1,1,1,1"/>)");
    const cNode node(&tower, nullptr, 0, 0.5f, 0.5f);
    cEnemyBase* first = spawn(7, 0, 300.2f);
    cEnemyBase* twin = spawn(7, 0, 300.7f);
    const cVector2 from = first->getPosition();
    EXPECT_EQ(first->getRemainingDistance(), twin->getRemainingDistance());
    EXPECT_EQ(m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, {}), first);
    cEnemyBase* ahead = spawn(7, 0, 330.0f);
    EXPECT_EQ(m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, {}), ahead);
    // The strike collects every unit by taking each found one.
    std::vector<cEnemyBase*> taken;
    while (cEnemyBase* found = m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, taken))
        taken.push_back(found);
    EXPECT_EQ(taken, (std::vector<cEnemyBase*>{ahead, first, twin}));

    EXPECT_EQ(m_enemies->findEnemyNearestToBase(from, 30.0f, 0.0f, 0, false), ahead);
    EXPECT_EQ(m_enemies->findEnemyNearestToBase(from, 30.0f, 0.0f, 0, true), nullptr);
    EXPECT_EQ(m_enemies->findEnemyNearestToBase(from, 1.0f, 0.0f, 4, false), first);
}

// The grid copies each unit's remaining distance when it files the units: a
// unit put on another path (or on none) without a move is filed anew.
TEST_F(EnemyManager, TheGridSeesARemainingDistanceChangedWithoutAMove)
{
    const Engine::cXML tower = parseText(R"(<t hit_coefficient_0="1,1,1,1,1,1,1,1"/>)");
    const cNode node(&tower, nullptr, 0, 0.5f, 0.5f);
    cEnemyManager::setSearchGridFrom(1);
    cEnemyBase* behind = spawn(7, 0, 300.0f);
    cEnemyBase* ahead = spawn(7, 0, 330.0f);
    const cVector2 from = behind->getPosition();
    EXPECT_EQ(m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, {}), ahead);
    EXPECT_EQ(m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, {}), ahead) << "over the grid";
    behind->setPath(nullptr, 0.0f);
    ASSERT_EQ(behind->getPosition(), from);
    ASSERT_EQ(behind->getRemainingDistance(), 0);
    EXPECT_EQ(m_enemies->findTarget(from, 100.0f, 0.0f, &node, 0, {}), behind);
    cEnemyManager::setSearchGridFrom(32);
}

// Seeded fields of every kind, ties of remaining distance among them, trucks
// whose wrecks let troops out: the guns' search over the grid's ranked cells
// finds what a walk of the list finds, one by one as a strike takes them.
TEST_F(EnemyManager, TargetSearchesOverTheGridFindWhatWalksFind)
{
    const Engine::cXML tower = parseText(R"(<t hit_coefficient_0="1,1,0,1,1,1,1,1" hit_coefficient_1="1,1,1,1,1,1,1,1"/>)");
    const cNode node(&tower, nullptr, 0, 0.5f, 0.5f);
    std::uint32_t random = 9;
    const auto next = [&](std::uint32_t below) { return (random = random * 1103515245u + 12345u) / 65536u % below; };
    const int kinds[] = {0, 1, 2, 5, 6, 7};
    for (int i = 0; i < 90; ++i) {
        // Whole samples apart by twos, so that many share a remaining distance.
        const int path = next(4) == 0 ? 2 : 0;
        spawn(kinds[next(6)], path, static_cast<float>(2 * next(200)) + (next(2) == 0 ? 0.2f : 0.7f));
    }
    int searches = 0;
    int found = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; ++i) {
            const cVector2 from(static_cast<float>(next(1000)) - 50.0f, static_cast<float>(next(600)));
            const float maxRange = static_cast<float>(next(5) * next(90));
            const float minRange = static_cast<float>(next(3) * 20);
            const std::int32_t kind = next(3) == 0 ? static_cast<std::int32_t>(next(4)) : cEnemyManager::kAnyKind;
            const std::int32_t level = static_cast<std::int32_t>(next(2));
            SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.y) + " range " + std::to_string(maxRange));
            // The strike's loop: each found unit is taken, and the next search finds another.
            std::vector<cEnemyBase*> viaGrid;
            std::vector<cEnemyBase*> viaWalk;
            for (int n = 0; n < 6; ++n) {
                cEnemyManager::setSearchGridFrom(1);
                cEnemyBase* grid = m_enemies->findTargetOfKind(from, maxRange, minRange, &node, kind, level, viaGrid);
                cEnemyManager::setSearchGridFrom(SIZE_MAX);
                cEnemyBase* walk = m_enemies->findTargetOfKind(from, maxRange, minRange, &node, kind, level, viaWalk);
                ASSERT_EQ(grid, walk);
                ++searches;
                if (grid == nullptr)
                    break;
                ++found;
                viaGrid.push_back(grid);
                viaWalk.push_back(walk);
            }
        }
        // The field moves on; a few units die, trucks among them.
        const std::vector<cEnemyBase*> units = m_enemies->getEnemies();
        for (int i = 0; i < 6 && !units.empty(); ++i)
            units[next(static_cast<std::uint32_t>(units.size()))]->onHit(1.0e6f, cVector2(), 0);
        for (int i = 0; i < 20; ++i)
            m_enemies->update(cGame::kPlayStep);
    }
    cEnemyManager::setSearchGridFrom(32);
    EXPECT_GT(searches, 300);
    EXPECT_GT(found, 150);
}

// Two units with as many samples left, on roads far apart: the earlier in
// the list is the target, whichever of their cells the grid visits first.
TEST_F(EnemyManager, OfTwoTargetsOfOneRankTheEarlierInTheListWinsOverTheGrid)
{
    for (const bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "the upper road's unit listed first" : "the lower road's unit listed first");
        m_enemies->clear();
        cEnemyBase* first = spawn(7, upperFirst ? 0 : 2, 100.0f);
        cEnemyBase* second = spawn(7, upperFirst ? 2 : 0, 100.0f);
        // Road 0 (at y 100) is the longer: moved on by the difference, its unit has as many samples left as road 2's (y 500).
        cEnemyBase* upper = upperFirst ? first : second;
        const int difference = std::abs(first->getRemainingDistance() - second->getRemainingDistance());
        upper->setPath(upper->getPath(), 100.0f + static_cast<float>(difference));
        ASSERT_EQ(first->getRemainingDistance(), second->getRemainingDistance());
        ASSERT_GT(std::fabs(first->getPosition().y - second->getPosition().y), 300.0f);
        const cVector2 middle = (first->getPosition() + second->getPosition()) * 0.5f;
        const float reach = (first->getPosition() - middle).length() + 10.0f;
        for (const std::size_t gridFrom : {std::size_t{1}, SIZE_MAX}) {
            cEnemyManager::setSearchGridFrom(gridFrom);
            EXPECT_EQ(m_enemies->findTargetOfKind(middle, reach, 0.0f, nullptr, cEnemyManager::kAnyKind, 0, {}), first)
                << (gridFrom == 1 ? "over the grid" : "by a walk");
        }
    }
    cEnemyManager::setSearchGridFrom(32);
}

TEST_F(EnemyManager, SectorSearch)
{
    cEnemyBase* near = spawn(7, 0, 300.0f);
    cEnemyBase* far = spawn(2, 0, 400.0f);
    const cVector2 origin = near->getPosition() - cVector2(20.0f, 0.0f);
    const cVector2 target = origin + cVector2(10.0f, 0.0f);
    std::vector<cEnemyBase*> out;
    m_enemies->findEnemiesInSector(out, origin.x, origin.y, target.x, target.y, 100.0f, 0.1f, 4, 4);
    EXPECT_EQ(out, (std::vector<cEnemyBase*>{near, far}));
    out.clear();
    m_enemies->findEnemiesInSector(out, origin.x, origin.y, target.x, target.y, 100.0f, 0.1f, 7, 4);
    EXPECT_EQ(out, (std::vector<cEnemyBase*>{far}));
    out.clear();
    m_enemies->findEnemiesInSector(out, origin.x, origin.y, origin.x, origin.y - 10.0f, 100.0f, 0.1f, 4, 4);
    EXPECT_TRUE(out.empty()) << "both lie at right angles to that direction";
}

TEST_F(EnemyManager, GodHandsKillTheNearerOfTwo)
{
    m_enemies->setGodHandsMode(true);
    cEnemyBase* farther = spawn(7, 0, 317.0f);
    cEnemyBase* nearer = spawn(7, 0, 300.0f);
    // The click 10 units behind the nearer, about 20 behind the farther.
    cVector2 along = farther->getPosition() - nearer->getPosition();
    ASSERT_NEAR(along.length(), 10.0f, 0.5f);
    along.normalize();
    click(nearer->getPosition() - along * 10.0f);
    steps(1);
    EXPECT_FALSE(nearer->isActive());
    EXPECT_TRUE(farther->isActive());
    EXPECT_TRUE(isPointerConsumed(0));
    EXPECT_EQ(plays("ras_god_killsolders"), 1u);
    EXPECT_EQ(plays("ras_god_loose"), 0u);
    steps(1);
    EXPECT_EQ(m_enemies->getEnemies(), std::vector<cEnemyBase*>{farther});
}

TEST_F(EnemyManager, GodHandsMissWithNothingWithin30)
{
    m_enemies->setGodHandsMode(true);
    cEnemyBase* walker = spawn(7, 0, 300.0f);
    const int effects = m_effects->manager->getEmitterCount();
    click(walker->getPosition() + cVector2(0.0f, 30.5f));
    steps(1);
    EXPECT_TRUE(walker->isActive());
    EXPECT_EQ(plays("ras_god_loose"), 1u);
    EXPECT_EQ(m_effects->manager->getEmitterCount(), effects + 1) << "exploding_soldier at the click";
}

TEST_F(EnemyManager, WithoutGodHandsAClickIsLeftToOthers)
{
    cEnemyBase* walker = spawn(7, 0, 300.0f);
    click(walker->getPosition());
    steps(1);
    EXPECT_TRUE(walker->isActive());
    EXPECT_FALSE(isPointerConsumed(0));
    EXPECT_EQ(plays("ras_god_loose"), 0u);
}

TEST_F(EnemyManager, EngineSoundsPlayWhileTheirUnitsAreOnTheField)
{
    constexpr size_t kAircraft = 6, kLightTank = 1, kSoldier = 0;
    spawn(7, 0, 300.0f);
    cEnemyBase* tank = spawn(2, 0, 300.0f);
    steps(1);
    ASSERT_NE(m_enemies->getEngineSound(kAircraft), nullptr) << "type 7 keeps the aircraft engine going";
    ASSERT_NE(m_enemies->getEngineSound(kLightTank), nullptr);
    EXPECT_EQ(m_enemies->getEngineSound(kSoldier), nullptr);
    EXPECT_EQ(plays("unit_aircraft_engine_1"), 1u);
    steps(5);
    EXPECT_EQ(plays("unit_aircraft_engine_1"), 1u) << "started once";

    // The first update without an active tank stops its engine.
    tank->onHit(1000.0f, cVector2(), kHitOrdinary);
    steps(1);
    EXPECT_EQ(m_enemies->getEngineSound(kLightTank), nullptr);
    EXPECT_EQ(plays("unit_tank_light_engine"), 0u);

    // Pausing stops everything; play resumes the sounds of the units still there.
    m_enemies->stopSounds();
    EXPECT_EQ(m_enemies->getEngineSound(kAircraft), nullptr);
    EXPECT_EQ(plays("unit_aircraft_engine_1"), 0u);
    steps(1);
    EXPECT_NE(m_enemies->getEngineSound(kAircraft), nullptr);
    EXPECT_EQ(plays("unit_aircraft_engine_1"), 1u);
}

TEST_F(EnemyManager, FireKillsCarryOverToTheNextMission)
{
    cEnemyBase* soldier = spawn(0, 0, 100.0f);
    soldier->setBurning(0.1f, 1000.0f);
    steps(1);
    m_enemies->countFireKill();
    EXPECT_EQ(m_enemies->getFireKills(), 2);
    newManager();
    EXPECT_EQ(m_enemies->getFireKills(), 2);
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyEnemySoldiersDiedFromFire), 0), 2);
    m_enemies->countFireKill();
    newManager();
    EXPECT_EQ(m_enemies->getFireKills(), 3);
}

TEST_F(EnemyManager, DebuffsReachOnlyUnitsOnTheField)
{
    cEnemyBase* soldier = spawn(7, 0, 100.0f);
    const Engine::cXML description = parseText(R"(<u kind="0"><base rect="0,0,8,8"/></u>)");
    std::unique_ptr<cEnemyBase> stranger(createEnemy(description, 0));
    stranger->load(0xFFFFFFFFu);
    m_enemies->applyDefense(soldier, 0.5f, 10.0f);
    m_enemies->applyDefense(stranger.get(), 0.5f, 10.0f);
    m_enemies->applySlow(stranger.get(), 0.1f, 10.0f);
    soldier->onHit(10.0f, cVector2(), kHitOrdinary);
    stranger->onHit(0.5f, cVector2(), kHitOrdinary);
    EXPECT_EQ(soldier->getHealth(), 80.0f);
    EXPECT_EQ(stranger->getHealth(), 0.5f);
}

// Off-bridge units draw below the bridges; units on a bridge and every
// aircraft above them; health bars only for active units below full health.
TEST_F(EnemyManager, DrawPasses)
{
    cEnemyBase* below = spawn(7, 2, 100.0f);
    cEnemyBase* over = spawn(7, 2, 500.0f);
    ASSERT_TRUE(below->isOffBridge());
    ASSERT_FALSE(over->isOffBridge());
    drawnCentres();
    m_enemies->drawBelowBridges();
    const std::vector<cVector2> first = drawnCentres();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].x, below->getPosition().x, 8.0f);
    m_enemies->drawAboveBridges();
    const std::vector<cVector2> second = drawnCentres();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].x, over->getPosition().x, 8.0f);

    // A destroyed carrier shows its wreck while its troops come out.
    cEnemyBase* truck = spawn(5, 2, 100.0f);
    truck->onHit(1000.0f, cVector2(), kHitOrdinary);
    drawnCentres();
    m_enemies->drawBelowBridges();
    EXPECT_EQ(drawnCentres().size(), 2u) << "the walker and the wreck";
    m_enemies->clear();
    below = spawn(7, 2, 100.0f);
    over = spawn(7, 2, 500.0f);

    m_enemies->drawHealthBars();
    EXPECT_TRUE(drawnCentres().empty()) << "full health shows no bar";
    over->onHit(60.0f, cVector2(), kHitOrdinary);
    m_enemies->drawHealthBars();
    EXPECT_EQ(drawnCentres().size(), 2u) << "back and fore of one bar";
}

} // namespace
