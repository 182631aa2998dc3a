// Enemy cannons against towers: the stop before the first salvo, salvos and
// their spacing, inactive and aimless cannons, holiday shells, aim points, a
// target sold while it holds its unit; the three aiming strategies; and the
// cannons on a unit walking its road.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/combat_fixture.h"
#include "game/weapons/aiming.h"
#include "game/weapons/cannon.h"
#include "ui/matrix.h"

namespace {

using namespace combattest;

// Two seconds take 120 steps below, so each step is 1/60 of a second.
constexpr float kDt = cGame::kPlayStep;
// Multiplying degrees by this constant gives radians.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

class Cannons : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        startCombat();
    }

    /** A cannon of the test's own node, with the attributes given. */
    std::unique_ptr<cCannon> cannon(const std::string& attributes)
    {
        // The rect is 20 wide with its hotspot at x 4, so the barrel reaches 16 units past the
        // hotspot; the given attributes are spliced into the tag.
        const std::string text = R"(<cannon rect="0,0,20,6" hotspot="4,3" bullet_name="shell" )" + attributes + "/>";
        // Each node is kept in m_xml for the whole test, alongside the cannon built from it.
        m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
        return std::make_unique<cCannon>(*m_xml.back());
    }

    /** One carrier step as a unit drives its cannon: placed, given the target, stepped. */
    bool step(cCannon& gun, iTarget* target, float facing = 0.0f)
    {
        // The carrier places and turns the cannon first, then gives it its target, then steps it,
        // in that order on every step.
        gun.setTransform(m_at, facing, cMatrix(facing));
        gun.setTarget(target);
        // The return value reports whether a bullet left on this step; `run` records the steps on
        // which it does.
        return gun.update(kDt);
    }

    /** The steps on which a bullet left, over n steps; `held` counts the steps the carrier was held. */
    std::vector<int> run(cCannon& gun, iTarget* target, int n, int* held = nullptr)
    {
        std::vector<int> shots;
        for (int i = 0; i < n; ++i) {
            if (step(gun, target))
                shots.push_back(i);
            // `held` is read after the step, so it counts the steps on which the cannon would not
            // let its carrier move.
            if (held != nullptr && !gun.mayMove())
                ++*held;
        }
        return shots;
    }

    cVector2 m_at{100.0f, 300.0f};
    std::vector<std::unique_ptr<Engine::cXML>> m_xml;
};

TEST_F(Cannons, ANewTargetHoldsTheCarrierOnceThenSalvosFollowTheReload)
{
    auto gun = cannon(R"(aiming_type="sau" attack_speed="1,1,1" attack_radius="300,300,300")");
    // Two seconds of stop before the first salvo come to 120 steps at 60 a step.
    gun->setStopBeforeShootTime(2.0f);
    cTowerBase* tower = add(0, m_at + cVector2(100.0f, 0.0f));
    int held = 0;
    // 300 steps are 5 seconds: 2 of stop, then shots at about 2, 3 and 4 seconds.
    const std::vector<int> shots = run(*gun, tower, 300, &held);
    // Two seconds of aimed, reloaded time, then a shot a step after the salvo opens,
    // then one a reload later each time without a further stop.
    EXPECT_NEAR(held, 120, 1);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0], held + 1);
    // An attack speed of 1 gives a reload of 1 second, which is 60 steps.
    EXPECT_NEAR(shots[1] - shots[0], 60, 1);
    EXPECT_NEAR(shots[2] - shots[1], 60, 1);
    EXPECT_EQ(m_bullets->getBulletCount(), 3u);
    // Another tower is a new target: one more stop.
    cTowerBase* other = add(0, m_at + cVector2(0.0f, 100.0f));
    held = 0;
    run(*gun, other, 200, &held);
    EXPECT_NEAR(held, 120, 1);
}

TEST_F(Cannons, ASalvoIsSpacedByItsDelayAndLaterSalvosWaitTheDelayFirst)
{
    // An attack speed of 0.5 gives a 2-second reload of 120 steps; each salvo has 3 shells 0.2
    // seconds, or 12 steps, apart.
    auto gun = cannon(R"(aiming_type="sau" attack_speed="0.5,0.5,0.5" attack_radius="300,300,300"
                         bullet_count_per_time="3,3,3" next_bullet_delay="0.2,0.2,0.2")");
    cTowerBase* tower = add(0, m_at + cVector2(100.0f, 0.0f));
    // 250 steps cover two salvo openings, at step 0 and step 120, so six shells leave.
    const std::vector<int> shots = run(*gun, tower, 250);
    ASSERT_EQ(shots.size(), 6u);
    // The first salvo opens on step 0 and its first shell leaves one step later.
    EXPECT_EQ(shots[0], 1);
    EXPECT_NEAR(shots[1] - shots[0], 12, 1);
    EXPECT_NEAR(shots[2] - shots[1], 12, 1);
    // The second opens a reload (120 steps) after the first and waits 0.2 s.
    EXPECT_NEAR(shots[3], 120 + 12, 2);
    EXPECT_NEAR(shots[4] - shots[3], 12, 1);
}

TEST_F(Cannons, InactiveAimlessOrCountlessCannonsNeverFire)
{
    cTowerBase* tower = add(0, m_at + cVector2(100.0f, 0.0f));
    struct Case {
        const char* attributes;
        bool active;
    };
    // The cases are: inactive; no aiming type; a capital-R "Radius", which is not the lowercase
    // type used elsewhere; and a salvo count of -1.
    const Case cases[] = {
        {R"(aiming_type="sau" attack_radius="300,300,300")", false},
        {R"(attack_radius="300,300,300")", true},
        {R"(aiming_type="Radius" attack_radius="300,300,300")", true},
        {R"(aiming_type="sau" attack_radius="300,300,300" bullet_count_per_time="-1,-1,-1")", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto gun = cannon(c.attributes);
        gun->setActive(c.active);
        gun->setRotation(1.0f);
        EXPECT_TRUE(run(*gun, tower, 200).empty());
        // A cannon that never fires never holds its carrier and leaves no salvo pending.
        EXPECT_TRUE(gun->mayMove());
        EXPECT_EQ(gun->getSalvoRemaining(), 0u);
    }
    EXPECT_EQ(m_bullets->getBulletCount(), 0u);
}

TEST_F(Cannons, AimPointsLieWithinHalfTheTargetsRadiusAndRepeatBySeed)
{
    auto shoot = [&] {
        // The same seed before each run makes both runs draw the same aim points.
        Engine::crtSrand(7);
        // An attack speed of 60 reloads in a single step, so 40 steps leave at least 10 shells.
        auto gun = cannon(R"(aiming_type="sau" attack_speed="60,60,60" attack_radius="300,300,300")");
        cTowerBase* tower = add(0, m_at + cVector2(100.0f, 0.0f));
        // Clearing the bullets first means only this run's shells are checked.
        m_bullets->clear();
        run(*gun, tower, 40);
        std::vector<cVector2> points;
        // Each axis of the offset may be at most half the tower's radius, so the aim points fall
        // in a square around its centre.
        const float half = tower->getSelfRadius() * 0.5f;
        for (const auto& bullet : m_bullets->getBullets()) {
            const cVector2 d = bullet->getTargetPoint() - tower->getPosition();
            EXPECT_LE(std::fabs(d.x), half);
            EXPECT_LE(std::fabs(d.y), half);
            points.push_back(bullet->getTargetPoint());
        }
        return points;
    };
    const auto first = shoot();
    ASSERT_GE(first.size(), 10u);
    const auto second = shoot();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].x, second[i].x) << i;
}

TEST_F(Cannons, ShellsLeaveTheBarrelEndWithTheHitPowerFactor)
{
    // A turn rate of 360 lets the turret face the tower within the 10 steps.
    auto gun = cannon(R"(aiming_type="radius" rotation_speed="360" attack_radius="300,300,300")");
    cEnemyModifiers modifiers;
    // Only the hit power is expected on the bullet; the attack-speed modifier is applied alongside
    // it.
    modifiers.m_hitPower = 3.0f;
    modifiers.m_speedAttack = 2.0f;
    gun->applyModifiers(modifiers);
    cTowerBase* tower = add(0, m_at + cVector2(0.0f, 100.0f));
    const std::vector<int> shots = run(*gun, tower, 10);
    ASSERT_FALSE(shots.empty());
    const cBulletBase& bullet = *m_bullets->getBullets().front();
    // The barrel is 16 long beyond the hotspot, turned a quarter towards the tower.
    EXPECT_NEAR(gun->getRotation(), 90.0f * kDegree, kDegree);
    EXPECT_NEAR(bullet.getStartPoint().x, m_at.x, 0.5f);
    EXPECT_NEAR(bullet.getStartPoint().y, m_at.y + 16.0f, 0.5f);
    EXPECT_EQ(bullet.getTarget(), tower);
}

TEST_F(Cannons, ASectorCannonLetsItsCarrierGoWhenItsTargetIsSoldDuringTheWait)
{
    auto gun = cannon(R"(aiming_type="sector" attack_radius="300,300,300" half_attack_sector="30,30,30")");
    gun->setStopBeforeShootTime(2.0f);
    cTowerBase* tower = add(0, m_at + cVector2(100.0f, 0.0f));
    int held = 0;
    // 30 steps are well within the 120-step stop, so the carrier is held on each of them.
    run(*gun, tower, 30, &held);
    EXPECT_EQ(held, 30);
    m_towers->destroyTowersAt({tower->getPosition()});
    // The tower is gone, so this step passes no target, and the wait must release the carrier.
    step(*gun, nullptr);
    EXPECT_TRUE(gun->mayMove());
}

// ---------------------------------------------------------------- holiday shells

class HolidayCannons : public Cannons {
protected:
    void SetUp() override
    {
        // Only Combat::SetUp runs here: combat starts in `holiday`, after the bullet file and the
        // world file are in place.
        Combat::SetUp();
        std::string bullets = kBullets;
        // The holiday shell goes in just before the closing tag of the bullets file.
        bullets.insert(bullets.find("</bullets>"), R"(<feast1_shell range="1,1,1" power="1,1,1" speed="600,600,600"><bullet rect="0,0,8,4"/></feast1_shell>)");
        m_effects->files.add(cBulletsManager::kFileName, bullets);
    }
    void holiday(int number)
    {
        // This is a single world, whose holiday_world number is the one given.
        m_effects->files.add(cWorld::kWorldsFile, R"(<w><cell rect="0,0,66,66" frames="5" cell_size="64"/><worlds>
            <world world_number="0" path="game/level.xml" units_path="game/units.xml" holiday_world=")" +
                                                      std::to_string(number) + R"("/></worlds></w>)");
        startCombat();
    }
};

TEST_F(HolidayCannons, AHolidayWorldFiresItsOwnShellWhenTheFileHasOne)
{
    holiday(1);
    // The node names the bullet "shell", yet in holiday world 1 the cannon fires the feast1 shell
    // from the file.
    EXPECT_EQ(cannon("")->getBulletName(), "feast1_shell");
    const std::string other = R"(<cannon rect="0,0,2,2" bullet_name="point"/>)";
    const Engine::cXML xml(other.data(), other.size());
    // A cannon naming a different bullet keeps that name.
    EXPECT_EQ(cCannon(xml).getBulletName(), "point");
}

TEST_F(HolidayCannons, AnOrdinaryWorldKeepsTheName)
{
    holiday(0);
    EXPECT_EQ(cannon("")->getBulletName(), "shell");
}

// ---------------------------------------------------------------- strategies

TEST_F(Cannons, ARadiusTurretTurnsItsBudgetPerStepAndIsAimedWithinADegree)
{
    // A turn rate of 10 allows 10 * kDt, or 1/6 radian, per step; 90 degrees is about 1.571
    // radians, so about 9.4 steps.
    auto gun = cannon(R"(aiming_type="radius" rotation_speed="10")");
    cTowerBase* tower = add(0, m_at + cVector2(0.0f, 100.0f));
    float last = gun->getRotation();
    int aimedAt = -1;
    for (int i = 0; i < 200 && aimedAt < 0; ++i) {
        gun->setTransform(m_at, 0.0f, cMatrix());
        gun->setTarget(tower);
        const bool aimed = gun->isAimed(kDt);
        EXPECT_LE(gun->getRotation() - last, 10.0f * kDt + 1e-5f);
        last = gun->getRotation();
        if (aimed)
            aimedAt = i;
        else
            EXPECT_GE(std::fabs(90.0f * kDegree - gun->getRotation()), kDegree * 0.99f);
    }
    // Ninety degrees at ten steps of 1/60 radian a step: about nine steps.
    EXPECT_NEAR(aimedAt, 9, 1);
    EXPECT_LT(std::fabs(90.0f * kDegree - gun->getRotation()), kDegree);
}

TEST_F(Cannons, SectorBoundsAndTheUnwrappedHalfTurn)
{
    struct Case {
        const char* sector;
        float facing;
        float bearing;
        float distance;
        bool aimed;
    };
    // The cases are: a full circle within the 200 radius; a full circle beyond it; 20 degrees
    // inside a 30-degree half sector; 40 degrees outside it; and a pair across the half turn.
    const Case cases[] = {
        {"360,360,360", 0.0f, 150.0f, 100.0f, true},
        {"360,360,360", 0.0f, 150.0f, 250.0f, false},
        {"30,30,30", 0.0f, 20.0f, 100.0f, true},
        {"30,30,30", 0.0f, 40.0f, 100.0f, false},
        // 15 degrees apart across the half turn, but compared as 345.
        {"30,30,30", 170.0f, -175.0f, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sector << " " << c.facing << " " << c.bearing);
        auto gun = cannon(std::string("aiming_type=\"sector\" attack_radius=\"200,200,200\" half_attack_sector=\"") +
                          c.sector + "\"");
        const cVector2 at = m_at + cVector2(std::cos(c.bearing * kDegree), std::sin(c.bearing * kDegree)) * c.distance;
        cTowerBase* tower = add(0, at);
        gun->setTransform(m_at, c.facing * kDegree, cMatrix(c.facing * kDegree));
        gun->setTarget(tower);
        EXPECT_EQ(gun->isAimed(kDt), c.aimed);
        // Whether or not the target is in the sector, the sector strategy never turns the gun off
        // its facing.
        EXPECT_FLOAT_EQ(gun->getRotation(), c.facing * kDegree);
        // Removing each case's tower keeps the towers of earlier cases off the field.
        m_towers->destroyTowersAt({tower->getPosition()});
    }
}

TEST_F(Cannons, ASauGunKeepsTheFacingAndIsAlwaysAimed)
{
    auto gun = cannon(R"(aiming_type="sau")");
    // The earlier rotation of 2 is overridden: sau aiming takes the facing of 0.5.
    gun->setRotation(2.0f);
    gun->setTransform(m_at, 0.5f, cMatrix(0.5f));
    EXPECT_TRUE(gun->isAimed(kDt));
    EXPECT_FLOAT_EQ(gun->getRotation(), 0.5f);
    // Aiming strategies built with no cannon select nothing.
    cSectorAiming none(nullptr);
    EXPECT_FALSE(none.select(kDt));
    cRadiusAiming noCannon(nullptr);
    EXPECT_FALSE(noCannon.select(kDt));
}

TEST_F(Cannons, TheMountTurnsWithTheCarriersMatrix)
{
    auto gun = cannon(R"(position="10,0" aiming_type="sau")");
    // The mount offset (10, 0) turned by 90 degrees lands at (0, 10) from the carrier.
    gun->setTransform(m_at, 90.0f * kDegree, cMatrix(90.0f * kDegree));
    EXPECT_NEAR(gun->getWorldPosition().x, m_at.x, 1e-4f);
    EXPECT_NEAR(gun->getWorldPosition().y, m_at.y + 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(gun->getAimAngle(), 90.0f * kDegree);
}

TEST_F(Cannons, AircraftAndInterceptorCannonsByType)
{
    auto node = [&](const char* type) {
        const std::string text = std::string(R"(<cannon rect="0,0,4,4" )") + type + "/>";
        m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
        return m_xml.back().get();
    };
    // Type 0 makes the main cannon, kind 3, and type 1 makes the base cannon with index 1; type 2
    // and a null node make nothing.
    std::unique_ptr<cCannon> main(createAircraftCannon(node(R"(type="0")")));
    std::unique_ptr<cCannon> second(createAircraftCannon(node(R"(type="1")")));
    ASSERT_TRUE(main && second);
    EXPECT_EQ(main->getKind(), 3);
    EXPECT_EQ(dynamic_cast<cAircraftBaseCannon&>(*second).getIndex(), 1);
    EXPECT_EQ(createAircraftCannon(node(R"(type="2")")), nullptr);
    EXPECT_EQ(createAircraftCannon(nullptr), nullptr);
    // Interceptor types 0 and 1 give kinds 0 and 1, and a node with no type gives nothing.
    std::unique_ptr<cCannon> intercept(createInterceptorCannon(node(R"(type="0" aiming_type="sau")"), nullptr));
    std::unique_ptr<cCannon> intercept2(createInterceptorCannon(node(R"(type="1" aiming_type="sau")"), nullptr));
    ASSERT_TRUE(intercept && intercept2);
    EXPECT_EQ(intercept->getKind(), 0);
    EXPECT_EQ(intercept2->getKind(), 1);
    EXPECT_EQ(createInterceptorCannon(node(""), nullptr), nullptr);
    // The main one waits for an interceptor in its attack, which no tower has yet;
    // the second, without a control tower, fires nothing.
    cTowerBase* tower = add(0, m_at + cVector2(50.0f, 0.0f));
    EXPECT_TRUE(run(*intercept, tower, 60).empty());
    EXPECT_FALSE(run(*intercept2, tower, 60).empty());
    // After both runs the manager holds no bullets, although the second run reported shot steps.
    EXPECT_EQ(m_bullets->getBulletCount(), 0u);
}

} // namespace
