// One enemy unit: what it reads, how it walks its road, its debuffs, burning,
// freezing, its death and reward, and what reaching the base costs.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/units/collisionobject.h"
#include "gfx/animation2.h"
#include "game/units/path.h"
#include "game/units/tankbase.h"
#include "game/units/trooperbase.h"
#include "game/units/troopcarrier.h"
#include "mathutil.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/notification.h"
#include "xmldocument.h"

using Engine::cVector2;
using enemytest::parseText;

namespace {

constexpr float kEnemyDt = cGame::kPlayStep;

class EnemyBase : public enemytest::Enemies {
protected:
    void SetUp() override
    {
        Enemies::SetUp();
        start();
    }
};

TEST_F(EnemyBase, ReadsItsDescription)
{
    cEnemyBase* soldier = spawn(0);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->getKind(), 0);
    EXPECT_EQ(soldier->getClassIndex(), 0);
    EXPECT_EQ(soldier->getMaxHealth(), 100.0f);
    EXPECT_EQ(soldier->getMoney(), 10u);
    EXPECT_EQ(soldier->getBaseSpeed(), 60.0f);
    EXPECT_EQ(soldier->getFreezeColor(), 0xFF0000FFu);
    EXPECT_EQ(soldier->getHealthBarOffset(), cVector2(0.0f, -12.0f));
    EXPECT_EQ(soldier->getWreckName(), "wreck");
    // (16 + 12) / 4, from the body's whole-pixel size.
    EXPECT_EQ(soldier->getSelfRadius(), 7.0f);
    EXPECT_EQ(soldier->getHealthPercent(), 100);

    cEnemyBase* tank = spawn(2);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->getKind(), 1);
    EXPECT_EQ(dynamic_cast<cTankBase*>(tank)->getPressure(), 2.5f);
    EXPECT_EQ(spawn(1)->getKind(), 3);
    cEnemyBase* plane = spawn(6);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getKind(), 2);
    EXPECT_EQ(plane->getTargetType(), kTargetAircraft);
    EXPECT_FALSE(plane->isOffBridge()) << "aircraft are drawn above the bridges";
    EXPECT_EQ(spawn(8), nullptr) << "ids past 7 are not in the table";

    // A description without "speed" walks at 1 sample a second.
    const Engine::cXML bare = parseText(R"(<u kind="0"><base rect="0,0,8,4"/></u>)");
    std::unique_ptr<cEnemyBase> unit(createEnemy(bare, 4));
    unit->load(0xFFFFFFFFu);
    EXPECT_EQ(unit->getBaseSpeed(), 1.0f);
    EXPECT_EQ(unit->getMoney(), 1u);
    EXPECT_EQ(unit->getSelfRadius(), 3.0f);
}

// The path deviation is drawn x then y for every class, each d - randomFloat(0, 2d);
// a trooper then draws its route and wire timers, a tank drops its deviation
// after making both draws.
TEST_F(EnemyBase, DrawsArePinnedBySeed)
{
    Engine::crtSrand(77);
    const float x = 10.0f - Engine::randomFloat(0.0f, 20.0f);
    const float y = 10.0f - Engine::randomFloat(0.0f, 20.0f);
    const float route = Engine::randomFloat(0.0f, 0.8f);
    const float wire = Engine::randomFloat(0.0f, 0.1f);
    Engine::randomFloat(0.0f, 20.0f);
    Engine::randomFloat(0.0f, 20.0f);
    const float seventh = Engine::randomFloat(0.0f, 1.0f);

    Engine::crtSrand(77);
    auto* soldier = dynamic_cast<cTrooperBase*>(spawn(0));
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->getPathDeviation(), cVector2(x, y));
    EXPECT_EQ(soldier->getRouteTimer(), route);
    EXPECT_EQ(soldier->getWireTimer(), wire);
    EXPECT_EQ(spawn(2)->getPathDeviation(), cVector2());
    EXPECT_EQ(Engine::randomFloat(0.0f, 1.0f), seventh);
}

TEST_F(EnemyBase, PositionAtZeroCarriesTheDeviationOtherOffsetsDoNot)
{
    cEnemyBase* soldier = spawn(0, 0, 100.0f);
    cPath* road = m_world->findPath(0);
    cVector2 onRoad;
    ASSERT_TRUE(road->getPointAt(100.0f, onRoad));
    EXPECT_EQ(soldier->getPositionAt(0.0f), onRoad + soldier->getPathDeviation());
    EXPECT_EQ(soldier->getPosition(), soldier->getPositionAt(0.0f));
    cVector2 ahead;
    ASSERT_TRUE(road->getPointAt(105.0f, ahead));
    EXPECT_EQ(soldier->getPositionAt(5.0f), ahead);
    // Past the end of the road: the unit's own position.
    EXPECT_EQ(soldier->getPositionAt(1.0e6f), soldier->getPosition());
    // Two units' points held at once stay each unit's own.
    cEnemyBase* other = spawn(0, 0, 400.0f);
    const cVector2 a = soldier->getPosition(), b = other->getPosition();
    EXPECT_GT((b - a).length(), 100.0f);
}

TEST_F(EnemyBase, ShootPeriodCountsSpawnsOfTheTypeFromAReset)
{
    std::vector<bool> active;
    for (int i = 0; i < 5; ++i)
        active.push_back(spawn(3)->areCannonsActive());
    EXPECT_EQ(active, (std::vector<bool>{true, false, false, true, false}));
    // Other types keep their own count; without "shoot_period" every unit shoots.
    EXPECT_TRUE(spawn(0)->areCannonsActive());
    EXPECT_TRUE(spawn(0)->areCannonsActive());
    m_enemies->clear();
    EXPECT_EQ(cEnemyBase::getShootCounter(3), 0u);
    EXPECT_TRUE(spawn(3)->areCannonsActive());
    EXPECT_FALSE(spawn(3)->areCannonsActive());
}

TEST_F(EnemyBase, ShootPeriodZeroCountsAsOne)
{
    const Engine::cXML unit = parseText(R"(<u kind="0" shoot_period="0"><base rect="0,0,8,8"/></u>)");
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<cEnemyBase> enemy(createEnemy(unit, 4));
        enemy->load(0xFFFFFFFFu);
        EXPECT_TRUE(enemy->areCannonsActive());
    }
}

TEST_F(EnemyBase, RewardUnderHealthAndMoneyFactors)
{
    struct Case {
        float health, money;
        std::uint32_t reward;
        float maxHealth;
    };
    for (const Case& c : {Case{2.0f, 0.3f, 10u, 200.0f}, Case{2.0f, 1.0f, 20u, 200.0f}, Case{1.0f, 1.26f, 13u, 100.0f},
                          Case{0.5f, 1.0f, 10u, 50.0f}}) {
        SCOPED_TRACE(c.money);
        cEnemyBase* soldier = spawn(0);
        cEnemyModifiers record;
        record.m_health = c.health;
        record.m_money = c.money;
        record.m_speedMove = 0.5f;
        record.m_boss = true;
        soldier->applyModifiers(record);
        EXPECT_EQ(soldier->getMoney(), c.reward);
        EXPECT_EQ(soldier->getMaxHealth(), c.maxHealth);
        EXPECT_EQ(soldier->getBaseSpeed(), 30.0f);
        EXPECT_EQ(soldier->getCurrentSpeed(), 30.0f);
        EXPECT_TRUE(soldier->isBoss());
        EXPECT_EQ(soldier->getTroopCarrier().getModifiers().m_money, c.money);
    }
}

TEST_F(EnemyBase, DeathPaysTheRewardAndLeavesItsWreck)
{
    state().setMoney(100);
    cEnemyBase* soldier = spawn(0, 0, 50.0f);
    steps(1);
    soldier->onHit(99.0f, cVector2(), kHitOrdinary);
    EXPECT_TRUE(soldier->isActive());
    EXPECT_EQ(soldier->getHealthPercent(), 1);
    soldier->onHit(5.0f, cVector2(), kHitOrdinary);
    EXPECT_FALSE(soldier->isActive());
    EXPECT_EQ(state().getMoney(), 110);
    EXPECT_EQ(state().m_enemiesKilled, 1);
    ASSERT_EQ(m_floating->getItems().size(), 1u);
    EXPECT_EQ(m_floating->getItems().front().position, soldier->getPosition());
    ASSERT_EQ(m_dissolving->getPool().size(), 1u);
    EXPECT_EQ(m_dissolving->getPool()[0].x, soldier->getPosition().x);
    EXPECT_EQ(plays("explode_unit_soldier"), 1u);
    EXPECT_EQ(plays("explode_unit_soldier_bonus0"), 1u);
    // The death runs once: later hits change nothing.
    soldier->onHit(50.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(state().getMoney(), 110);
    EXPECT_EQ(plays("explode_unit_soldier"), 1u);
    // Destroyed without troops: removed in its next step.
    steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
}

TEST_F(EnemyBase, TenThousandCompletesAchievementTwelve)
{
    for (const int before : {9989, 9990}) {
        SCOPED_TRACE(before);
        const size_t queued = getNotifications()->getQueue().size();
        state().setMoney(before);
        spawn(0)->onHit(1000.0f, cVector2(), kHitOrdinary);
        const auto& queue = getNotifications()->getQueue();
        const bool completed = queue.size() > queued && queue.back().id == 12;
        EXPECT_EQ(completed, before + 10 >= 10000);
    }
}

TEST_F(EnemyBase, DefenseDividesDamageWhileItRuns)
{
    cEnemyBase* soldier = spawn(0);
    soldier->applyDefense(0.5f, 1.0f);
    soldier->onHit(10.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(soldier->getHealth(), 80.0f);
    // A weaker debuff does not replace a running stronger one.
    soldier->applyDefense(0.8f, 5.0f);
    steps(61);
    soldier->onHit(10.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(soldier->getHealth(), 70.0f);
    // A factor of zero or below would divide by zero: it is not applied.
    soldier->applyDefense(0.0f, 5.0f);
    soldier->applyDefense(-1.0f, 5.0f);
    soldier->onHit(10.0f, cVector2(), kHitOrdinary);
    EXPECT_EQ(soldier->getHealth(), 60.0f);
}

TEST_F(EnemyBase, SlowHoldsTheUnitBackWhileItRuns)
{
    cEnemyBase* soldier = spawn(7, 0, 0.0f);
    cEnemyBase* fast = spawn(7, 0, 0.0f);
    soldier->applySlow(0.5f, 0.5f);
    // A weaker slow does not replace a running one; an equal one does.
    soldier->applySlow(0.9f, 10.0f);
    steps(60);
    EXPECT_NEAR(fast->getDistance(), 60.0f, 1e-3f);
    EXPECT_NEAR(soldier->getDistance(), 15.0f + 30.0f, 0.6f);
}

// setBurning (2, 5): the next step deals 5 x (2 + dt) at once, then 5 x the
// time since the last tick each time more than 2 s have passed.
TEST_F(EnemyBase, BurningTicksTheFirstTimeAtOnce)
{
    cEnemyBase* tank = spawn(2);
    tank->setBurning(2.0f, 5.0f);
    // A weaker fire never replaces it.
    tank->setBurning(1.0f, 4.0f);
    steps(1);
    const float first = 5.0f * (2.0f + kEnemyDt);
    EXPECT_FLOAT_EQ(tank->getHealth(), 400.0f - first);
    float elapsed = 0.0f;
    int n = 0;
    while (tank->getHealth() == 400.0f - first && n < 200) {
        steps(1);
        elapsed += kEnemyDt;
        ++n;
    }
    EXPECT_GE(n, 120);
    EXPECT_LE(n, 121);
    EXPECT_FLOAT_EQ(tank->getHealth(), 400.0f - first - 5.0f * elapsed);
    EXPECT_EQ(traced("enemy HIT by fire."), 2);
}

// A unit killed by its own burning tick is removed in that step, troops and
// all; the kill counts as one by fire.
TEST_F(EnemyBase, FireDeathIsRemovedInTheSameStep)
{
    cEnemyBase* truck = spawn(5, 0, 100.0f);
    truck->onHit(195.0f, cVector2(), kHitOrdinary);
    truck->setBurning(1.0f, 10.0f);
    steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
    EXPECT_EQ(m_enemies->getFireKills(), 1);
}

TEST_F(EnemyBase, ReachingTheBaseCostsALifeWithItsSound)
{
    struct Case {
        int unit;
        int livesBefore, livesAfter;
    };
    for (const Case& c : {Case{0, 5, 4}, Case{4, 5, 5}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.unit);
        state().m_lives = c.livesBefore;
        const size_t before = plays("lost_life");
        cEnemyBase* unit = spawn(c.unit, 1);
        int result = cEnemyBase::kKeep;
        for (int i = 0; i < 600 && result == cEnemyBase::kKeep; ++i)
            result = unit->update(kEnemyDt);
        EXPECT_EQ(result, c.unit == 4 ? cEnemyBase::kReachedBaseWithoutCost : cEnemyBase::kReachedBase);
        EXPECT_EQ(state().m_lives, c.livesAfter);
        EXPECT_EQ(plays("lost_life"), before + 1);
        m_enemies->clear();
    }
}

// A road without samples to follow costs no life at once and reads no sample
// past its end: the unit counts as one without a path.
TEST_F(EnemyBase, ARoadOfOneSampleOrNoneIsNoPath)
{
    cPath bare(2);
    bare.addBasePoint(cVector2(0.0f, 650.0f));
    bare.addBasePoint(cVector2(300.0f, 650.0f));
    bare.build();
    ASSERT_EQ(bare.getPointCount(), 0u);
    ASSERT_EQ(m_world->findPath(3)->getPointCount(), 1u);
    for (cPath* road : {m_world->findPath(3), &bare, static_cast<cPath*>(nullptr)}) {
        SCOPED_TRACE(road != nullptr ? road->getPointCount() : 99);
        m_traces.clear();
        cEnemyBase* unit = spawn(0);
        unit->setPath(road, 0.0f);
        EXPECT_EQ(unit->update(kEnemyDt), cEnemyBase::kReachedBaseWithoutCost);
        EXPECT_EQ(state().m_lives, 5);
        EXPECT_EQ(plays("lost_life"), 0u);
        EXPECT_GE(traced("(EE) Incorrect enemy (type 0) path!"), 1);
    }
    // Spawned on a path id the level does not have: removed by its first step.
    spawn(0, 42);
    m_enemies->clear();
    spawn(0, 42);
    steps(1);
    EXPECT_EQ(m_enemies->getEnemyCount(), 0u);
}

TEST_F(EnemyBase, FreezingSlowsAndTintsUntilTheFlagClears)
{
    cEnemyBase* soldier = spawn(7);
    m_enemies->setFreezeMode(true);
    steps(60);
    EXPECT_TRUE(soldier->isFrozen());
    EXPECT_NEAR(soldier->getDistance(), 60.0f * 0.3f, 1e-3f);
    EXPECT_EQ(soldier->getBody()->getColor(), 0u);
    m_enemies->setFreezeMode(false);
    steps(1);
    EXPECT_FALSE(soldier->isFrozen());
    EXPECT_EQ(soldier->getBody()->getColor(), 0xFFFFFFFFu);
}

TEST_F(EnemyBase, TracksFollowAVehicleEveryTrackDelta)
{
    cEnemyBase* bike = spawn(1, 2, 0.0f);
    // 120 samples a second, a track every 11: the first after 6 steps.
    steps(5);
    EXPECT_TRUE(m_dissolving->getPool().empty());
    // The imprint lies where the step took the bike, turned as it was before it.
    const float heading = bike->getAngle();
    steps(1);
    ASSERT_EQ(m_dissolving->getPool().size(), 1u);
    EXPECT_EQ(m_dissolving->getPool()[0].x, bike->getPosition().x);
    EXPECT_EQ(m_dissolving->getPool()[0].angle, heading);
    EXPECT_NE(bike->getAngle(), heading);
    steps(6);
    EXPECT_EQ(m_dissolving->getPool().size(), 2u);
}

// The first troop comes out in the first step after the death, the next one
// interval later; the empty wreck goes with the step of the last release.
TEST_F(EnemyBase, TroopsComeOutOfTheWreckWithTheCarriersModifiers)
{
    cEnemyBase* truck = spawn(5, 0, 300.0f);
    cEnemyModifiers record;
    record.m_health = 3.0f;
    truck->applyModifiers(record);
    truck->onHit(10000.0f, cVector2(), kHitOrdinary);
    EXPECT_FALSE(truck->isActive());
    steps(1);
    ASSERT_EQ(m_enemies->getEnemyCount(), 2u);
    const cEnemyBase* troop = m_enemies->getEnemies()[1];
    EXPECT_EQ(troop->getClassIndex(), 0);
    EXPECT_EQ(troop->getMaxHealth(), 300.0f);
    // Appended during the walk, the troop took its first step in it.
    EXPECT_NEAR(troop->getDistance(), 300.0f + 60.0f * kEnemyDt, 1e-3f);
    int n = 0;
    while (m_enemies->getEnemies()[0] == truck && n < 120) {
        steps(1);
        ++n;
    }
    EXPECT_NEAR(n, 60, 1);
    ASSERT_EQ(m_enemies->getEnemyCount(), 2u);
    for (const cEnemyBase* unit : m_enemies->getEnemies())
        EXPECT_EQ(unit->getClassIndex(), 0);
}

TEST_F(EnemyBase, TroopsOfAStruckCarrierDieAsTheyComeOut)
{
    cEnemyBase* truck = spawn(5, 0, 300.0f);
    truck->setStruck(true);
    truck->onHit(1000000.0f, cVector2(), kHitOrdinary);
    steps(1);
    ASSERT_EQ(m_enemies->getEnemyCount(), 1u) << "the troop died and was removed in its first step";
    EXPECT_EQ(state().m_enemiesKilled, 2);
}

} // namespace

namespace {

class HolidayEnemy : public enemytest::Enemies {
protected:
    void SetUp() override
    {
        Enemies::SetUp();
        setHoliday(2);
        start();
    }
};

TEST_F(HolidayEnemy, LosesLivesWithItsOwnSound)
{
    cEnemyBase* unit = spawn(0, 1);
    int result = cEnemyBase::kKeep;
    for (int i = 0; i < 600 && result == cEnemyBase::kKeep; ++i)
        result = unit->update(kEnemyDt);
    EXPECT_EQ(result, cEnemyBase::kReachedBase);
    EXPECT_EQ(plays("feast2_lost_life"), 1u);
    EXPECT_EQ(plays("lost_life"), 0u);
}

} // namespace
