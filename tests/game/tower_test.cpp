// One tower on the fixture's towers table: readiness, experience, upgrade,
// repair and sell prices, hits and automatic repair, and the hero record.
#include <gtest/gtest.h>

#include "game/tower_fixture.h"
#include "ui/burn.h"

namespace {

using namespace towertest;

// Each test runs with the mission and its towers manager already started, so towers built through
// add are listed in m_towers and go away with Towers::TearDown.
class Tower : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        // Towers::SetUp must run first: it registers the level, mask and towers tables that
        // startTowers loads.
        startTowers();
    }
    /** The nest, listed, with its sub-levels opened up to `opened`. */
    cTowerBase& nest(int opened = 1)
    {
        // The limit is set on root(0), the node every nest shares, so it holds for all nests built
        // in the test, not only this one.
        root(0)->setMaxSubLevel(opened);
        // Cell (4, 4) has its centre at (288, 288), in a row the mask opens to any platform size.
        return *add(0, cell(4, 4));
    }
};

TEST_F(Tower, ANewTowerStandsAtFullHealthAndAnnouncesItselfOncePerLevel)
{
    cTowerBase& tower = nest();
    EXPECT_EQ(tower.getHealth(), 100.0f);
    EXPECT_EQ(tower.getExperience(), 0.0f);
    EXPECT_EQ(tower.getHealthPercent(), 100);
    EXPECT_EQ(tower.getSelfRadius(), 20.0f) << "half the platform's width and height, halved";
    EXPECT_EQ(tower.getSelfRadiusSquared(), 400.0f);
    EXPECT_EQ(tower.getPlatformSize(), 1u);
    EXPECT_EQ(tower.getReloadProgress(), 0.0f) << "no guns";
    // Two steps give one sound: the announcement is kept once per level, not per step.
    EXPECT_FALSE(tower.update(cGame::kPlayStep, true));
    EXPECT_FALSE(tower.update(cGame::kPlayStep, true));
    EXPECT_EQ(plays("ready_to_upgrade"), 1u);
    tower.setLevel(1);
    EXPECT_EQ(tower.getHealth(), 150.0f);
    tower.update(cGame::kPlayStep, false);
    EXPECT_EQ(plays("ready_to_upgrade"), 2u) << "once more after the level change";
    // The nest has sub_levels="2", so levels 0 and 1 exist and 7 is brought down to 1.
    tower.setLevel(7);
    EXPECT_EQ(tower.getLevel(), 1) << "at most the node's last sub-level";
}

TEST_F(Tower, ExperienceIsCappedAndIgnoredOnceReady)
{
    cTowerBase& tower = nest(2);
    // Level 0 of the nest asks for 10 experience, so 8 is not yet enough to upgrade.
    tower.addExperience(8.0f);
    EXPECT_EQ(tower.getExperience(), 8.0f);
    EXPECT_FALSE(tower.canUpgrade());
    tower.addExperience(8.0f);
    EXPECT_EQ(tower.getExperience(), 10.0f) << "capped at the level's 10";
    EXPECT_TRUE(tower.canUpgrade());
    tower.addExperience(5.0f);
    EXPECT_EQ(tower.getExperience(), 10.0f);
    EXPECT_EQ(tower.getHeroProperties().m_experience, 10.0f);

    // The last sub-level whose branches nobody opened: no next level, yet experience up to the level's value.
    tower.setLevel(1);
    EXPECT_FALSE(tower.hasNextLevel());
    // Level 1 asks for 20, the second value of experience="10,20,20", so 30 is cut to 20.
    tower.addExperience(30.0f);
    EXPECT_EQ(tower.getExperience(), 20.0f);
    EXPECT_FALSE(tower.canUpgrade());
    root(0)->getChild(1)->setMaxSubLevel(1);
    EXPECT_TRUE(tower.canUpgrade()) << "an opened branch is a next level";

    cTowerBase& other = *add(0, cell(5, 4));
    other.addExperience(-3.0f);
    EXPECT_EQ(other.getExperience(), 0.0f);
    // 100 damage takes the nest's 100 health down to 0, which counts as destroyed.
    other.onHit(100.0f, cVector2(), kHitOrdinary);
    other.addExperience(5.0f);
    EXPECT_EQ(other.getExperience(), 0.0f) << "a destroyed tower gathers nothing";
}

TEST_F(Tower, UpgradePricesInStarsUntilReadyThenInMoneyWithTheRepair)
{
    cTowerBase& tower = nest(2);
    bool inStars = false;
    // The next sub-level costs price[1] = 20, which is 2 stars at 10 money a star.
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 2) << "20 money in stars at 10 a star";
    EXPECT_TRUE(inStars);

    tower.addExperience(10.0f);
    // Half the health lost leaves half the repair value, 60 x 0.5 = 30, to pay: 15.
    tower.onHit(50.0f, cVector2(), kHitOrdinary);
    ASSERT_EQ(tower.getRepairPrice(), 15);
    inStars = false;
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 35) << "the next level's 20 and the repair's 15";
    EXPECT_FALSE(inStars);
    inStars = true;
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 4) << "asked in stars: ceil(35 / 10)";

    // At the last sub-level the branch recorded in the hero record wins over the one asked for.
    tower.setLevel(1);
    // Branch 0 is opened, but the hero record names branch 1 at depth 0, so the sniper's 45 is
    // priced: 45 / 10 = 4.5, rounded up to 5 stars.
    root(0)->getChild(0)->setMaxSubLevel(1);
    tower.getHeroProperties().setLevel(0, 1);
    inStars = false;
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 5) << "branch 1's 45, in stars (not ready)";

    // A digit that names no branch (a damaged profile) offers no upgrade.
    tower.getHeroProperties().m_levels = "2";
    EXPECT_FALSE(tower.hasNextLevel());
    inStars = false;
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 0);
    EXPECT_EQ(traced("(EE) Tower 'nest' has no upgrade branch 2."), 1);
}

TEST_F(Tower, AStarPriceIsAtLeastOne)
{
    cTowerBase& tower = nest(2);
    // With the next price at 0, the star price would be 0, and it is raised to 1.
    root(0)->price[1] = 0;
    bool inStars = false;
    EXPECT_EQ(tower.getUpgradePrice(0, inStars), 1);
}

TEST_F(Tower, RepairAndSellPricesFollowTheHealthLeft)
{
    cTowerBase& whole = nest();
    cTowerBase& part = *add(0, cell(5, 4));
    for (cTowerBase* tower : {&whole, &part}) {
        tower->onHit(50.0f, cVector2(), kHitOrdinary);
        EXPECT_EQ(tower->getRepairPrice(), 15) << "half of the repair value 30";
        EXPECT_EQ(tower->getSellPrice(), 23) << "ceil(22.5) of the sell value 45";
    }
    // Paying the full 15 restores all the health lost and brings both prices back to those of an
    // intact tower.
    whole.repair(15);
    EXPECT_FLOAT_EQ(whole.getHealth(), 100.0f);
    EXPECT_EQ(whole.getRepairPrice(), 0);
    EXPECT_EQ(whole.getSellPrice(), 45);
    // Paying 5 of the 15 leaves 10 of the repair value of 30 unpaid, which sets the health.
    part.repair(5);
    EXPECT_NEAR(part.getHealth(), 66.67f, 0.01f) << "(1 - 10/30) x 100";
}

TEST_F(Tower, HitsBurnExplodeAndKeepTheTowerDestroyed)
{
    cTowerBase& tower = nest();
    const int before = effects();
    // 95 damage leaves 5 of 100 health, 5 %, under the burn stage's threshold of 0.5.
    tower.onHit(95.0f, cVector2(10, 10), kHitOrdinary);
    EXPECT_EQ(effects(), before + 1) << "the hit";
    EXPECT_TRUE(tower.getBurn().isActive()) << "5 of 100 burns";
    // Health is not held at zero: 5 - 8 leaves -3.
    tower.onHit(8.0f, cVector2(10, 10), kHitOrdinary);
    EXPECT_EQ(tower.getHealth(), -3.0f);
    EXPECT_EQ(effects(), before + 3) << "the hit and the explosion";
    EXPECT_EQ(plays("explode_tower"), 1u);
    tower.onHit(1.0f, cVector2(10, 10), kHitOrdinary);
    EXPECT_EQ(effects(), before + 4) << "no hit on a destroyed tower, the explosion again";
    EXPECT_EQ(plays("explode_tower"), 2u);
    EXPECT_TRUE(tower.update(cGame::kPlayStep, true)) << "destroyed";
}

TEST_F(Tower, AutorepairRestoresHealthAndTurnsHitsAway)
{
    cTowerBase& tower = nest();
    tower.onHit(40.0f, cVector2(), kHitOrdinary);
    const int before = effects();
    // Turning autorepair on restores full health at once and costs one effect and the two
    // autorepair sounds.
    tower.setAutorepair(true);
    EXPECT_EQ(tower.getHealth(), 100.0f);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(plays("autorepair_tower"), 1u);
    EXPECT_EQ(plays("ras_autorepear"), 1u);

    tower.onHit(40.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(tower.getHealth(), 100.0f) << "no damage while it lasts";
    EXPECT_EQ(effects(), before + 2) << "the repair effect, no hit";
    EXPECT_EQ(plays("autorepair_tower"), 2u);
    EXPECT_EQ(plays("ras_autorepear"), 2u);
    EXPECT_EQ(plays("explode_tower"), 0u);

    tower.setAutorepair(false);
    tower.onHit(40.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(tower.getHealth(), 60.0f);

    // Destroyed before its manager moved it to the ruins: the supply does not bring it back.
    tower.onHit(100.0f, cVector2(), kHitOrdinary);
    tower.setAutorepair(true);
    EXPECT_EQ(tower.getHealth(), -40.0f);
    EXPECT_TRUE(tower.isAutorepair());
}

TEST_F(Tower, TheHeroRecordLeadsToItsNodeAndStopsAtABranchThatIsNone)
{
    cTowerBase& tower = nest();
    cHeroTowerProperties record(0, 33.0f, 1, 1);
    record.m_world = 0;
    // Branch 1 is recorded at depth 0, so the walk from the root leads to its second child at
    // sub-level 1.
    record.setLevel(0, 1);
    tower.applyProperties(record);
    EXPECT_EQ(tower.getExperience(), 33.0f);
    tower.refreshStats();
    EXPECT_EQ(tower.getNode(), root(0)->getChild(1));
    EXPECT_EQ(tower.getLevel(), 1);

    // The nest has only branches 0 and 1, so the digit 2 names none.
    record.m_levels = "2";
    tower.applyProperties(record);
    tower.refreshStats();
    EXPECT_EQ(tower.getNode(), root(0)) << "the walk stops where the digit names no branch";
    EXPECT_EQ(traced("(EE) Hero tower branch 2 at depth 0"), 1);

    // The towers table defines four tower types, and 9 is not one of them.
    record.m_id = 9;
    tower.applyProperties(record);
    EXPECT_EQ(tower.getType(), 0) << "an id that is no tower type keeps the type";
}

TEST_F(Tower, AnUpgradeIntoABranchTakesOverTheTower)
{
    cTowerBase& old = nest(2);
    old.addExperience(10.0f);
    old.getHeroProperties().setLevel(0, 0);
    cTowerBase* next = make(0, cVector2(), root(0)->getChild(0));
    // setup takes over the old tower's position, experience and hero record, with the depth raised
    // to 1 for the branch.
    next->setup(&old);
    EXPECT_EQ(next->getPosition(), old.getPosition());
    EXPECT_EQ(next->getExperience(), 10.0f);
    EXPECT_EQ(next->getHeroProperties().m_depth, 1);
    EXPECT_EQ(next->getHeroProperties().m_subLevel, 0);
    EXPECT_EQ(next->getHeroProperties().getLevel(0), 0);
    // make leaves the tower unlisted, so the test has to delete it itself.
    delete next;
}

} // namespace
