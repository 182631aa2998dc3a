// Bullets and their manager: the flight, the area damage and its fall-off,
// the aimed target, immunity, burning, critical hits and instant kills with
// their draws, the experience for the owner, explosions, sounds, the kinds
// the manager makes, deletion during its walk and the two draw passes.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/combat_fixture.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"
#include "mathutil.h"

namespace {

using namespace combattest;

constexpr float kDt = cGame::kPlayStep;

class Bullets : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        startCombat();
        killer = node(R"(kill_chance="1,1,1" experience="1,1,1")");
        chances = node(R"(crit_chance="0.5,0.5,0.5" kill_chance="0.5,0.5,0.5" dot_dmg="0.5,0.5,0.5" dot_time="2,2,2")");
    }

    /** A tower bullet of the nest's node, level 0, from `from` to `to`. */
    cBulletBase* fire(const char* name, cVector2 from, cVector2 to, iTarget* aimed = nullptr, cNode* levels = nullptr)
    {
        return m_bullets->createBullet(name, from, to, levels != nullptr ? levels : root(0), 0, aimed);
    }

    /** Steps the bullets until none is left (at most 10 s). */
    void land()
    {
        for (int i = 0; i < 600 && m_bullets->getBulletCount() > 0; ++i)
            m_bullets->update(kDt);
    }

    /** The quads drawn since the last call. */
    size_t drawnQuads()
    {
        gfxRenderer::getInstance()->flush();
        const size_t n = recordedQuads(m_device->calls()).size();
        m_device->clearCalls();
        return n;
    }

    std::unique_ptr<cNode> killer;
    std::unique_ptr<cNode> chances;
};

TEST_F(Bullets, ABulletFiredAtItsOwnPointLandsOnItsFirstStep)
{
    cEnemyBase* target = walker();
    const cVector2 at = target->getPosition();
    cBulletBase* bullet = fire("shell", at, at, target);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getTotalDistance(), 0.0f);
    EXPECT_TRUE(bullet->update(kDt));
    EXPECT_TRUE(bullet->isDone());
    EXPECT_EQ(bullet->getScale(), 1.0f);
    EXPECT_EQ(target->getHealth(), 80.0f) << "the shell's 20 at hit coefficient 1";
}

TEST_F(Bullets, AShellFliesItsSpeedEachStepToItsFixedPoint)
{
    cEnemyBase* target = walker(400.0f);
    const cVector2 to = target->getPosition();
    cBulletBase* bullet = fire("shell", to - cVector2(100.0f, 0.0f), to, target);
    bullet->moveTo(kDt);
    EXPECT_FLOAT_EQ(bullet->getRemainingDistance(), 90.0f);
    steps(30); // the walker walks on; the bullet does not home
    land();
    EXPECT_EQ(target->getHealth(), 80.0f) << "the aimed target is hit wherever it is";
}

TEST_F(Bullets, AreaDamageFallsOffTowardsTheEdgeUnclamped)
{
    // The walker's own radius is 7; "wide" and "steep" reach 13 further, "point" none.
    struct Case {
        const char* bullet;
        float distance;
        float health;
    };
    const Case cases[] = {
        {"wide", 10.0f, 25.0f},    // k = 1 - 0.5 x 10 / 20
        {"wide", 20.0f, 50.0f},    // at the edge: half
        {"wide", 20.5f, 100.0f},   // just past it: nothing
        {"steep", 20.0f, 150.0f},  // a loss of 1.5 heals at the edge
        {"point", 3.5f, 25.0f},    // range 0: the unit's own radius only
        {"point", 7.5f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bullet) + " at " + std::to_string(c.distance));
        m_enemies->clear();
        cEnemyBase* unit = walker();
        const cVector2 to = unit->getPosition() + cVector2(c.distance, 0.0f);
        fire(c.bullet, to, to);
        land();
        EXPECT_FLOAT_EQ(unit->getHealth(), c.health);
    }
}

TEST_F(Bullets, AUnitOfNoSizeAgainstRangeZeroIsHitOnlyAtTheCentre)
{
    // Own radius and range both 0 would divide 0 by 0.
    for (const float distance : {0.0f, 0.5f}) {
        m_enemies->clear();
        cEnemyBase* ghost = spawn(4);
        ASSERT_EQ(ghost->getSelfRadius(), 0.0f);
        const cVector2 to = ghost->getPosition() + cVector2(distance, 0.0f);
        fire("point", to, to);
        land();
        EXPECT_EQ(ghost->getHealth(), distance == 0.0f ? 0.0f : 100.0f) << distance;
    }
}

TEST_F(Bullets, AHitCoefficientOfZeroMakesAClassImmuneAimedOrNot)
{
    cEnemyBase* tank = spawn(2, 0, 200.0f);
    cEnemyBase* beside = walker(200.0f);
    const cVector2 at = tank->getPosition();
    fire("wide", at, at, tank);
    fire("wide", at, at);
    land();
    EXPECT_EQ(tank->getHealth(), 400.0f) << "the nest's coefficient for tanks is 0";
    EXPECT_LE(beside->getHealth(), 0.0f) << "the walker beside it is hit";
}

TEST_F(Bullets, AnAimedUnitThatLeftTakesNothingAndTheAreaStillDoes)
{
    cEnemyBase* aimed = walker(200.0f);
    cEnemyBase* near = walker(180.0f);
    const cVector2 to = aimed->getPosition();
    cBulletBase* bullet = fire("wide", to - cVector2(300.0f, 0.0f), to, aimed);
    aimed->onHit(1.0e6f, cVector2(), kHitOrdinary);
    steps(1);
    ASSERT_EQ(m_enemies->getEnemyCount(), 1u);
    EXPECT_EQ(bullet->getTarget(), nullptr) << "the manager's removal reached the bullet";
    // A unit spawned now may take the freed unit's memory; it must not take its hit.
    cEnemyBase* newcomer = walker(1200.0f);
    land();
    EXPECT_EQ(newcomer->getHealth(), 100.0f);
    EXPECT_LT(near->getHealth(), 100.0f);
    EXPECT_GT(near->getHealth(), 0.0f) << "area damage only, not the full aimed hit";
}

TEST_F(Bullets, AnInstantKillDealsHealthPercentTimesMaximumHealthAllOfItExperience)
{
    cTowerBase* nest = add(0);
    cEnemyBase* unit = walker();
    unit->onHit(40.0f, cVector2(), kHitOrdinary);
    const cVector2 at = unit->getPosition();
    fire("shell", at, at, unit, killer.get())->setOwner(nest);
    land();
    EXPECT_EQ(traced("instant kill! damage is 6000"), 1) << "60 percent of 100";
    EXPECT_EQ(nest->getExperience(), 6000.0f) << "not the 60 that were left";

    // A boss is never killed at once; the draw is made all the same.
    cEnemyModifiers boss;
    boss.m_boss = true;
    cEnemyBase* big = walker(100.0f);
    big->applyModifiers(boss);
    fire("shell", big->getPosition(), big->getPosition(), big, killer.get())->setOwner(nest);
    land();
    EXPECT_EQ(big->getHealth(), 80.0f);
    EXPECT_EQ(nest->getExperience(), 6020.0f);
}

TEST_F(Bullets, AGoneOrUnlistedOwnerGetsNoExperience)
{
    cEnemyBase* unit = walker(300.0f);
    const cVector2 at = unit->getPosition();
    cTowerBase* sold = add(0);
    cBulletBase* first = fire("shell", at - cVector2(200.0f, 0.0f), at, unit);
    first->setOwner(sold);
    m_towers->discardTower(sold);
    EXPECT_EQ(first->getOwner(), nullptr) << "the manager's deletion reached the bullet";
    std::unique_ptr<cTowerBase> unlisted(make(0));
    fire("shell", at, at, unit)->setOwner(unlisted.get());
    land();
    EXPECT_EQ(unit->getHealth(), 60.0f);
    EXPECT_EQ(unlisted->getExperience(), 0.0f);
}

TEST_F(Bullets, EveryHitDrawsCriticalThenKillWhateverTheChances)
{
    // With no chances each hit draws exactly twice before the unit's own two (its hit effect's place).
    cEnemyModifiers tough;
    tough.m_health = 1000.0f;
    cEnemyBase* unit = walker();
    unit->applyModifiers(tough);
    const cVector2 at = unit->getPosition();
    std::unique_ptr<cNode> none = node("");
    Engine::crtSrand(99);
    for (int i = 0; i < 5; ++i)
        fire("shell", at, at, unit, none.get());
    land();
    const float next = Engine::randomFloat(0.0f, 1.0f);
    Engine::crtSrand(99);
    for (int i = 0; i < 5 * 4; ++i)
        Engine::randomFloat(0.0f, 1.0f);
    EXPECT_EQ(next, Engine::randomFloat(0.0f, 1.0f));
}

TEST_F(Bullets, CriticalHitsAndKillsAsTheSeedDrawsThem)
{
    // Pinned by seed 5: the pattern changes only when the order of draws does
    // (a kill draws its three kill-effect chances after the hit's two).
    cEnemyModifiers tough;
    tough.m_health = 1000.0f;
    tough.m_boss = false;
    std::string pattern;
    Engine::crtSrand(5);
    for (int i = 0; i < 8; ++i) {
        m_enemies->clear();
        m_traces.clear();
        cEnemyBase* unit = walker();
        unit->applyModifiers(tough);
        fire("shell", unit->getPosition(), unit->getPosition(), unit, chances.get());
        land();
        pattern += traced("crit!") == 1 ? 'C' : '.';
        pattern += traced("instant kill!") == 1 ? 'K' : '.';
    }
    EXPECT_EQ(pattern, "..CK.KCK....CKC.");
}

TEST_F(Bullets, BurningFollowsTheDamageBeforeACriticalHitDoublesIt)
{
    std::unique_ptr<cNode> fire2 = node(R"(crit_chance="1,1,1" dot_dmg="0.5,0.5,0.5" dot_time="2,2,2")");
    cEnemyModifiers tough;
    tough.m_health = 1000.0f;
    cEnemyBase* unit = walker();
    unit->applyModifiers(tough);
    fire("shell", unit->getPosition(), unit->getPosition(), unit, fire2.get());
    land();
    EXPECT_EQ(unit->getHealth(), 100000.0f - 40.0f) << "doubled";
    steps(1);
    EXPECT_EQ(traced("enemy HIT by fire. fire dmg is 20"), 1) << "0.5 x 20 per second over the 2 s period";
}

TEST_F(Bullets, AnExplosionHitsByClassWithFallOffAndCountsFullPower)
{
    cEnemyBase* centre = walker(300.0f);
    cEnemyBase* edge = walker(300.0f);
    cEnemyBase* soldier = spawn(0, 0, 300.0f);
    cEnemyBase* far = walker(900.0f);
    const cVector2 at = centre->getPosition();
    cArray<float, 8> coefficients;
    coefficients[7] = 2.0f;
    const float total = cBulletBase::explode(at, 10.0f, 30.0f, coefficients, 0.5f);
    EXPECT_EQ(total, 2.0f * 10.0f * 2.0f) << "the full power of both walkers hit";
    EXPECT_EQ(centre->getHealth(), 80.0f);
    EXPECT_EQ(edge->getHealth(), 80.0f);
    EXPECT_EQ(soldier->getHealth(), 100.0f) << "class 0 has coefficient 0";
    EXPECT_EQ(far->getHealth(), 100.0f);
}

TEST_F(Bullets, LaunchAndArrivalSounds)
{
    struct Case {
        const char* bullet;
        size_t shotsAtLaunch, shots, booms;
    };
    for (const Case c : {Case{"loud", 1, 1, 1}, Case{"late", 0, 1, 0}, Case{"mute", 0, 0, 0}}) {
        SCOPED_TRACE(c.bullet);
        const size_t shots = plays("shot");
        const size_t booms = plays("boom");
        fire(c.bullet, cVector2(0.0f, 0.0f), cVector2(100.0f, 0.0f));
        EXPECT_EQ(plays("shot") - shots, c.shotsAtLaunch);
        land();
        EXPECT_EQ(plays("shot") - shots, c.shots);
        EXPECT_EQ(plays("boom") - booms, c.booms);
    }
}

TEST_F(Bullets, AnArcingSpinningShellGrowsHalfwayAndStartsAtAnyAngle)
{
    cBulletBase* bullet = fire("arc", cVector2(0.0f, 0.0f), cVector2(600.0f, 0.0f));
    EXPECT_EQ(bullet->getRotationSpeed(), 3.0f);
    EXPECT_NE(bullet->getRotation(), 0.0f) << "a random start";
    float largest = 0.0f;
    for (int i = 0; i < 600 && m_bullets->getBulletCount() > 0; ++i) {
        largest = std::max(largest, m_bullets->getBullets().front()->getScale());
        m_bullets->update(kDt);
    }
    EXPECT_NEAR(largest, 2.0f, 0.01f);
}

TEST_F(Bullets, TheManagerMakesBulletsByNameAndNoneWithoutAKind)
{
    const cVector2 a(0.0f, 0.0f), b(50.0f, 0.0f);
    EXPECT_NE(fire("shell", a, b), nullptr);
    EXPECT_NE(fire("flame_jet", a, b), nullptr);
    EXPECT_EQ(fire("blank", a, b), nullptr) << "no kind child";
    EXPECT_EQ(fire("nope", a, b), nullptr);
    EXPECT_TRUE(m_bullets->hasBullet("blank"));
    EXPECT_FALSE(m_bullets->hasBullet("nope"));
    EXPECT_EQ(m_bullets->getBulletCount(), 2u);
}

// The manager reads a kind's picture once and each bullet draws from a copy
// of its own: a bullet fired after the first has gone draws the same quad.
TEST_F(Bullets, BulletsOfOneKindDrawTheSamePictureEachFromItsOwnCopy)
{
    const auto quadOf = [&](cBulletBase* bullet) {
        drawnQuads();
        bullet->draw();
        gfxRenderer::getInstance()->flush();
        const auto quads = recordedQuads(m_device->calls());
        m_device->clearCalls();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? std::vector<gfxVertex>{} : quads.front();
    };
    const cVector2 from(0.0f, 300.0f), to(200.0f, 300.0f);
    const std::vector<gfxVertex> first = quadOf(m_bullets->createBullet("wide", from, to, 1.0f, nullptr));
    m_bullets->clear();
    const std::vector<gfxVertex> later = quadOf(m_bullets->createBullet("wide", from, to, 1.0f, nullptr));
    ASSERT_EQ(first.size(), later.size());
    EXPECT_EQ(std::memcmp(first.data(), later.data(), first.size() * sizeof(gfxVertex)), 0);
    cBulletBase* twin = m_bullets->createBullet("wide", from, to, 1.0f, nullptr);
    EXPECT_EQ(std::memcmp(quadOf(twin).data(), later.data(), later.size() * sizeof(gfxVertex)), 0);
}

/** A target of a kind with no manager yet. */
class cInterceptorTarget final : public iTarget {
public:
    int32_t getHealthPercent() const override { return 100; }
    float getSelfRadius() const override { return 5.0f; }
    Engine::cVector2 getPosition() const override { return {}; }
    void onHit(const float&, const Engine::cVector2&, const int32_t&) override { ++hits; }
    int32_t getTargetType() const override { return kTargetInterceptor; }
    int hits = 0;
};

TEST_F(Bullets, EnemyBulletsHitTowersByTheirTypeAndDrawInTheirPass)
{
    cTowerBase* aimed = add(0, cVector2(300.0f, 300.0f));
    cTowerBase* near = add(0, cVector2(325.0f, 300.0f));
    cTowerBase* far = add(0, cVector2(600.0f, 300.0f));
    const float factor = 1.5f;
    cBulletBase* atTower = m_bullets->createBullet("wide", cVector2(0.0f, 300.0f), aimed->getPosition(), factor, aimed);
    ASSERT_NE(atTower, nullptr);
    EXPECT_EQ(atTower->getTargetClass(), cBulletBase::kClassTowers);
    EXPECT_EQ(atTower->getPower(), 150.0f);
    cInterceptorTarget plane;
    cBulletBase* atPlane = m_bullets->createBullet("wide", cVector2(0.0f, 300.0f), cVector2(10.0f, 300.0f), factor, &plane);
    EXPECT_EQ(atPlane->getTargetClass(), cBulletBase::kClassInterceptors);
    EXPECT_TRUE(atTower->isGroundTargeted());
    EXPECT_FALSE(atPlane->isGroundTargeted());
    drawnQuads();
    m_bullets->drawGroundBullets();
    EXPECT_EQ(drawnQuads(), 1u);
    m_bullets->drawAirBullets();
    EXPECT_EQ(drawnQuads(), 1u);
    land();
    EXPECT_LE(aimed->getHealth(), 0.0f) << "150 on a tower of 100";
    // 25 from the point, reach 20 + 13: k = 1 - 0.5 x 25 / 33.
    EXPECT_FLOAT_EQ(near->getHealth(), 100.0f - 150.0f * (1.0f - 0.5f * 25.0f / 33.0f));
    EXPECT_EQ(far->getHealth(), 100.0f);
    EXPECT_EQ(plane.hits, 0) << "no interceptors to hit yet";
}

TEST_F(Bullets, TheWalkDeletesFinishedBulletsInPlaceAndClearEmptiesAll)
{
    cBulletBase* flying = fire("shell", cVector2(0.0f, 0.0f), cVector2(600.0f, 0.0f));
    fire("shell", cVector2(5.0f, 5.0f), cVector2(5.0f, 5.0f));
    cBulletBase* still = fire("still", cVector2(0.0f, 0.0f), cVector2(600.0f, 0.0f));
    m_bullets->update(kDt);
    ASSERT_EQ(m_bullets->getBulletCount(), 2u);
    EXPECT_EQ(m_bullets->getBullets().front().get(), flying);
    EXPECT_EQ(m_bullets->getBullets().back().get(), still);
    land();
    EXPECT_EQ(m_bullets->getBulletCount(), 1u) << "a bullet of speed 0 never lands";
    m_bullets->clear();
    EXPECT_EQ(m_bullets->getBulletCount(), 0u);
    m_bullets->update(kDt);
    m_bullets->drawGroundBullets();
    EXPECT_EQ(drawnQuads(), 0u);
}

// A target that goes reaches the bullets aimed at it, whichever of them have
// landed and been deleted since, and no other; an address aimed at anew (a
// new object where a freed one was) is reached again.
TEST_F(Bullets, AForgottenTargetLeavesExactlyTheBulletsStillAimedAtIt)
{
    cInterceptorTarget a, b;
    const cVector2 far(600.0f, 0.0f);
    std::vector<cBulletBase*> atA, atB;
    for (int i = 0; i < 3; ++i) {
        fire("shell", far, far, &a); // lands on the first step
        atA.push_back(fire("still", cVector2(), far, &a));
        atB.push_back(fire("still", cVector2(), far, &b));
    }
    cBulletBase* unaimed = fire("still", cVector2(), far);
    m_bullets->update(kDt);
    ASSERT_EQ(m_bullets->getBulletCount(), 7u);
    m_bullets->forgetTarget(&a);
    for (const cBulletBase* bullet : atA)
        EXPECT_EQ(bullet->getTarget(), nullptr);
    for (const cBulletBase* bullet : atB)
        EXPECT_EQ(bullet->getTarget(), &b);
    EXPECT_EQ(unaimed->getTarget(), nullptr);
    m_bullets->forgetTarget(&a);
    cBulletBase* again = fire("still", cVector2(), far, &a);
    m_bullets->forgetTarget(&a);
    EXPECT_EQ(again->getTarget(), nullptr);
    EXPECT_EQ(atB.front()->getTarget(), &b);
    // Deleted bullets are no longer reached (the sanitizer build would see a freed one touched).
    m_bullets->clear();
    m_bullets->forgetTarget(&b);
    fire("shell", far, far, &b);
    m_bullets->update(kDt);
    m_bullets->forgetTarget(&b);
    EXPECT_EQ(m_bullets->getBulletCount(), 0u);
}

} // namespace
