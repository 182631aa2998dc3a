// The constructions manager: the type masks of its place search, the count of
// pushed hedgehogs with the looped sound that follows it and the pause, its
// two draw passes split by bridge level with the bars of worn hedgehogs, the
// update that deletes destroyed constructions while its walk goes on, and the
// clearing of a mission. Hedgehogs stand on their path and carry an offset
// from it when another path takes them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/roads_fixture.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"

namespace {

using Engine::cVector2;
using roadstest::Roads;

/** A construction of any type bits, a circle of radius 10, whose update runs a given step. */
class cScripted final : public cEngineeringConstruction {
public:
    cScripted(const Engine::iXML& description, cVector2 at, std::uint32_t type)
        : cEngineeringConstruction(description, at, nullptr, nullptr), m_type(type)
    {
    }
    void update(float dt) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        cEngineeringConstruction::update(dt);
    }
    bool isOffBridge() const override { return true; }
    std::uint32_t getType() const override { return m_type; }
    bool intersects(float x, float y, float r) const override
    {
        const cVector2 d = cVector2(x, y) - m_position;
        return (10.0f + r) * (10.0f + r) > d.x * d.x + d.y * d.y;
    }
    std::function<void()> onUpdate;
    int updates = 0;

private:
    std::uint32_t m_type;
};

class Constructions : public Roads {
protected:
    cScripted* scripted(cVector2 at, std::uint32_t type)
    {
        return static_cast<cScripted*>(m_constructions->addConstruction(std::make_unique<cScripted>(*m_wireXml, at, type)));
    }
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

TEST_F(Constructions, TheSearchTakesTypesByMasks)
{
    cScripted* barbedHedgehog = scripted(cVector2(100, 100), 3);
    cScripted* plainWire = scripted(cVector2(100, 100), 2);
    cScripted* plainHedgehog = scripted(cVector2(100, 100), 1);
    EXPECT_EQ(m_constructions->findConstructionAt(105, 100, 0, 2, 1), plainWire) << "plain wire, never a barbed hedgehog";
    EXPECT_EQ(m_constructions->findConstructionAt(105, 100, 0, 2, 0), barbedHedgehog) << "any wire, the first in order";
    EXPECT_EQ(m_constructions->findConstructionAt(105, 100, 0, 1, 2), plainHedgehog);
    EXPECT_EQ(m_constructions->findConstructionAt(110, 100, 0, 3, 0), nullptr) << "exactly at the reach is outside";
    EXPECT_EQ(m_constructions->findConstructionAt(110, 100, 0.5f, 3, 0), barbedHedgehog);
    EXPECT_TRUE(m_constructions->getColliders().empty()) << "without a collision part nothing is registered";

    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(400.0f, at));
    cHedgehog* obstacle = hedgehog(0, at.x, at.y);
    EXPECT_EQ(m_constructions->getColliders(), (std::vector<iCollisionObject*>{obstacle}));
    EXPECT_EQ(m_constructions->findObjectsNear(at.x + 12.0f, at.y, 0.0f, nullptr, true).size(), 0u) << "its own radius, strictly";
    EXPECT_EQ(m_constructions->findObjectsNear(at.x + 12.0f, at.y, 0.1f, nullptr, true).size(), 1u);
}

// Two hedgehogs pushed at once count 2 and start the sound once; it stops in
// the first update after both have stopped being pushed. The pause pauses it.
TEST_F(Constructions, ThePushingSoundFollowsTheCountAndThePause)
{
    m_constructions->setHedgehogPushed(false);
    EXPECT_EQ(m_constructions->getPushedCount(), 0u);
    EXPECT_EQ(traced("pushed hedges"), 0) << "nothing to count down";
    cHedgehog* a = hedgehog(0, 100.0f, 300.0f);
    cHedgehog* b = hedgehog(2, 100.0f, 600.0f);
    a->setPushSpeed(10.0f);
    b->setPushSpeed(20.0f);
    a->setPushSpeed(15.0f);
    EXPECT_EQ(m_constructions->getPushedCount(), 2u);
    EXPECT_EQ(traced("pushed hedges 2"), 1);
    ASSERT_NE(m_constructions->getPushingSound(), nullptr);
    EXPECT_EQ(plays(cConstructionsManager::kPushingSound), 1u);

    state().m_paused = 1;
    m_constructions->updateSound();
    EXPECT_TRUE(m_constructions->getPushingSound()->isPaused());
    state().m_paused = 0;
    m_constructions->updateSound();
    EXPECT_FALSE(m_constructions->getPushingSound()->isPaused());

    a->setPushSpeed(0.0f);
    m_constructions->update(cGame::kPlayStep);
    EXPECT_NE(m_constructions->getPushingSound(), nullptr);
    b->setPushSpeed(0.0f);
    m_constructions->update(cGame::kPlayStep);
    EXPECT_EQ(m_constructions->getPushingSound(), nullptr);
    EXPECT_EQ(plays(cConstructionsManager::kPushingSound), 0u) << "the instance is gone";
}

// Constructions off bridges are drawn in the first pass, those on a bridge in
// the second; a worn hedgehog carries its bar, a whole one none.
TEST_F(Constructions, TwoPassesByBridgeLevelAndTheBarsOfWornHedgehogs)
{
    cBarbWire* low = wire(3, 375.0f, 700.0f);
    cBarbWire* high = wire(2, 375.0f, 600.0f);
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(300.0f, at));
    cHedgehog* obstacle = hedgehog(0, at.x, at.y);
    drawnCentres();
    m_constructions->draw(true);
    std::vector<cVector2> first = drawnCentres();
    ASSERT_EQ(first.size(), 2u) << "the low wire and the whole hedgehog, without a bar";
    EXPECT_NEAR(first[0].y, low->getPosition().y, 1.0f);
    m_constructions->draw(false);
    const std::vector<cVector2> second = drawnCentres();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].x, high->getPosition().x, 1.0f);
    EXPECT_NEAR(second[0].y, high->getPosition().y, 1.0f);

    cTankBase* tank = vehicle(2, 0, 200.0f);
    for (int i = 0; i < 600 && groupOf(tank) != groupOf(obstacle); ++i)
        play();
    play(30);
    ASSERT_LT(obstacle->getHealthPercent(), 100.0f) << "pushed, it wears";
    EXPECT_GT(obstacle->getHealthPercent(), 50.0f);
    drawnCentres();
    m_constructions->draw(true);
    first = drawnCentres();
    ASSERT_EQ(first.size(), 4u) << "the low wire, the hedgehog and its bar's back and fill";
    const cVector2 bar = obstacle->getPosition() + cVector2(20.0f, -30.0f);
    EXPECT_NEAR(first[2].x, bar.x, 1.0f);
    EXPECT_NEAR(first[2].y, bar.y + 2.0f, 1.0f);
}

// A construction destroyed in its own update is gone before the next one is
// updated; one removed by another's update is skipped; one added meanwhile is
// reached by the same walk.
TEST_F(Constructions, TheUpdateWalkSurvivesRemovalsAndAdditions)
{
    cScripted* first = scripted(cVector2(100, 100), 2);
    cScripted* second = scripted(cVector2(200, 100), 2);
    cScripted* third = scripted(cVector2(300, 100), 2);
    cScripted* fourth = scripted(cVector2(400, 100), 2);
    cScripted* fifth = nullptr;
    bool firstGoneBeforeSecond = false;
    first->onUpdate = [&] { first->onDestroyed(); };
    second->onUpdate = [&] {
        firstGoneBeforeSecond = m_constructions->findConstructionAt(100, 100, 0, 2, 0) == nullptr;
        m_constructions->removeConstruction(third);
        fifth = scripted(cVector2(500, 100), 2);
    };
    m_constructions->update(cGame::kPlayStep);
    EXPECT_TRUE(firstGoneBeforeSecond);
    EXPECT_EQ(fourth->updates, 1);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->updates, 1) << "added behind the walk, it is reached";
    ASSERT_EQ(m_constructions->getConstructions().size(), 3u);
    EXPECT_EQ(m_constructions->getConstructions().front().get(), second);
}

/** A vehicle on a path that no manager knows of. */
class cStranger final : public iCollisionObject {
public:
    cStranger(cPath* path, cVector2 at) : m_path(path), m_at(at) {}
    float getSelfRadius() const override { return 10.0f; }
    cVector2 getPosition() const override { return m_at; }
    float getDistance() const override { return 0.0f; }
    cPath* getPath() const override { return m_path; }
    void moveToPath(cPath*) override {}
    bool isMoving() const override { return true; }
    void setSpeed(float) override {}
    float getSpeed() const override { return 0.0f; }
    float getBaseSpeed() const override { return 0.0f; }
    bool isOffBridge() const override { return true; }
    std::int32_t getCollisionType() const override { return kCollisionVehicle; }
    std::int32_t getCrossroadId() const override { return m_crossroad; }
    void setCrossroadId(std::int32_t id) override { m_crossroad = id; }

private:
    cPath* m_path;
    cVector2 m_at;
    std::int32_t m_crossroad = 0;
};

// Clearing a mission deletes every construction and group, empties the
// registry, stops the sound, and keeps the crossroads, empty.
TEST_F(Constructions, RemoveAllKeepsEmptyCrossroads)
{
    cTankBase* tank = vehicle(2, 1, sampleAt(1, 500.0f, 290.0f));
    ASSERT_EQ(m_constructions->getCrossroads()[0]->getOccupants(), 1u);
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(300.0f, at));
    hedgehog(0, at.x, at.y)->setPushSpeed(3.0f);
    wire(0, 100.0f, 300.0f);
    ASSERT_NE(m_constructions->getPushingSound(), nullptr);
    m_enemies->clear();
    EXPECT_EQ(m_constructions->getCrossroads()[0]->getOccupants(), 0u) << "the vehicle left as it was cleared";
    (void)tank;
    cStranger stranger(&road(1), cVector2(500.0f, 300.0f));
    m_constructions->getCrossroads()[0]->tryPass(&stranger);
    ASSERT_EQ(m_constructions->getCrossroads()[0]->getOccupants(), 1u);
    m_constructions->removeAll();
    EXPECT_TRUE(m_constructions->getConstructions().empty());
    EXPECT_TRUE(m_constructions->getPushGroups().empty());
    EXPECT_TRUE(m_constructions->getColliders().empty());
    EXPECT_EQ(m_constructions->getPushingSound(), nullptr);
    EXPECT_EQ(m_constructions->getPushedCount(), 0u);
    ASSERT_EQ(m_constructions->getCrossroads().size(), 1u);
    EXPECT_EQ(m_constructions->getCrossroads()[0]->getOccupants(), 0u);
    EXPECT_EQ(traced("pushed hedges"), 1) << "cleared, not counted down";
}

// An object's group is known from its registration until it leaves the
// registry or the registry is cleared, whichever comes first.
TEST_F(Constructions, AnObjectsGroupLastsAsLongAsItsRegistration)
{
    cTankBase* tank = vehicle(2, 1, sampleAt(1, 500.0f, 290.0f));
    auto* object = static_cast<iCollisionObject*>(tank);
    const cPushGroup* group = m_constructions->findGroupOf(object);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->contains(object));

    m_constructions->removeCollider(object);
    EXPECT_EQ(m_constructions->findGroupOf(object), nullptr) << "left the registry";

    m_constructions->addCollider(object);
    ASSERT_NE(m_constructions->findGroupOf(object), nullptr);
    m_constructions->removeAll();
    EXPECT_EQ(m_constructions->findGroupOf(object), nullptr) << "the registry was cleared";
}

// A new hedgehog goes onto its path's nearest sample, turned along it, in its
// first update; given another path it keeps its offset from it.
TEST_F(Constructions, AHedgehogStandsOnItsPath)
{
    cHedgehog* obstacle = hedgehog(0, 200.0f, 305.0f);
    EXPECT_EQ(obstacle->getPosition(), cVector2(200.0f, 305.0f));
    EXPECT_TRUE(obstacle->isMoving()) << "nothing blocks it";
    EXPECT_EQ(obstacle->getBaseSpeed(), 0.0f);
    EXPECT_EQ(obstacle->getCollisionType(), kCollisionHedgehog);
    m_constructions->update(cGame::kPlayStep);
    cVector2 sample;
    ASSERT_TRUE(road(0).getPoint(static_cast<unsigned>(obstacle->getDistance()), sample));
    EXPECT_EQ(obstacle->getPosition(), sample);
    EXPECT_NEAR(obstacle->getAngle(), 0.0f, 1e-6f);
    play(60);
    EXPECT_EQ(obstacle->getPosition(), sample) << "alone it stands";
    EXPECT_EQ(obstacle->getPushSpeed(), 0.0f);
    EXPECT_EQ(obstacle->getHitPoints(), 500.0f);

    obstacle->moveToPath(road(0).getSatellites()[0]);
    EXPECT_EQ(obstacle->getPath(), road(0).getSatellites()[0]);
    EXPECT_NEAR(obstacle->getOffset().y, -40.0f, 0.5f);
    obstacle->moveToPath(nullptr);
    EXPECT_EQ(obstacle->getPath(), road(0).getSatellites()[0]);
}

} // namespace
