// Tanks and troopers on the roads: a tank drives exactly on its path, pushes
// with its "pressure" (1 by default, and for values that would stall or
// reverse a push), has its group pushed again when the freeze starts, and
// leaves the registry at the end of its path. A trooper feels barbed wire on
// its own bridge level (the first check learns, later ones hurt by the time
// spent, the slow outlasts the wire), steps aside onto a satellite when the
// way ahead or behind is blocked on its level, comes back when it is clear,
// and never costs a life at the end of a side trail.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/roads_fixture.h"
#include "mathutil.h"

namespace {

using Engine::cVector2;
using roadstest::Roads;

class TanksAndTroopers : public Roads {
protected:
    /** Steps until the trooper's route check has run once (its timer went back), at most 1 s. */
    void untilRouteCheck(const cTrooperBase& unit)
    {
        for (int i = 0; i < 61; ++i) {
            const float before = unit.getRouteTimer();
            play();
            if (unit.getRouteTimer() < before)
                return;
        }
        ADD_FAILURE() << "no route check within a second";
    }
    /** Steps until the trooper's wire check has run once. */
    void untilWireCheck(const cTrooperBase& unit)
    {
        for (int i = 0; i < 8; ++i) {
            const float before = unit.getWireTimer();
            play();
            if (unit.getWireTimer() < before)
                return;
        }
        ADD_FAILURE() << "no wire check within 8 steps";
    }
};

TEST_F(TanksAndTroopers, ATankDrivesOnItsPathAndPushesWithOneUnlessToldMore)
{
    cTankBase* tank = vehicle(2, 0, 100.0f);
    ASSERT_NE(tank, nullptr);
    cVector2 onRoad;
    ASSERT_TRUE(road(0).getPointAt(100.0f, onRoad));
    EXPECT_EQ(tank->getPosition(), onRoad) << "no deviation";
    EXPECT_EQ(tank->getPressure(), 1.0f);
    EXPECT_EQ(vehicle(3, 1, 0.0f)->getPressure(), 2.0f);
    EXPECT_EQ(vehicle(1, 2, 0.0f)->getPressure(), 0.5f);
    EXPECT_EQ(vehicle(1, 2, 0.0f)->getCollisionType(), kCollisionVehicle);

    // Values that would stall, reverse or poison a push keep the default.
    for (const char* bad : {"0", "-2", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        const std::string text = std::string(R"(<u kind="1" pressure=")") + bad + R"("><base rect="0,0,8,4"/></u>)";
        const Engine::cXML description(text.data(), text.size());
        m_traces.clear();
        std::unique_ptr<cEnemyBase> unit(createEnemy(description, 2));
        EXPECT_EQ(dynamic_cast<cTankBase*>(unit.get())->getPressure(), 1.0f);
        EXPECT_EQ(traced("(WW) Unit \"pressure\""), 1);
    }
}

TEST_F(TanksAndTroopers, TheFreezePushesTheGroupBeforeTheStep)
{
    cTankBase* tank = vehicle(2, 0, 100.0f);
    tank->setSpeed(5.0f);
    play();
    EXPECT_EQ(tank->getSpeed(), 5.0f) << "nothing pushed its group";
    m_enemies->setFreezeMode(true);
    const float before = tank->getDistance();
    play();
    EXPECT_EQ(tank->getSpeed(), 30.0f) << "the group is pushed again as the freeze starts";
    EXPECT_NEAR(tank->getDistance() - before, 30.0f * cGame::kPlayStep * cGame::kFreezeClockFactor, 1e-4f);
}

TEST_F(TanksAndTroopers, ATankLeavesTheRegistryInTheStepItReachesTheEnd)
{
    cTankBase* tank = vehicle(2, 0, static_cast<float>(road(0).getPointCount()) - 2.0f);
    ASSERT_EQ(m_constructions->getColliders().size(), 1u);
    std::int32_t result = cEnemyBase::kKeep;
    for (int i = 0; i < 10 && result == cEnemyBase::kKeep; ++i)
        result = tank->update(cGame::kPlayStep);
    EXPECT_EQ(result, cEnemyBase::kReachedBase);
    EXPECT_TRUE(m_constructions->getColliders().empty());
    EXPECT_EQ(groupOf(tank), nullptr);
}

// After its deviation and timers, a trooper draws a satellite at each route
// check on its main path that sees both points, blocked or not; none where a
// point is missing.
TEST_F(TanksAndTroopers, RouteChecksDrawASatelliteWhenBothPointsExist)
{
    for (const float start : {200.0f, 0.0f}) {
        SCOPED_TRACE(start);
        Engine::crtSrand(31);
        cTrooperBase* unit = trooper(0, start);
        hold(unit);
        untilRouteCheck(*unit);
        const float next = Engine::randomFloat(0.0f, 1.0f);
        Engine::crtSrand(31);
        for (int i = 0; i < 4; ++i)
            Engine::randomFloat(0.0f, 1.0f);
        if (start > 0.0f)
            Engine::randomInt(0, 1);
        EXPECT_EQ(Engine::randomFloat(0.0f, 1.0f), next);
        EXPECT_FALSE(unit->isTransferring()) << "nothing blocks it";
        m_enemies->clear();
    }
}

TEST_F(TanksAndTroopers, WireHurtsByTheTimeSpentAndItsSlowOutlastsIt)
{
    cTrooperBase* unit = trooper(0, 300.0f);
    hold(unit);
    const cVector2 at = unit->getPosition();
    cBarbWire* barbs = wire(0, at.x, at.y);
    untilWireCheck(*unit);
    EXPECT_EQ(unit->getHealth(), 100.0f) << "the first check only learns the wire";
    EXPECT_EQ(unit->getWireDamagePerSecond(), 10.0f);
    EXPECT_EQ(unit->getWireSlowFactor(), 0.5f);

    // The next check hurts by the time since the last one.
    float elapsed = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float before = unit->getWireTimer();
        play();
        if (unit->getWireTimer() < before) {
            elapsed = before + cGame::kPlayStep;
            break;
        }
    }
    EXPECT_GT(elapsed, 0.1f);
    EXPECT_EQ(unit->getHealth(), 100.0f - 10.0f * elapsed);
    EXPECT_EQ(barbs->getDealtDamage(), 10.0f * elapsed);
    EXPECT_EQ(unit->getWireSlowTimeLeft(), 2.0f);

    // Out of the wire: no more damage, but the slow lasts its time.
    m_constructions->removeConstruction(barbs);
    untilWireCheck(*unit);
    const float health = unit->getHealth();
    play(60);
    EXPECT_EQ(unit->getHealth(), health);
    EXPECT_EQ(unit->getWireDamagePerSecond(), 0.0f);
    EXPECT_EQ(unit->getWireSlowFactor(), 0.5f);
    play(62);
    EXPECT_EQ(unit->getWireSlowFactor(), 1.0f);
}

TEST_F(TanksAndTroopers, WireIsFeltOnlyOnItsOwnBridgeLevel)
{
    const float onBridge = sampleAt(2, 375.0f, 600.0f);
    ASSERT_TRUE(road(2).isOnBridge(onBridge));
    struct Case {
        const char* what;
        int unitRoad;
        float unitAt;
        int wireRoad;
        bool felt;
    };
    const Case cases[] = {
        {"on the bridge, wire below", 2, onBridge, 3, false},
        {"below the bridge, wire on it", 3, sampleAt(3, 375.0f, 600.0f), 2, false},
        {"on the bridge, wire on it", 2, onBridge, 2, true},
        {"below, wire below", 3, sampleAt(3, 375.0f, 600.0f), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cTrooperBase* unit = trooper(c.unitRoad, c.unitAt);
        hold(unit);
        cBarbWire* barbs = wire(c.wireRoad, 375.0f, 600.0f);
        EXPECT_EQ(barbs->isOffBridge(), c.wireRoad == 3);
        untilWireCheck(*unit);
        untilWireCheck(*unit);
        EXPECT_EQ(unit->getWireSlowFactor(), c.felt ? 0.5f : 1.0f);
        EXPECT_EQ(unit->getHealth() < 100.0f, c.felt);
        m_constructions->removeAll();
        m_enemies->clear();
    }
}

// Blocked 80 samples ahead or 30 behind by something on its level, a trooper
// walks straight onto its road's satellite, 80 samples on, and follows it.
TEST_F(TanksAndTroopers, ABlockedTrooperStepsOntoTheSatellite)
{
    for (const float offset : {80.0f, -30.0f}) {
        SCOPED_TRACE(offset);
        cTrooperBase* unit = trooper(0, 400.0f);
        hold(unit);
        cVector2 block;
        ASSERT_TRUE(road(0).getPointAt(400.0f + offset, block));
        hedgehog(0, block.x, block.y);
        untilRouteCheck(*unit);
        ASSERT_TRUE(unit->isTransferring());
        cPath* satellite = road(0).getSatellites()[0];
        EXPECT_EQ(unit->getWalkedPath(), satellite);
        EXPECT_EQ(unit->getPath(), &road(0)) << "its main path stays";
        cVector2 target;
        satellite->getPointAt(unit->getDistance(), target);
        const cVector2 from = unit->getPosition();
        EXPECT_NEAR(unit->getTransferHeading(), std::atan2(target.y - from.y, target.x - from.x), 1e-6f);
        const cVector2 onRoad = unit->getPosition();
        EXPECT_FLOAT_EQ(unit->getDistance(), static_cast<float>(satellite->findNearestPointFrom(onRoad.x, onRoad.y, 400)) + 80.0f);

        // Fast enough to arrive before the next route check.
        unit->setSpeed(150.0f);
        for (int i = 0; i < 40 && unit->isTransferring(); ++i)
            play();
        EXPECT_FALSE(unit->isTransferring());
        EXPECT_EQ(unit->getPathDeviation(), cVector2()) << "on a satellite without deviation";
        EXPECT_NEAR(unit->getPosition().x, target.x, 1e-3f);
        EXPECT_NEAR(unit->getPosition().y, target.y, 1e-3f);
        m_constructions->removeAll();
        m_enemies->clear();
    }
}

TEST_F(TanksAndTroopers, ATrooperStaysWhenTheBlockIsOnAnotherLevelOrThereIsNoSatellite)
{
    // On the bridge, a tank below it 80 samples ahead.
    const float onBridge = sampleAt(2, 330.0f, 600.0f);
    cVector2 ahead;
    ASSERT_TRUE(road(2).getPointAt(onBridge + 80.0f, ahead));
    cTrooperBase* high = trooper(2, onBridge);
    hold(high);
    cTankBase* below = vehicle(2, 3, sampleAt(3, ahead.x, ahead.y));
    hold(below);
    ASSERT_TRUE(below->isOffBridge());
    ASSERT_FALSE(high->isOffBridge());
    // On road 4, without satellites, with a hedgehog right ahead.
    cTrooperBase* alone = trooper(4, 200.0f);
    hold(alone);
    cVector2 block;
    ASSERT_TRUE(road(4).getPointAt(280.0f, block));
    hedgehog(4, block.x, block.y);
    for (int i = 0; i < 3; ++i) {
        untilRouteCheck(*high);
        untilRouteCheck(*alone);
    }
    EXPECT_FALSE(high->isTransferring());
    EXPECT_EQ(high->getWalkedPath(), &road(2));
    EXPECT_FALSE(alone->isTransferring());
    EXPECT_EQ(alone->getWalkedPath(), &road(4));
}

// On a satellite, a trooper goes back to its main path, 80 samples past its
// place there, with a new deviation, as soon as both that point and 30
// behind its place are clear.
TEST_F(TanksAndTroopers, ATrooperComesBackWhenTheWayIsClear)
{
    cTrooperBase* unit = trooper(0, 400.0f);
    hold(unit);
    cVector2 block;
    ASSERT_TRUE(road(0).getPointAt(480.0f, block));
    // Wide enough to block 30 samples behind the trooper's place once it is on the trail.
    const std::string wide = R"(<c self_radius="40"><sprite rect="0,0,24,24"/></c>)";
    const Engine::cXML description(wide.data(), wide.size());
    cHedgehog* blocker = hedgehog(0, block.x, block.y, &description);
    untilRouteCheck(*unit);
    ASSERT_EQ(unit->getWalkedPath(), road(0).getSatellites()[0]);
    unit->setSpeed(150.0f);
    for (int i = 0; i < 40 && unit->isTransferring(); ++i)
        play();
    ASSERT_FALSE(unit->isTransferring());
    hold(unit);
    untilRouteCheck(*unit);

    EXPECT_EQ(unit->getWalkedPath(), road(0).getSatellites()[0]) << "still blocked behind its place";
    blocker->onDestroyed();
    play();
    ASSERT_TRUE(m_constructions->getConstructions().empty());

    Engine::crtSrand(5);
    untilRouteCheck(*unit);
    ASSERT_TRUE(unit->isTransferring());
    EXPECT_EQ(unit->getWalkedPath(), &road(0));
    const cVector2 at = unit->getPosition();
    EXPECT_NEAR(unit->getDistance(), static_cast<float>(road(0).findNearestPoint(at.x, at.y)) + 80.0f, 1.0f);
    // The deviation took two draws.
    const float next = Engine::randomFloat(0.0f, 1.0f);
    Engine::crtSrand(5);
    Engine::randomFloat(0.0f, 1.0f);
    Engine::randomFloat(0.0f, 1.0f);
    EXPECT_EQ(Engine::randomFloat(0.0f, 1.0f), next);
}

// The end of a side trail is not the base: a trooper that reaches it steps
// back onto its road there and walks on, costing no life, and does not take
// the trail again where it ends.
TEST_F(TanksAndTroopers, TheEndOfASatelliteLeadsBackToTheRoad)
{
    // Road 0 blocked all along the trail, so that the trooper never comes back early.
    for (float x = 100.0f; x <= 900.0f; x += 20.0f)
        hedgehog(0, x, 300.0f);
    cTrooperBase* unit = trooper(0, 390.0f);
    hold(unit);
    untilRouteCheck(*unit);
    cPath* satellite = road(0).getSatellites()[0];
    ASSERT_EQ(unit->getWalkedPath(), satellite);
    const std::int32_t lives = state().m_lives;
    unit->setSpeed(60.0f);
    for (int i = 0; i < 60 * 40 && m_enemies->getEnemyCount() == 1 && unit->getWalkedPath() == satellite; ++i)
        play();
    ASSERT_EQ(m_enemies->getEnemyCount(), 1u) << "it did not leave the field";
    EXPECT_EQ(unit->getWalkedPath(), &road(0));
    EXPECT_GT(unit->getDistance(), sampleAt(0, 880.0f, 300.0f));
    EXPECT_EQ(state().m_lives, lives);
    // The hedgehog behind it still blocks, but the trail has ended: the
    // trooper walks on along the road instead of going back onto the trail's end.
    for (int i = 0; i < 60 * 10 && m_enemies->getEnemyCount() == 1 && unit->getPosition().x < 960.0f; ++i)
        play();
    EXPECT_EQ(unit->getWalkedPath(), &road(0));
    EXPECT_GE(unit->getPosition().x, 960.0f) << "past the last hedgehog";
}

} // namespace
