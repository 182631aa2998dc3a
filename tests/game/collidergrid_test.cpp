// The constructions manager's questions about a point ask a grid of the
// registered objects: which objects lie near a point, in registry order, and
// which group a leading object joins, in the groups' order. Over seeded
// layouts (objects on cell borders, reaches over many cells, objects moving
// from cell to cell, objects that do not tell their moves) the grid answers
// as a walk of every object does, and a battle of pushing queues plays the
// same either way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/constructions/collidergrid.h"
#include "game/roads_fixture.h"
#include "game/units/enemybase.h"

namespace {

using Engine::cVector2;
using roadstest::Roads;

/** A collision object that does not tell its moves: the test sets its place and radius. */
class cLoose final : public iCollisionObject {
public:
    cLoose(cVector2 at, float radius) : m_position(at), m_radius(radius) {}
    float getSelfRadius() const override { return m_radius; }
    cVector2 getPosition() const override { return m_position; }
    float getDistance() const override { return 0.0f; }
    cPath* getPath() const override { return nullptr; }
    void moveToPath(cPath* /*path*/) override {}
    bool isMoving() const override { return false; }
    void setSpeed(float /*speed*/) override {}
    float getSpeed() const override { return 0.0f; }
    float getBaseSpeed() const override { return 0.0f; }
    bool isOffBridge() const override { return false; }
    std::int32_t getCollisionType() const override { return kCollisionHedgehog; }
    std::int32_t getCrossroadId() const override { return 0; }
    void setCrossroadId(std::int32_t /*id*/) override {}

    cVector2 m_position;
    float m_radius;
};

/** A cell border of the grid, `cells` cells from its left (or top) edge. */
float border(int cells)
{
    return cColliderGrid::kLeft + static_cast<float>(cells) * cColliderGrid::kCellSize;
}

class ColliderGrid : public Roads {
protected:
    void TearDown() override
    {
        cConstructionsManager::setNeighbourGrid(true);
        Roads::TearDown();
    }

    std::uint32_t next(std::uint32_t below) { return (m_random = m_random * 1103515245u + 12345u) / 65536u % below; }
    float between(float low, float high) { return low + (high - low) * static_cast<float>(next(10001)) / 10000.0f; }

    std::vector<iCollisionObject*> near(float x, float y, float r, const iCollisionObject* excluded, bool firstOnly,
                                        bool grid) const
    {
        cConstructionsManager::setNeighbourGrid(grid);
        std::vector<iCollisionObject*> found = m_constructions->findObjectsNear(x, y, r, excluded, firstOnly);
        cConstructionsManager::setNeighbourGrid(true);
        return found;
    }

    /** Every question of a set of points and reaches, asked of the grid and by the walk. */
    void expectNearAlike(const std::vector<cVector2>& points)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const std::vector<float> reaches = {0.0f, 4.0f, 45.0f, 130.0f, 300.0f, 700.0f, 5000.0f, -20.0f, -60.0f, nan};
        const std::vector<iCollisionObject*>& registry = m_constructions->getColliders();
        for (const cVector2& at : points)
            for (const float r : reaches) {
                const iCollisionObject* excluded = registry.empty() || next(3) != 0 ? nullptr : registry[next(static_cast<std::uint32_t>(registry.size()))];
                for (const bool firstOnly : {true, false}) {
                    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y) + " r " + std::to_string(r) +
                                 (firstOnly ? " first" : " all"));
                    EXPECT_EQ(near(at.x, at.y, r, excluded, firstOnly, true), near(at.x, at.y, r, excluded, firstOnly, false));
                    ++m_questions;
                }
            }
    }

    std::uint32_t m_random = 1;
    int m_questions = 0;
};

TEST_F(ColliderGrid, NearQuestionsFindWhatTheWalkFindsOnSeededLayouts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        m_random = seed;
        m_enemies->clear();
        m_constructions->removeAll();
        std::vector<std::unique_ptr<cLoose>> loose;
        std::vector<cVector2> points;
        for (int i = 0; i < 30; ++i) {
            const int path = static_cast<int>(next(5));
            vehicle(1 + static_cast<int>(next(4)), path, between(0.0f, static_cast<float>(road(path).getPointCount())));
        }
        for (int i = 0; i < 12; ++i) {
            // On cell borders and corners, and anywhere.
            const float x = next(2) == 0 ? border(38 + static_cast<int>(next(8))) : between(-150.0f, 1150.0f);
            const float y = next(2) == 0 ? border(34 + static_cast<int>(next(8))) : between(-150.0f, 950.0f);
            hedgehog(static_cast<int>(next(5)), x, y);
            points.emplace_back(x, y);
        }
        // Objects that do not tell their moves, one nowhere and one of a negative radius among them.
        for (const auto& [at, radius] : std::vector<std::pair<cVector2, float>>{
                 {{border(40), border(36)}, 20.0f}, {{nan, 300.0f}, 10.0f}, {{620.0f, 310.0f}, -8.0f}, {{5000.0f, -4000.0f}, 30.0f}}) {
            loose.push_back(std::make_unique<cLoose>(at, radius));
            m_constructions->addCollider(loose.back().get());
        }
        for (int round = 0; round < 4; ++round) {
            std::vector<cVector2> asked = points;
            for (const iCollisionObject* object : m_constructions->getColliders())
                asked.push_back(object->getPosition());
            for (int i = 0; i < 12; ++i)
                asked.emplace_back(between(-300.0f, 1300.0f), between(-300.0f, 1100.0f));
            asked.emplace_back(border(40), border(36));
            asked.emplace_back(nan, 0.0f);
            asked.emplace_back(1.0e30f, 300.0f);
            expectNearAlike(asked);
            // Vehicles drive on across cells, pushing and queueing; the loose objects jump.
            play(40);
            loose[0]->m_position += cVector2(between(-90.0f, 90.0f), between(-90.0f, 90.0f));
            loose[2]->m_position = cVector2(between(0.0f, 1000.0f), between(0.0f, 800.0f));
        }
        m_constructions->removeAll();
    }
    EXPECT_GT(m_questions, 10000);
}

// Two objects within reach: the first registered wins, though the grid
// visits the cell of the other first; two groups ahead of a leader: the
// group kept first is joined.
TEST_F(ColliderGrid, TheEarliestOfEqualsWinsWhicheverCellTheGridVisitsFirst)
{
    const float x = border(44);
    const float y = border(37);
    cHedgehog* leader = hedgehog(0, x, y);
    cHedgehog* older = hedgehog(0, x + 20.0f, y + 5.0f);
    cHedgehog* newer = hedgehog(0, x + 5.0f, y - 20.0f);
    ASSERT_EQ(m_constructions->findObjectsNear(x, y, 0.0f, nullptr, false), (std::vector<iCollisionObject*>{leader}));
    EXPECT_EQ(m_constructions->findObjectsNear(x, y, 15.0f, leader, true), (std::vector<iCollisionObject*>{older}));
    EXPECT_EQ(m_constructions->findObjectsNear(x, y, 15.0f, leader, false), (std::vector<iCollisionObject*>{older, newer}));
    const float heading = std::sqrt(0.5f);
    ASSERT_TRUE(m_constructions->checkCollisions(leader, heading, -heading));
    EXPECT_EQ(groupOf(leader), groupOf(older));
    EXPECT_NE(groupOf(leader), groupOf(newer));
}

/** One seeded battle of queues and hedgehogs on the crossing roads, traced step by step. */
class PushingBattle : public ColliderGrid {
protected:
    std::string battle(bool grid)
    {
        cConstructionsManager::setNeighbourGrid(grid);
        m_enemies->clear();
        m_constructions->removeAll();
        m_random = 77;
        Engine::crtSrand(77);
        // Numbered as made: a new object may take the address of one gone.
        std::map<const iCollisionObject*, int> ids;
        int made = 0;
        std::string trace;
        for (int step = 0; step < 60 * 40; ++step) {
            if (step % 7 == 0) {
                const int path = static_cast<int>(next(5));
                cVector2 start;
                road(path).getPoint(0, start);
                if (m_constructions->findObjectsNear(start.x, start.y, 45.0f, nullptr, true).empty())
                    ids[getCollisionPart(vehicle(1 + static_cast<int>(next(4)), path, 0.0f))] = made++;
            }
            if (step % 50 == 11) {
                const int path = static_cast<int>(next(5));
                cVector2 at;
                road(path).getPoint(next(road(path).getPointCount()), at);
                ids[hedgehog(path, at.x, at.y)] = made++;
            }
            if (step % 90 == 45 && m_enemies->getEnemyCount() > 0) {
                const std::vector<cEnemyBase*> units = m_enemies->getEnemies();
                units[next(static_cast<std::uint32_t>(units.size()))]->onHit(1.0e6f, cVector2(), 0);
            }
            play();
            m_mostPushed = std::max(m_mostPushed, m_constructions->getPushedCount());
            for (const auto& group : m_constructions->getPushGroups()) {
                m_longestQueue = std::max(m_longestQueue, group->getMembers().size());
                for (const iCollisionObject* member : group->getMembers()) {
                    const cVector2 at = member->getPosition();
                    trace += std::to_string(ids[member]) + "@" + std::to_string(at.x) + "," + std::to_string(at.y) + " ";
                }
                trace += "| ";
            }
            trace += "\n";
        }
        cConstructionsManager::setNeighbourGrid(true);
        return trace;
    }

    std::size_t m_longestQueue = 0;
    std::uint32_t m_mostPushed = 0;
};

TEST_F(PushingBattle, QueuesMergeAndSplitAlikeOverTheGridAndByWalks)
{
    const std::string walk = battle(false);
    const std::string grid = battle(true);
    EXPECT_GE(m_longestQueue, 4u);
    EXPECT_GE(m_mostPushed, 1u);
    EXPECT_TRUE(grid == walk);
}

// A manager that is gone no longer hears of the moves of the vehicles it filed.
TEST_F(ColliderGrid, AVehicleOutlivesTheManagerThatFiledIt)
{
    cTankBase* tank = vehicle(2, 0, 100.0f);
    m_constructions->removeCollider(tank);
    {
        cConstructionsManager other;
        other.addCollider(tank);
        const cVector2 at = tank->getPosition();
        ASSERT_EQ(other.findObjectsNear(at.x, at.y, 1.0f, nullptr, true), (std::vector<iCollisionObject*>{tank}));
    }
    play(10);
    m_constructions->addCollider(tank);
    const cVector2 at = tank->getPosition();
    EXPECT_EQ(m_constructions->findObjectsNear(at.x, at.y, 1.0f, nullptr, true), (std::vector<iCollisionObject*>{tank}));
}

} // namespace
