// Enemy aircraft on the enemies' test level: their states, their return to
// the path, their fall and crash; where shot-down flyers strike; motorcycles.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/interceptors/serializabletween.h"
#include "game/units/aircraftbase.h"
#include "game/units/path.h"
#include "game/weapons/cannon.h"

using Engine::cVector2;
using enemytest::parseText;

namespace {

// Fixture over the enemies' test level that adds an aircraft spawner, a state stepper, a path
// lookup by id and a tower pointer that is only passed on and compared.
class Aircraft : public enemytest::Enemies {
protected:
    // Spawns enemy id 6 on the path at the given distance; if that is no aircraft the expectation
    // fails and null is returned.
    cAircraftBase* plane(int pathId = 0, float distance = 200.0f)
    {
        auto* unit = dynamic_cast<cAircraftBase*>(spawn(6, pathId, distance));
        EXPECT_NE(unit, nullptr);
        return unit;
    }

    /** Steps until the aircraft is in the state; false when it is not within the bound. */
    bool stepUntilState(const cAircraftBase* unit, std::int32_t state, int bound, int* taken = nullptr)
    {
        // The state is checked before each step, so a unit already in it returns true with taken
        // 0; a state reached after three steps gives taken 3.
        for (int i = 0; i < bound; ++i) {
            if (unit->getState() == state) {
                if (taken != nullptr)
                    *taken = i;
                return true;
            }
            steps(1);
        }
        return false;
    }

    // Linear scan of the world's paths that skips null entries; returns null when no path has the
    // id.
    cPath* road(int id) const
    {
        for (cPath* path : m_world->getPaths())
            if (path != nullptr && path->getId() == id)
                return path;
        return nullptr;
    }

    // Never dereferenced without a mission's towers manager.
    cTowerBase* fakeTower() { return reinterpret_cast<cTowerBase*>(&m_towerStandIn); }
    int m_towerStandIn = 0;
};

// setAircraftState only sets the pending state; it becomes current on the next update.
TEST_F(Aircraft, StatesChangeThroughThePendingStateOnly)
{
    start();
    cAircraftBase* unit = plane();
    EXPECT_EQ(unit->getState(), cAircraftBase::kStatePath) << "placing it on its path is its first update";
    m_enemies->setAircraftState(unit, cAircraftBase::kStateReturn);
    EXPECT_EQ(unit->getState(), cAircraftBase::kStatePath);
    steps(1);
    EXPECT_EQ(unit->getState(), cAircraftBase::kStateReturn);

    // Only listed aircraft take a state.
    cEnemyBase* tank = spawn(2);
    // The tank is no aircraft, and stray is an aircraft the manager never listed; neither call
    // changes stray, which keeps its pending kStatePath and stays free.
    m_enemies->setAircraftState(tank, 2);
    cAircraftBase stray(m_enemies->getEnemies()[0]->getDescription(), 6);
    m_enemies->setAircraftState(&stray, 2);
    EXPECT_EQ(stray.getPendingState(), cAircraftBase::kStatePath);
    m_enemies->setAttackingTower(&stray, fakeTower());
    EXPECT_TRUE(stray.isFree());
}

// The "a" point of the farthest a-b pair is returned.
TEST_F(Aircraft, DogfightCentreTakesTheFarthestPairAndTheLaterOnTies)
{
    const cVector2 a1(0, 0), a2(10, 0), b1(5, 10), b2(5, -10);
    // Every pair lies equally far apart: the last pair (a2, b2) wins.
    EXPECT_EQ(cAircraftBase::pickDogfightCentre(a1, a2, b1, b2), a2);
    // a2 to (-20,0) is 30 apart, the farthest pair, so a2; on the next line (30,0) is 30 from a1
    // and only 20 from a2, so a1.
    EXPECT_EQ(cAircraftBase::pickDogfightCentre(a1, a2, cVector2(-20, 0), b2), a2);
    EXPECT_EQ(cAircraftBase::pickDogfightCentre(a1, a2, cVector2(30, 0), cVector2(30, 0)), a1);
}

// From (300,300) facing angle 0, with target (400,300), angle pi and vector (0,70): the battle
// vector keeps length 70, and the centre's tweens last 5 s and end on a number.
TEST_F(Aircraft, StartDogfightMovesTheCentreTowardsTheMidpoint)
{
    start();
    cAircraftBase* unit = plane();
    unit->setPosition(cVector2(300, 300));
    unit->setAngle(0.0f);
    unit->startDogfight(cVector2(400, 300), 3.14159265f, cVector2(0, 70));
    ASSERT_TRUE(unit->getBattleCentreX() && unit->getBattleCentreY());
    EXPECT_NEAR(unit->getBattleVector().length(), 70.0f, 1e-3f);
    EXPECT_EQ(unit->getBattleCentreX()->getDuration(), 5.0f);
    EXPECT_FALSE(std::isnan(unit->getBattleCentreX()->getTo()));
}

// Runs the same return manoeuvre with freeze off, then on, and compares the steps each takes to
// get back onto the path.
TEST_F(Aircraft, ReturnTurnsFliesStraightAndTurnsBackOntoItsPath)
{
    start();
    int plain = 0;
    int frozen = 0;
    for (bool freeze : {false, true}) {
        m_enemies->setFreezeMode(freeze);
        cAircraftBase* unit = plane();
        steps(30); // the ramp runs towards the battle speed
        unit->setPosition(cVector2(300, 400));
        unit->setAngle(0.0f);
        m_enemies->setAircraftState(unit, cAircraftBase::kStateReturn);
        steps(1);
        ASSERT_EQ(unit->getState(), cAircraftBase::kStateReturn);
        EXPECT_GT(unit->getTurnBudgetA(), 0.0f);
        EXPECT_GT(unit->getTurnBudgetB(), 0.0f);
        EXPECT_NE(unit->getEntryPoint(), cVector2());
        const cVector2 entry = unit->getEntryPoint();
        int taken = 0;
        ASSERT_TRUE(stepUntilState(unit, cAircraftBase::kStatePath, 20000, &taken));
        EXPECT_LE(unit->getTurnBudgetA(), 0.0f);
        EXPECT_LE(unit->getTurnBudgetB(), 0.0f);
        // A zero entry point marks the straight leg as ended.
        EXPECT_EQ(unit->getEntryPoint(), cVector2()) << "the straight line ended within 5 of " << entry.x;
        (freeze ? frozen : plain) = taken;
        // Cleared between runs, so the second aircraft is the only one.
        m_enemies->clear();
    }
    EXPECT_GT(frozen, plain * 2) << "budgets are spent at the current angular speed";
}

// The factor is 1 with neither effect, 0.5 from aim slow when attacked in states 1 or 3 but not 2,
// 0.3 from freeze, and 0.8 when both apply: the two reductions add (0.5 + 0.3) rather than
// multiply.
TEST_F(Aircraft, FreezeAndAimSlowAddUp)
{
    const Engine::cXML slow = parseText(
        R"(<p kind="2" speed="100" aim_slow_coefficient="0.5"><base rect="0,0,30,30"/></p>)");
    struct Case {
        bool frozen;
        bool attacked;
        std::int32_t state;
        float factor;
    };
    const Case cases[] = {
        {false, false, 1, 1.0f}, {false, true, 1, 0.5f}, {false, true, 2, 1.0f}, {false, true, 3, 0.5f},
        {true, false, 1, 0.3f},  {true, true, 1, 0.8f},  {true, true, 2, 0.3f},  {true, false, 3, 0.3f},
    };
    start();
    for (const Case& c : cases) {
        m_enemies->setFreezeMode(c.frozen);
        cAircraftBase unit(slow, 4);
        unit.load(0xFFFFFFFFu);
        unit.setPath(road(0), 10.0f);
        unit.setAttacker(c.attacked ? fakeTower() : nullptr);
        unit.setPendingState(c.state);
        // The first update makes the pending state current and the second computes the factor with
        // it.
        unit.update(cGame::kPlayStep);
        unit.update(cGame::kPlayStep);
        EXPECT_NEAR(unit.getFreezeFactor(), c.factor, 1e-6f) << c.frozen << c.attacked << c.state;
        unit.setAttacker(nullptr);
    }
}

// A path speed of 2000, above the battle speed, gives a ramp with negative duration and the battle
// speed at once.
TEST_F(Aircraft, PathSpeedAboveBattleSpeedGivesTheBattleSpeedAtOnce)
{
    start();
    const Engine::cXML fast = parseText(R"(<p kind="2" speed="2000"><base rect="0,0,30,30"/></p>)");
    cAircraftBase unit(fast, 4);
    unit.load(0xFFFFFFFFu);
    unit.setPath(road(0), 10.0f);
    unit.update(cGame::kPlayStep);
    ASSERT_TRUE(unit.getSpeedRamp());
    EXPECT_LT(unit.getSpeedRamp()->getDuration(), 0.0f);
    EXPECT_NEAR(unit.getSpeed(cGame::kPlayStep), unit.getBattleSpeed(), 1e-6f);

    // An acceleration of 0 would make the duration infinite or undefined.
    const Engine::cXML stuck = parseText(
        R"(<p kind="2" speed="60" acceleration_to_battle_speed_deg="0" acceleration_falling_speed="0"><base rect="0,0,30,30"/></p>)");
    // With both accelerations at 0 the speed still equals the battle speed within three updates,
    // and after a fatal hit the fall speed is 20.
    cAircraftBase still(stuck, 4);
    still.load(0xFFFFFFFFu);
    still.setPath(road(0), 10.0f);
    for (int i = 0; i < 3; ++i)
        still.update(cGame::kPlayStep);
    EXPECT_NEAR(still.getSpeed(0.0f), still.getBattleSpeed(), 1e-6f);
    still.onHit(1e6f, cVector2(), kHitOrdinary);
    still.update(cGame::kPlayStep);
    EXPECT_EQ(still.getState(), cAircraftBase::kStateFall);
    EXPECT_NEAR(still.getSpeed(0.0f), 20.0f, 1e-6f);
}

// With no crash strike set, the aircraft falls where it was hit, without exploding, and it is gone
// one step after the fall begins.
TEST_F(Aircraft, KilledWithoutStrikeCrashesInPlace)
{
    start();
    cAircraftBase* unit = plane();
    steps(2);
    const cVector2 at = unit->getPosition();
    unit->onHit(1e6f, cVector2(), kHitOrdinary);
    EXPECT_EQ(unit->getPendingState(), cAircraftBase::kStateFall);
    steps(1);
    EXPECT_EQ(unit->getState(), cAircraftBase::kStateFall);
    EXPECT_EQ(unit->getCrashStrike().m_point, at);
    EXPECT_FALSE(unit->getCrashStrike().m_explode);
    steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
}

TEST_F(Aircraft, BurntOnItsPathIsRemovedThatStep)
{
    start();
    cAircraftBase* unit = plane();
    unit->setBurning(0.01f, 1e9f);
    steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
}

// Only coefficient 2 is set and the strike lies on the tank spawned with id 2; up to 2000 steps
// are allowed until only the tank is left.
TEST_F(Aircraft, CrashWithTheExplodeFlagDamagesTheGroundUnitsThere)
{
    start();
    cEnemyBase* tank = spawn(2, 0, 600.0f);
    cAircraftBase* unit = plane(0, 300.0f);
    steps(1);
    cArray<float, 8> coefficients;
    coefficients[2] = 1.0f;
    cCrashStrike strike;
    strike.m_point = tank->getPosition();
    strike.m_explode = true;
    strike.m_coefficients = coefficients;
    strike.m_damage = 50.0f;
    unit->setCrashStrike(strike);
    unit->onHit(1e6f, cVector2(), kHitOrdinary);
    unit->startCrash();
    for (int i = 0; i < 2000 && m_enemies->getEnemyCount() > 1; ++i)
        steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 1u) << "the aircraft crashed, the tank is left";
    EXPECT_LT(tank->getHealth(), 400.0f);
}

// A falling speed of 0 makes the estimate kFallTimeBound, and the fall lasts that long to within
// 0.1 s, ending with the scale between scale_min and 1 rather than at its minimum.
TEST_F(Aircraft, AFallWithoutSpeedEndsAtTheBound)
{
    start();
    const Engine::cXML dead = parseText(
        R"(<p kind="2" speed="60" falling_speed="0" acceleration_falling_speed="1000" scale_min="0.5" scale_max="1"><base rect="0,0,30,30"/></p>)");
    cAircraftBase unit(dead, 4);
    unit.load(0xFFFFFFFFu);
    unit.setPath(road(0), 10.0f);
    unit.update(cGame::kPlayStep);
    cCrashStrike far;
    far.m_point = cVector2(800, 700);
    unit.setCrashStrike(far);
    unit.onHit(1e6f, cVector2(), kHitOrdinary);
    unit.update(cGame::kPlayStep); // enters the fall
    unit.update(cGame::kPlayStep); // the ramp reaches 0
    EXPECT_EQ(unit.estimateFallTime(), cAircraftBase::kFallTimeBound);
    unit.startCrash();
    int taken = 0;
    while (taken < 5000 && unit.update(cGame::kPlayStep) == cEnemyBase::kKeep)
        ++taken;
    EXPECT_NEAR(taken * cGame::kPlayStep, cAircraftBase::kFallTimeBound, 0.1f);
    EXPECT_LT(unit.getFallScale(), 1.0f);
    EXPECT_GE(unit.getFallScale(), 0.5f);
}

TEST_F(Aircraft, AFallingAircraftShrinksOnItsWay)
{
    start();
    const Engine::cXML falling = parseText(
        R"(<p kind="2" speed="60" scale_min="0.4" scale_max="1"><base rect="0,0,30,30"/></p>)");
    cAircraftBase unit(falling, 4);
    unit.load(0xFFFFFFFFu);
    unit.setPath(road(0), 400.0f);
    unit.update(cGame::kPlayStep);
    cCrashStrike strike;
    strike.m_point = unit.getPosition() + cVector2(150, 60);
    unit.setCrashStrike(strike);
    unit.onHit(1e6f, cVector2(), kHitOrdinary);
    unit.update(cGame::kPlayStep);
    unit.startCrash();
    const float estimate = unit.estimateFallTime();
    EXPECT_GT(estimate, 0.0f);
    EXPECT_LT(estimate, cAircraftBase::kFallTimeBound);
    int taken = 0;
    // Starts above scale_max 1, so the first check passes; each later step may not grow the scale,
    // and the fall ends near scale_min 0.4 after about the estimated time.
    float last = 2.0f;
    while (taken < 5000 && unit.update(cGame::kPlayStep) == cEnemyBase::kKeep) {
        EXPECT_LE(unit.getFallScale(), last);
        last = unit.getFallScale();
        ++taken;
    }
    EXPECT_NEAR(taken * cGame::kPlayStep, estimate, 0.1f);
    EXPECT_NEAR(last, 0.4f, 0.05f);
}

TEST_F(Aircraft, CannonsByType)
{
    start();
    const Engine::cXML armed = parseText(R"(<p kind="2" speed="60"><base rect="0,0,30,30"/><cannons>
        <c type="0"><base rect="0,0,4,4"/></c><c type="1"><base rect="0,0,4,4"/></c><c type="7"><base rect="0,0,4,4"/></c><c><base rect="0,0,4,4"/></c>
      </cannons></p>)");
    cAircraftBase unit(armed, 4);
    unit.load(0xFFFFFFFFu);
    // Types 0 and 1 are kept in order with index equal to type; type 7 and the untyped cannon are
    // dropped.
    ASSERT_EQ(unit.getCannons().size(), 2u) << "a cannon of another type, or of none, is left out";
    EXPECT_EQ(dynamic_cast<const cAircraftBaseCannon&>(*unit.getCannons()[0]).getIndex(), 0);
    EXPECT_EQ(dynamic_cast<const cAircraftBaseCannon&>(*unit.getCannons()[1]).getIndex(), 1);
    EXPECT_EQ(unit.findTowerTarget(cVector2(), 100.0f, *unit.getCannons()[0]), nullptr) << "no attacker, no interceptor";
}

// ---------------------------------------------------------------- crash strikes and motorcycles

TEST_F(Aircraft, CrashStrikeSearchesAndClamps)
{
    start();
    const float s = 1.923077f;
    cArray<float, 8> k;
    k[1] = 0.5f;
    const cPath* path0 = road(0);
    const unsigned n = path0->getPointCount();
    const auto sample = [&](int i) {
        cVector2 p;
        path0->getPoint(static_cast<unsigned>(i), p);
        return p;
    };

    // With both flags false there is no search: the given point is kept, with no path and zero
    // coefficients even though k[1] is 0.5.
    cCrashStrike none = cAirManeuvers::makeCrashStrike(123.0f, 456.0f, 50.0f, false, false, k);
    EXPECT_EQ(none.m_point, cVector2(123, 456));
    EXPECT_EQ(none.m_path, nullptr);
    EXPECT_EQ(none.m_coefficients[1], 0.0f);

    // No enemy: the nearest path, kept off both of its ends.
    cCrashStrike head = cAirManeuvers::makeCrashStrike(10.0f, 110.0f, 5.0f, false, true, k);
    EXPECT_EQ(head.m_path, path0);
    EXPECT_EQ(head.m_point, sample(150));
    EXPECT_TRUE(head.m_explode);
    EXPECT_EQ(head.m_coefficients[1], 0.5f);
    cCrashStrike tail = cAirManeuvers::makeCrashStrike(895.0f, 100.0f, 5.0f, false, true, k);
    EXPECT_EQ(tail.m_point, sample(static_cast<int>(static_cast<float>(n) - 100.0f * s)));
    const unsigned middle = path0->findNearestPoint(400.0f, 100.0f);
    // The hedgehog flag puts the point 96 samples past the nearest one.
    cCrashStrike shifted = cAirManeuvers::makeCrashStrike(400.0f, 100.0f, 5.0f, true, false, k);
    EXPECT_EQ(shifted.m_point, sample(static_cast<int>(middle) + 96)) << "a hedgehog lands further along";
    EXPECT_TRUE(shifted.m_hedgehog);

    // A short path holds neither margin: the point stays on its samples.
    cCrashStrike shortRoad = cAirManeuvers::makeCrashStrike(30.0f, 300.0f, 5.0f, false, true, k);
    EXPECT_EQ(shortRoad.m_path, road(1));
    EXPECT_NE(shortRoad.m_point, cVector2(30, 300));
    EXPECT_NEAR(shortRoad.m_point.y, 300.0f, 1e-3f);
}

TEST_F(Aircraft, CrashStrikeTargets)
{
    start();
    cArray<float, 8> k;
    // An aircraft alone is no target of an explosion.
    cAircraftBase* air = plane(2, 600.0f);
    steps(1);
    const cVector2 at = air->getPosition();
    cCrashStrike skip = cAirManeuvers::makeCrashStrike(at.x, at.y, 40.0f, false, true, k);
    EXPECT_EQ(skip.m_damage, 0.0f) << "the nearest path's point, no enemy's health";

    // A tank and a motorcycle equally far from the base: the motorcycle.
    cEnemyBase* tank = spawn(2, 0, 800.0f);
    cEnemyBase* bike = spawn(1, 0, 800.0f);
    ASSERT_EQ(tank->getRemainingDistance(), bike->getRemainingDistance());
    const cVector2 p = tank->getPosition();
    // With the hedgehog flag the motorcycle is chosen; with the explode flag the tank, spawned
    // first, is chosen, each strike taking the chosen unit's maximum health as damage.
    EXPECT_EQ(cAirManeuvers::makeCrashStrike(p.x, p.y, 40.0f, true, false, k).m_damage, bike->getMaxHealth());
    EXPECT_EQ(cAirManeuvers::makeCrashStrike(p.x, p.y, 40.0f, false, true, k).m_damage, tank->getMaxHealth())
        << "an explosion takes the first spawned of equals";
}

TEST_F(Aircraft, AMotorcycleIsFoundAsKindThreeOnly)
{
    start();
    cEnemyBase* bike = spawn(1, 0, 100.0f);
    const cVector2 p = bike->getPosition();
    // The motorcycle matches kind 3 and not kind 1; with kind 2 it is found only when the last
    // argument is true.
    EXPECT_EQ(m_enemies->findEnemyNearestToBase(p, 10.0f, 0.0f, 3, false), bike);
    EXPECT_EQ(m_enemies->findEnemyNearestToBase(p, 10.0f, 0.0f, 1, false), nullptr);
    EXPECT_EQ(m_enemies->findEnemyNearestToBase(p, 10.0f, 0.0f, 2, true), bike);
}

} // namespace
