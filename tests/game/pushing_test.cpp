// Push groups and crossroads on the roads' level: a faster vehicle joins a
// slower one ahead and keeps its pace; a vehicle heading away or on another
// bridge level does not join; a vehicle pushes a hedgehog at the speed its
// pressure wins against the resistance, which wears the hedgehog; a blocked
// member or the stop point stops the whole group; a middle member's death
// splits the group behind it; plain wire under a leader on its level is
// crushed. Crossroads let one direction in at a time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/roads_fixture.h"

namespace {

using Engine::cVector2;
using roadstest::Roads;

class Pushing : public Roads {
protected:
    /** Plays until the two objects share a group, at most the given steps; the steps taken. */
    int untilJoined(const iCollisionObject* a, const iCollisionObject* b, int most = 600)
    {
        int steps = 0;
        for (; steps < most && groupOf(a) != groupOf(b); ++steps)
            play();
        return steps;
    }
    /** The registry as the union of the groups, each object once, and each found in its group. */
    void expectRegistryIsTheGroups() const
    {
        std::vector<const iCollisionObject*> members;
        for (const auto& group : m_constructions->getPushGroups()) {
            members.insert(members.end(), group->getMembers().begin(), group->getMembers().end());
            for (const iCollisionObject* member : group->getMembers())
                EXPECT_EQ(m_constructions->findGroupOf(member), group.get());
        }
        std::vector<const iCollisionObject*> registry(m_constructions->getColliders().begin(), m_constructions->getColliders().end());
        std::sort(members.begin(), members.end());
        std::sort(registry.begin(), registry.end());
        EXPECT_EQ(members, registry);
    }
};

TEST_F(Pushing, AFasterVehicleJoinsTheSlowerAheadAndKeepsItsPace)
{
    cTankBase* slow = vehicle(3, 0, 300.0f);
    cTankBase* fast = vehicle(4, 0, 100.0f);
    const int steps = untilJoined(fast, slow);
    ASSERT_LT(steps, 600);
    const cPushGroup* group = groupOf(slow);
    EXPECT_EQ(group->getFront(), slow);
    EXPECT_EQ(group->getBack(), fast);
    EXPECT_EQ(fast->getSpeed(), 20.0f);
    EXPECT_EQ(slow->getSpeed(), 20.0f);
    const float gap = slow->getDistance() - fast->getDistance();
    play(120);
    EXPECT_NEAR(slow->getDistance() - fast->getDistance(), gap, 1e-3f) << "they never separate";
    expectRegistryIsTheGroups();
}

TEST_F(Pushing, OnlyTheLeaderJoinsAndOnlyTheGroupAhead)
{
    cTankBase* back = vehicle(2, 0, 200.0f);
    hold(back);
    cTankBase* front = vehicle(2, 0, 230.0f);
    hold(front);
    // Overlapping, but heading away from the one behind.
    EXPECT_FALSE(m_constructions->checkCollisions(front, 1.0f, 0.0f));
    EXPECT_TRUE(m_constructions->checkCollisions(back, 1.0f, 0.0f));
    EXPECT_EQ(groupOf(back), groupOf(front));
    EXPECT_FALSE(m_constructions->checkCollisions(back, 1.0f, 0.0f)) << "a member behind the front checks nothing";
}

// A vehicle on the bridge and a hedgehog below it meet only where both are
// near one of the bridge's ends.
TEST_F(Pushing, BridgeLevelsMeetOnlyNearTheBridgeEnds)
{
    cTankBase* high = vehicle(2, 2, sampleAt(2, 375.0f, 600.0f));
    hold(high);
    ASSERT_FALSE(high->isOffBridge());
    cHedgehog* below = hedgehog(3, 385.0f, 600.0f);
    ASSERT_TRUE(below->isOffBridge());
    EXPECT_FALSE(m_constructions->checkCollisions(high, 1.0f, 0.0f));

    cTankBase* ramp = vehicle(2, 2, sampleAt(2, 290.0f, 600.0f));
    hold(ramp);
    ASSERT_TRUE(ramp->isOffBridge());
    cHedgehog* onBridge = hedgehog(2, 305.0f, 600.0f);
    ASSERT_FALSE(onBridge->isOffBridge());
    EXPECT_TRUE(m_constructions->checkCollisions(ramp, 1.0f, 0.0f));
    EXPECT_EQ(groupOf(ramp), groupOf(onBridge));
}

// Speed v = living distance x pressures / (living time x resistances), at
// most the slowest vehicle's; the hedgehog in front wears at max hp x v /
// living distance.
TEST_F(Pushing, PressureAgainstResistanceGivesTheSpeedAndTheWear)
{
    struct Case {
        const char* what;
        std::vector<int> pushers;
        const char* hedgehog;
        float speed;
        float wear;
    };
    const Case cases[] = {
        {"one tank", {2}, nullptr, 50.0f / 7.0f, 500.0f / 7.0f},
        {"two tanks", {2, 2}, nullptr, 100.0f / 7.0f, 1000.0f / 7.0f},
        {"a bike", {1}, nullptr, 25.0f / 7.0f, 250.0f / 7.0f},
        {"resistance 2", {2}, R"(<c resistance="2,2,2"><sprite rect="0,0,24,24"/></c>)", 25.0f / 7.0f, 250.0f / 7.0f},
        {"faster than the tank", {3}, R"(<c living_time="1" hp="100"><sprite rect="0,0,24,24"/></c>)", 20.0f, 200.0f},
        {"bad values keep the defaults", {2},
         R"(<c resistance="0" living_time="-1" living_distance="0.5" hp="500"><sprite rect="0,0,24,24"/></c>)",
         50.0f / 7.0f, 500.0f / 7.0f},
        {"hit points not a number", {2}, R"(<c hp="nan"><sprite rect="0,0,24,24"/></c>)", 50.0f / 7.0f, 500.0f / 7.0f},
        {"too far to count", {2}, R"(<c living_distance="5e9"><sprite rect="0,0,24,24"/></c>)", 50.0f / 7.0f,
         500.0f / 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Engine::cXML> description;
        if (c.hedgehog != nullptr)
            description = std::make_unique<Engine::cXML>(c.hedgehog, std::strlen(c.hedgehog));
        cVector2 at;
        ASSERT_TRUE(road(0).getPointAt(400.0f, at));
        cHedgehog* obstacle = hedgehog(0, at.x, at.y, description.get());
        std::vector<cTankBase*> tanks;
        for (size_t i = 0; i < c.pushers.size(); ++i)
            tanks.push_back(vehicle(c.pushers[i], 0, 300.0f - 50.0f * static_cast<float>(i)));
        for (cTankBase* tank : tanks)
            ASSERT_LT(untilJoined(tank, obstacle), 900);
        EXPECT_FLOAT_EQ(obstacle->getSpeed(), c.speed);
        for (cTankBase* tank : tanks)
            EXPECT_FLOAT_EQ(tank->getSpeed(), c.speed);
        EXPECT_NEAR(obstacle->getPushSpeed(), c.wear, c.wear * 1e-5f);
        EXPECT_EQ(m_constructions->getPushedCount(), 1u);
        m_enemies->clear();
        m_constructions->removeAll();
    }
    EXPECT_EQ(traced("(WW) Hedgehog \"resistance\""), 1);
    EXPECT_EQ(traced("(WW) Hedgehog \"living_time\""), 1);
    EXPECT_EQ(traced("(WW) Hedgehog \"living_distance\""), 2);
    EXPECT_EQ(traced("(WW) Hedgehog \"hp\""), 1);
    EXPECT_GE(traced("average speed "), 1);
}

// A member that may not move stops its whole group; a hedgehog at the stop
// point stops it too but keeps wearing while vehicles press it.
TEST_F(Pushing, ABlockedMemberOrTheStopPointStopsTheGroup)
{
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(300.0f, at));
    cHedgehog* obstacle = hedgehog(0, at.x, at.y);
    cTankBase* tank = vehicle(2, 0, 200.0f);
    ASSERT_LT(untilJoined(tank, obstacle), 600);
    cVector2 stop;
    ASSERT_TRUE(road(0).getPointAt(obstacle->getDistance() + 60.0f, stop));
    m_constructions->setStopPoint(stop);
    for (int i = 0; i < 600 && obstacle->getSpeed() > 0.0f; ++i)
        play();
    EXPECT_TRUE(obstacle->touchesStopPoint());
    EXPECT_EQ(obstacle->getSpeed(), 0.0f);
    EXPECT_EQ(tank->getSpeed(), 0.0f);
    EXPECT_NEAR(obstacle->getPushSpeed(), 500.0f / 7.0f, 1e-3f) << "it still wears";
    const float distance = tank->getDistance();
    play(30);
    EXPECT_EQ(tank->getDistance(), distance);
}

// A stack of hedgehogs whose front one stands at the stop point: the tank
// presses the one in front of it, which wears out although it does not touch
// the point itself, then the next; the tank is held only until both broke.
TEST_F(Pushing, AStackAtTheStopPointWearsThroughOneHedgehogAfterTheOther)
{
    cVector2 front;
    cVector2 behind;
    ASSERT_TRUE(road(0).getPointAt(400.0f, front));
    ASSERT_TRUE(road(0).getPointAt(350.0f, behind));
    m_constructions->setStopPoint(front);
    // Breaking costs the pusher nothing here: the tank outlives both.
    const std::string harmless = R"(<c hp="500" self_radius="12" damage="0,0,0"><sprite rect="0,0,24,24" hotspot="12,12"/></c>)";
    const Engine::cXML description(harmless.data(), harmless.size());
    cHedgehog* atStop = hedgehog(0, front.x, front.y, &description);
    cHedgehog* pressed = hedgehog(0, behind.x, behind.y, &description);
    ASSERT_TRUE(atStop->touchesStopPoint());
    ASSERT_FALSE(pressed->touchesStopPoint());
    cTankBase* tank = vehicle(2, 0, 250.0f);
    ASSERT_LT(untilJoined(tank, atStop, 900), 900) << "the tank pushes the stack together";
    EXPECT_EQ(tank->getSpeed(), 0.0f) << "the stop point holds the group";
    EXPECT_GT(pressed->getPushSpeed(), 0.0f) << "the hedgehog the tank presses wears";
    const auto standing = [&] { return m_constructions->getConstructions().size(); };
    int steps = 0;
    for (; steps < 60 * 60 && standing() > 0; ++steps)
        play();
    EXPECT_EQ(standing(), 0u) << "both hedgehogs broke";
    ASSERT_EQ(m_enemies->getEnemyCount(), 1u);
    play(30);
    EXPECT_GT(tank->getSpeed(), 0.0f) << "the tank drives on";
}

// A hedgehog that ran into the back of a vehicle (where roads meet, or its
// pusher died) pushes nothing: stuck at the stop point behind the vehicle,
// it must not hold the vehicle for ever.
TEST_F(Pushing, AHedgehogBehindTheLastVehicleHoldsNothing)
{
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(400.0f, at));
    m_constructions->setStopPoint(at);
    cHedgehog* stuck = hedgehog(0, at.x, at.y);
    ASSERT_TRUE(stuck->touchesStopPoint());
    cTankBase* tank = vehicle(2, 0, 430.0f);
    hold(tank);
    ASSERT_TRUE(m_constructions->checkCollisions(stuck, 1.0f, 0.0f)) << "the hedgehog joins the tank's group from behind";
    ASSERT_EQ(groupOf(stuck), groupOf(tank));
    EXPECT_EQ(tank->getSpeed(), 30.0f) << "the tank drives at its own speed";
    EXPECT_EQ(stuck->getSpeed(), 0.0f) << "the hedgehog stands";
    const float from = tank->getDistance();
    play(60);
    EXPECT_GT(tank->getDistance(), from + 20.0f);
}

// The member ahead of a dead one keeps its group; each one behind becomes a
// group of its own: a vehicle drives on at its own speed.
TEST_F(Pushing, ADeathInTheMiddleSplitsTheGroupBehindIt)
{
    cTankBase* front = vehicle(3, 0, 340.0f);
    cTankBase* middle = vehicle(4, 0, 270.0f);
    cTankBase* back = vehicle(4, 0, 200.0f);
    ASSERT_LT(untilJoined(middle, front), 600);
    ASSERT_LT(untilJoined(back, front), 600);
    EXPECT_EQ(groupOf(front)->getMembers().size(), 3u);
    middle->onHit(10000.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(groupOf(front)->getMembers().size(), 1u);
    ASSERT_NE(groupOf(back), groupOf(front));
    EXPECT_EQ(groupOf(back)->getMembers().size(), 1u);
    EXPECT_EQ(back->getSpeed(), 60.0f);
    EXPECT_EQ(front->getSpeed(), 20.0f);
    play();
    expectRegistryIsTheGroups();
    EXPECT_EQ(m_constructions->getPushGroups().size(), 2u) << "the emptied groups are gone";
    ASSERT_LT(untilJoined(back, front), 600) << "they join again as soon as they touch";
}

// Plain wire under the leader of a group on its own level is crushed, costing
// the vehicle its share of health; wire under a follower, or on the bridge
// above a vehicle, stays.
TEST_F(Pushing, WireIsCrushedOnlyByALeaderOnItsLevel)
{
    cTankBase* leader = vehicle(2, 0, 200.0f);
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(260.0f, at));
    cBarbWire* crushed = wire(0, at.x, at.y);
    for (int i = 0; i < 300 && !m_constructions->getConstructions().empty(); ++i)
        play();
    EXPECT_TRUE(m_constructions->getConstructions().empty());
    EXPECT_EQ(leader->getHealth(), 400.0f - 400.0f * 0.25f);
    (void)crushed;

    // Behind a pushed hedgehog the tank no longer leads.
    ASSERT_TRUE(road(0).getPointAt(leader->getDistance() + 60.0f, at));
    cHedgehog* obstacle = hedgehog(0, at.x, at.y);
    ASSERT_LT(untilJoined(leader, obstacle), 300);
    const cVector2 under = leader->getPosition();
    wire(0, under.x, under.y);
    play(10);
    EXPECT_EQ(m_constructions->getConstructions().size(), 2u);
    EXPECT_EQ(leader->getHealth(), 300.0f);

    // A tank below the bridge under wire on it.
    cTankBase* below = vehicle(2, 3, sampleAt(3, 375.0f, 600.0f));
    hold(below);
    cBarbWire* high = wire(2, 375.0f, 600.0f);
    ASSERT_FALSE(high->isOffBridge());
    EXPECT_FALSE(m_constructions->checkCollisions(below, 0.0f, 1.0f));
    EXPECT_EQ(below->getHealth(), 400.0f);
    EXPECT_EQ(m_constructions->getConstructions().size(), 3u);
}

// ---------------------------------------------------------------- crossroads

// Roads with satellites passing the circle get entries keyed by their index
// in the level's list; roads entering at one place share a direction group.
TEST_F(Pushing, CrossroadEntriesAndDirectionGroups)
{
    const cCrossroad& crossroad = *m_constructions->getCrossroads().at(0);
    EXPECT_EQ(crossroad.getId(), 1);
    ASSERT_EQ(crossroad.getEntries().size(), 2u) << "road 4 has no satellites";
    EXPECT_EQ(crossroad.getEntries().at(0).m_path, &road(0));
    EXPECT_EQ(crossroad.getEntries().at(0).m_group, 0u);
    EXPECT_EQ(crossroad.getEntries().at(1).m_path, &road(1));
    EXPECT_EQ(crossroad.getEntries().at(1).m_group, 1u);
    EXPECT_EQ(crossroad.getGroupCount(), 2u);
    const cCrossroad::sEntry& west = crossroad.getEntries().at(0);
    EXPECT_NEAR(west.m_first, sampleAt(0, 460.0f, 300.0f), 1.0f) << "just outside the circle";
    EXPECT_NEAR(west.m_last, sampleAt(0, 540.0f, 300.0f), 1.0f);

    // A second road entering beside road 0 joins its group; the list's order numbers the groups.
    cPath beside(4);
    for (int x : {-100, 300, 700, 1100})
        beside.addBasePoint(cVector2(static_cast<float>(x), 310.0f));
    beside.build();
    beside.addSatellite(road(0).getSatellites()[0]);
    const cCrossroad mixed(7, 500.0f, 300.0f, 40.0f, {&road(1), &beside, &road(0)});
    ASSERT_EQ(mixed.getEntries().size(), 3u);
    EXPECT_EQ(mixed.findEntry(&road(1))->m_group, 0u);
    EXPECT_EQ(mixed.findEntry(&beside)->m_group, 1u);
    EXPECT_EQ(mixed.findEntry(&road(0))->m_group, 1u);
    beside.removeSatellite(road(0).getSatellites()[0]);
}

// A vehicle of the second road stops where it first overlaps the circle while
// one of the first road is inside, its queue with it, and goes on once that
// one has left it.
TEST_F(Pushing, ACrossingVehicleWaitsUntilTheCircleIsEmpty)
{
    cTankBase* first = vehicle(2, 1, sampleAt(1, 500.0f, 280.0f));
    ASSERT_EQ(first->getCrossroadId(), 1);
    cTankBase* second = vehicle(4, 0, sampleAt(0, 420.0f, 300.0f));
    cTankBase* follower = vehicle(2, 0, sampleAt(0, 380.0f, 300.0f));
    for (int i = 0; i < 120 && second->isMoving(); ++i)
        play();
    ASSERT_FALSE(second->isMoving());
    ASSERT_EQ(first->getCrossroadId(), 1) << "the first is still inside";
    const float reach = second->getSelfRadius() + 40.0f;
    const cVector2 d = second->getPosition() - cVector2(500.0f, 300.0f);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), reach, 0.5f) << "it waits at the edge";
    EXPECT_EQ(second->getCrossroadId(), 0);
    ASSERT_LT(untilJoined(follower, second), 240);
    EXPECT_EQ(follower->getSpeed(), 0.0f) << "its queue waits with it";

    for (int i = 0; i < 600 && !second->isMoving(); ++i)
        play();
    EXPECT_TRUE(second->isMoving());
    EXPECT_EQ(first->getCrossroadId(), 0);
    EXPECT_EQ(second->getCrossroadId(), 1);
    EXPECT_EQ(m_constructions->getCrossroads()[0]->getCurrentGroup(), 0u);
    EXPECT_EQ(m_constructions->getCrossroads()[0]->getOccupants(), 1u);
    EXPECT_EQ(follower->getSpeed(), 30.0f) << "the queue drives at its slowest";
}

// Two directions that meet in a crossroad never join one group: the one
// waiting at the edge would hold the one inside for ever. Elsewhere vehicles
// of two roads join as ever.
TEST_F(Pushing, DirectionsNeverJoinAtACrossroad)
{
    cTankBase* waiting = vehicle(2, 1, sampleAt(1, 500.0f, 280.0f));
    hold(waiting);
    cTankBase* passing = vehicle(2, 0, sampleAt(0, 480.0f, 300.0f));
    hold(passing);
    ASSERT_LT((waiting->getPosition() - passing->getPosition()).length(), 32.0f) << "they overlap";
    EXPECT_FALSE(m_constructions->checkCollisions(passing, 1.0f, 0.0f));
    EXPECT_NE(groupOf(passing), groupOf(waiting));

    // Road 4 takes no part in the crossroad: its vehicle joins the one ahead
    // as soon as it is placed.
    cTankBase* diagonal = vehicle(2, 4, sampleAt(4, 480.0f, 280.0f));
    ASSERT_LT((waiting->getPosition() - diagonal->getPosition()).length(), 32.0f);
    EXPECT_EQ(groupOf(diagonal), groupOf(waiting));
}

// A vehicle that one crossroad holds passes a second, overlapping one even
// while another direction holds that; a road without satellites is never
// stopped.
TEST_F(Pushing, AHeldVehiclePassesASecondCrossroad)
{
    cCrossroad near(1, 500.0f, 300.0f, 40.0f, m_world->getPaths());
    cCrossroad overlapping(2, 530.0f, 300.0f, 40.0f, m_world->getPaths());
    // Placed by hand: the level's own crossroad is left out of it.
    cTankBase* across = vehicle(2, 1, sampleAt(1, 530.0f, 300.0f) - 30.0f);
    hold(across);
    across->setCrossroadId(0);
    ASSERT_TRUE(overlapping.tryPass(across));
    ASSERT_EQ(across->getCrossroadId(), 2);
    cTankBase* along = vehicle(2, 0, sampleAt(0, 480.0f, 300.0f));
    hold(along);
    along->setCrossroadId(0);
    EXPECT_FALSE(overlapping.tryPass(along)) << "held by nobody, another direction inside";
    ASSERT_TRUE(near.tryPass(along));
    EXPECT_EQ(along->getCrossroadId(), 1);
    EXPECT_TRUE(overlapping.tryPass(along)) << "held by the first crossroad";
    EXPECT_EQ(overlapping.getOccupants(), 1u);

    cTankBase* diagonal = vehicle(2, 4, sampleAt(4, 500.0f, 300.0f));
    hold(diagonal);
    EXPECT_TRUE(overlapping.tryPass(diagonal));
    EXPECT_TRUE(near.tryPass(diagonal));
    EXPECT_EQ(diagonal->getCrossroadId(), 0);
    near.leave(along);
    overlapping.leave(across);
}

} // namespace
