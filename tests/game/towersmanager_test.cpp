// The towers manager: the class a tower is made of, places, the enemy
// weapons' target search, destruction at points, automatic repair, the
// destroyed towers and the one way towers go.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "game/tower_fixture.h"
#include "game/towers/controltower.h"
#include "game/towers/engineer.h"
#include "game/towers/towerinfo.h"
#include "menus/tutorial.h"
#include "xmldocument.h"

namespace {

using namespace towertest;

class Manager : public Towers {
protected:
    // Each test begins with the towers manager already started on the fixture's data.
    void SetUp() override
    {
        Towers::SetUp();
        startTowers();
    }

    /** A node of the type-0 table named as the description to use. */
    std::unique_ptr<cNode> named(const std::string& name)
    {
        const Engine::cXML xml = enemytest::parseText("<n tower_name=\"" + name + "\" health=\"100\"/>");
        // The node is built from a parsed text whose tower_name picks the description that
        // createTower uses for type 0.
        return std::make_unique<cNode>(&xml, nullptr, 0, 1.0f, 1.0f);
    }

    /** One input step with the pointer up. */
    void step() { m_towers->handleInput(cGame::kPlayStep); }

    // This gives raw pointers to the live towers in list order, so they can be compared against an
    // expected vector.
    std::vector<cTowerBase*> live() const
    {
        std::vector<cTowerBase*> out;
        for (const auto& t : m_towers->getTowers())
            out.push_back(t.get());
        return out;
    }
};

TEST_F(Manager, OnlyTheExactTagMakesAnEngineer)
{
    struct Case {
        const char* description;
        bool engineer;
    } const cases[] = {{"exact", true}, {"plural", false}, {"capital", false}, {"nest", false}};
    for (const Case& c : cases) {
        const auto node = named(c.description);
        std::unique_ptr<cTowerBase> tower(m_towers->createTower(0, node.get(), 0, nullptr, false));
        ASSERT_NE(tower, nullptr) << c.description;
        EXPECT_EQ(dynamic_cast<cEngineer*>(tower.get()) != nullptr, c.engineer) << c.description;
    }
    std::unique_ptr<cTowerBase> control(make(1));
    EXPECT_NE(dynamic_cast<cControlTower*>(control.get()), nullptr);
    std::unique_ptr<cTowerBase> gun(make(2, cell(3, 3)));
    // Type 2 makes a plain cTowerBase, not a subclass.
    EXPECT_EQ(typeid(*gun), typeid(cTowerBase));
    EXPECT_EQ(gun->getPosition(), cell(3, 3));
    EXPECT_EQ(gun->getHeroProperties().m_world, 0u);
    EXPECT_EQ(gun->getHeroProperties().m_id, 2);
    // The pick radius of 40 is stored squared, so 40 * 40 = 1600.
    EXPECT_EQ(m_towers->getPickDistanceSquared(), 1600.0f) << "tower_max_test_radius 40";
}

TEST_F(Manager, NoTowerWithoutItsWorldEntryNodeOrDescription)
{
    EXPECT_EQ(m_towers->createTower(2, root(2), 3, nullptr, false), nullptr) << "world 3 has no entry";
    EXPECT_EQ(m_towers->createTower(2, nullptr, 0, nullptr, false), nullptr);
    EXPECT_EQ(m_towers->createTower(4, root(2), 0, nullptr, false), nullptr);
    const auto node = named("nowhere");
    EXPECT_EQ(m_towers->createTower(0, node.get(), 0, nullptr, false), nullptr);
    // Each of the four refused creations writes one error trace.
    EXPECT_EQ(traced("(EE)"), 4);
}

TEST_F(Manager, APlaceIsTakenOnlyByALiveTowerExactlyOnItsSnappedPoint)
{
    cTowerBase* first = add(2, cell(3, 5));
    // This tower is 0.001 off its cell's centre, so it does not count as occupying that cell.
    add(2, cell(4, 5) + cVector2(0.001f, 0.0f));
    cTowerBase* ruin = add(2, cell(6, 5));
    ruin->onHit(1000.0f, cVector2(), kHitOrdinary);
    step();
    ASSERT_TRUE(m_towers->isDeadTower(ruin));

    EXPECT_FALSE(m_towers->canPlaceAt(cell(3, 5), nullptr));
    // A point 20 off in each direction snaps to the same cell's centre, which is already taken.
    EXPECT_FALSE(m_towers->canPlaceAt(cell(3, 5) + cVector2(20, -20), nullptr)) << "snapped onto the cell's centre";
    EXPECT_TRUE(m_towers->canPlaceAt(cell(3, 5), first)) << "the excluded tower";
    EXPECT_TRUE(m_towers->canPlaceAt(cell(4, 5), nullptr)) << "0.001 off";
    EXPECT_TRUE(m_towers->canPlaceAt(cell(6, 5), nullptr)) << "a ruin";
}

TEST_F(Manager, EnemyWeaponsAimWithinTheirSectorUnwrapped)
{
    const cVector2 gun(500, 400);
    const auto bearing = [&](float degrees, float distance) {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        return gun + cVector2(std::cos(a) * distance, std::sin(a) * distance);
    };
    cTowerBase* below = add(2, bearing(-10.0f, 100.0f));
    // The facing is given in radians and the half sector in degrees. A bearing of -10 fits inside
    // 15 but not inside 9.
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 0.0f, 15.0f), below) << "10 degrees off a facing of 0";
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 0.0f, 9.0f), nullptr);
    m_towers->clear();

    cTowerBase* across = add(2, bearing(5.0f, 100.0f));
    // A facing of 6.11 rad is about 350 degrees. The tower at 5 degrees is compared as 345 apart
    // without wrapping, which is more than 20.
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 6.11f, 20.0f), nullptr) << "15 degrees apart, but 345 unwrapped";
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 0.0f, 20.0f), across);
    m_towers->clear();

    // The nearer wins only by more than the later one's own radius (20).
    cTowerBase* near = add(2, gun + cVector2(100, 0));
    cTowerBase* tie = add(2, gun + cVector2(0, 120));
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 0.0f, 100.0f), near) << "120 is not below 100 + 20";
    tie->setPosition(gun + cVector2(0, 119));
    EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, 0.0f, 100.0f), tie);
    // With a range of 70, even adding the radius only reaches 90, and the nearest tower is at 100.
    EXPECT_EQ(m_towers->findTowerTarget(gun, 70.0f, 0.0f, 100.0f), nullptr) << "beyond range and radius";
    m_towers->clear();

    // A tower taken by its radius beyond the range sets the reach for the later ones.
    add(2, gun + cVector2(110, 0));
    cTowerBase* further = add(2, gun + cVector2(0, 125));
    // The first tower, at 110, is taken only because of its radius of 20, which makes 130 the
    // reach for later towers. The one at 125 falls within that.
    EXPECT_EQ(m_towers->findTowerTarget(gun, 100.0f, 0.0f, 360.0f), further) << "125 is below 110 + 20";
}

// The searches read the towers' places from a copy, and a gun's memo answers
// a question asked again: every change to the towers shows in the next
// search, with the memo as without it.
TEST_F(Manager, EnemyWeaponsSeeEveryChangeOfTheTowers)
{
    const cVector2 gun(500, 400);
    sTowerSearchMemo memo;
    // Each search is run both with and without the memo, and both must give the same result.
    const auto search = [&](float facing, float halfSector) {
        cTowerBase* found = m_towers->findTowerTarget(gun, 150.0f, facing, halfSector);
        EXPECT_EQ(m_towers->findTowerTarget(gun, 150.0f, facing, halfSector, memo), found);
        return found;
    };
    cTowerBase* behind = add(2, gun + cVector2(-100, 0));
    EXPECT_EQ(search(0.0f, 360.0f), behind) << "a whole turn refuses no bearing";
    // The tower is at 180 degrees, which is 180 away from a facing of 0 and outside 170. A facing
    // of 3 rad, about 172 degrees, brings it within.
    EXPECT_EQ(search(0.0f, 170.0f), nullptr);
    EXPECT_EQ(search(3.0f, 170.0f), behind) << "the facing counts within a sector";
    // The same question is asked again after a different one, so the memo must not give back the
    // earlier answer.
    EXPECT_EQ(search(0.0f, 170.0f), nullptr);

    behind->onHit(1000.0f, cVector2(), kHitOrdinary);
    step();
    ASSERT_TRUE(m_towers->isDeadTower(behind));
    EXPECT_EQ(search(0.0f, 360.0f), nullptr) << "a ruin is no target";

    cTowerBase* later = add(2, gun + cVector2(300, 0));
    EXPECT_EQ(search(0.0f, 360.0f), nullptr);
    // The memo must notice a tower's new position: moving it from 300 to 60 brings it into the
    // range of 150.
    later->setPosition(gun + cVector2(0, 60));
    EXPECT_EQ(search(0.0f, 360.0f), later) << "moved into range";
    m_towers->clear();
    EXPECT_EQ(search(0.0f, 360.0f), nullptr) << "cleared";
}

TEST_F(Manager, TowersGoOnlyStrictlyWithinFiveUnitsOfAPoint)
{
    const cVector2 place(300, 300);
    cTowerBase* a = add(2, place + cVector2(-3, 0));
    // The test is per axis and strict. At 4.9 on both axes, about 6.93 in a straight line, this
    // tower goes, while a tower exactly 5 off on one axis stays.
    cTowerBase* gone = add(2, place + cVector2(4.9f, 4.9f));
    cTowerBase* b = add(2, place + cVector2(5, 0));
    cTowerBase* c = add(2, place + cVector2(0, -5));
    m_towers->getTowerInfo().setTower(gone);
    // The first point has no tower near it and removes nothing.
    m_towers->destroyTowersAt({cVector2(900, 900), place});
    EXPECT_EQ(live(), (std::vector<cTowerBase*>{b, c}));
    EXPECT_FALSE(m_towers->hasTower(a));
    EXPECT_FALSE(m_towers->hasTower(gone));
    EXPECT_EQ(m_towers->getTowerInfo().getTower(), nullptr) << "the panel lets go of a tower that goes";
}

TEST_F(Manager, DestroyedTowersMoveToTheirListInTheOrderTheyDied)
{
    cTowerBase* a = add(0, cell(2, 4));
    cTowerBase* b = add(2, cell(3, 4));
    cTowerBase* c = add(3, cell(4, 4));
    // c is hit before a, but the destroyed list follows the order of the live list, in which a
    // comes first.
    c->onHit(500.0f, cVector2(), kHitOrdinary);
    a->onHit(500.0f, cVector2(), kHitOrdinary);
    m_towers->getTowerInfo().setTower(a);
    step();
    EXPECT_EQ(live(), (std::vector<cTowerBase*>{b}));
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 2u);
    EXPECT_EQ(m_towers->getDestroyedTowers().front().get(), a) << "list order, as the walk met them";
    // A dead tower still counts as present until the lists are cleared.
    EXPECT_TRUE(m_towers->hasTower(a));
    EXPECT_TRUE(m_towers->isDeadTower(c));
    EXPECT_FALSE(m_towers->isDeadTower(b));
    EXPECT_EQ(m_towers->getTowerInfo().getTower(), a) << "a selected tower that dies stays shown";

    m_towers->clear();
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    EXPECT_EQ(m_towers->getTowerInfo().getTower(), nullptr);
    EXPECT_FALSE(m_towers->hasTower(a));
}

TEST_F(Manager, TowersStepWhileTheGameIsPaused)
{
    cTowerBase* tower = add(2, cell(3, 4));
    state().m_paused = true;
    step();
    // The step still runs while paused, so the tower announces that it is ready.
    EXPECT_TRUE(tower->isReadyAnnounced());
}

TEST_F(Manager, AutorepairReachesLiveAndNewTowersButNotTheDestroyed)
{
    cTowerBase* hurt = add(2, cell(3, 4));
    cTowerBase* dead = add(2, cell(4, 4));
    hurt->onHit(50.0f, cVector2(), kHitOrdinary);
    dead->onHit(500.0f, cVector2(), kHitOrdinary);
    step();
    m_towers->setAutorepair(true);
    EXPECT_TRUE(hurt->isAutorepair());
    // Turning on autorepair repairs right away: 50 damage brings the tower below full, and it
    // reads 100 again at once.
    EXPECT_EQ(hurt->getHealthPercent(), 100);
    EXPECT_FALSE(dead->isAutorepair());
    // A tower added after autorepair is turned on gets it too.
    EXPECT_TRUE(add(3, cell(5, 4))->isAutorepair());
    m_towers->setAutorepair(false);
    EXPECT_FALSE(hurt->isAutorepair());
}

TEST_F(Manager, TheFirstTypeAloneAndTheAntitankLesson)
{
    cTutorialManager& tutorials = *state().getTutorialManager();
    cTutorial* lesson = tutorials.start(1);
    ASSERT_NE(lesson, nullptr);
    add(0);
    add(3);
    EXPECT_FALSE(m_towers->isOnlyFirstType());
    EXPECT_EQ(lesson->getProgress(), 0) << "only the gun type moves the lesson";
    add(2);
    // Adding type 2 moves the lesson straight to 3, which completes lesson 1.
    EXPECT_EQ(lesson->getProgress(), 3);
    EXPECT_TRUE(tutorials.isCompleted(1));
    m_towers->clear();
    // With no towers at all, the check counts as only the first type.
    EXPECT_TRUE(m_towers->isOnlyFirstType());
    add(0);
    EXPECT_TRUE(m_towers->isOnlyFirstType());
}

TEST_F(Manager, AtTheEndOfAWonMissionTowersTakeTheirHeroRecords)
{
    m_towers->resetTowers();
    // resetTowers with no live towers leaves the collection settled.
    EXPECT_TRUE(m_towers->isCollectionSettled()) << "no live tower";
    cTowerBase* tower = add(0, cell(3, 4));
    // Giving the tower a hero depth and level makes the next reset leave the collection unsettled,
    // and it points the tower at the first child of the type-0 root.
    tower->getHeroProperties().m_depth = 1;
    tower->getHeroProperties().setLevel(0, 0);
    m_towers->resetTowers();
    EXPECT_FALSE(m_towers->isCollectionSettled());
    EXPECT_EQ(tower->getNode(), root(0)->getChild(0));
}

class WithoutDescriptions : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        // The towers file has an empty worlds list, so no world entry can be found.
        m_effects->files.add(cTowersManager::kFileName, "<t><worlds/></t>");
        startTowers();
    }
};

TEST_F(WithoutDescriptions, TheManagerTracesAndMakesNoTower)
{
    // This second manager is given a null second argument and writes the single "not found" trace
    // checked next.
    cTowersManager another(m_world.get(), nullptr);
    EXPECT_EQ(traced("(EE) File 'game/towers.xml' not found."), 1);
    EXPECT_EQ(m_towers->getWorldEntry(), nullptr);
    // Without descriptions, the pick radius defaults to 35, which is 1225 squared.
    EXPECT_EQ(m_towers->getPickDistanceSquared(), 1225.0f) << "the default radius 35";
    EXPECT_EQ(make(2), nullptr);
}

} // namespace
