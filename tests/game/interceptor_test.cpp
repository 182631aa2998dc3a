// One interceptor: its take-off, chase band, plans, hits, fall, crash and its
// save record.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/interceptor_fixture.h"
#include "game/recordbytes.h"
#include "game/tower_fixture.h"
#include "mathutil.h"

namespace {

using namespace interceptortest;

class Plane : public Squadron {
protected:
    void SetUp() override
    {
        Squadron::SetUp();
        startCombat();
        m_tower = radar(cVector2(500, 300));
        // Removes the radar's managed interceptor. The save test later adds two and its record
        // size counts exactly two, so the tower is left with none here.
        m_interceptors->removeTower(m_tower);
    }

    static std::string bytesOf(const cInterceptor& plane)
    {
        towertest::cBuffer out;
        plane.save(&out);
        return out.bytes;
    }

    cControlTower* m_tower = nullptr;
};

TEST_F(Plane, TakeOffStartsAtTheCornerAndLastsFiveSeconds)
{
    auto plane = loose(m_tower);
    plane->setPendingState(cInterceptor::kStateTakeOff);
    plane->update(cGame::kPlayStep);
    plane->update(cGame::kPlayStep);
    EXPECT_LT(plane->getPosition().length(), 30.0f) << "from the point (0, 0) of the level";
    int steps = 0;
    ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStatePatrol, 400, &steps));
    // 300 steps of kPlayStep are the 5 s of the message, at sixty steps to a second; the ±2 allows
    // for the steps that take up the pending state.
    EXPECT_NEAR(steps, 300, 2) << "5 s of take-off";
    // (500, 370) is the tower at (500, 300) plus the 70 of the patrol circle.
    EXPECT_NEAR((plane->getPosition() - cVector2(500, 370)).length(), 0.0f, 1.0f) << "on the patrol circle";
    ASSERT_TRUE(plane->getSpeedTween());
    EXPECT_GT(plane->getSpeed(0.0f), 0.0f) << "it goes on at the speed it arrived with";
    // Ten more seconds of flight, and the plane is still circling at 70 from the tower.
    for (int i = 0; i < 600; ++i)
        plane->update(cGame::kPlayStep);
    EXPECT_NEAR((plane->getPosition() - m_tower->getPosition()).length(), 70.0f, 1.0f);
}

TEST_F(Plane, TheChaseTurnsToBattleOnlyStrictlyInsideTheBand)
{
    // Standing still (no chase speed) the distance is the one placed.
    const struct {
        float distance;
        bool battle;
    } cases[] = {{44.99f, false}, {45.01f, true}, {50.0f, true}, {54.99f, true}, {55.0f, false}, {80.0f, false}};
    for (const auto& c : cases) {
        auto plane = loose(m_tower, "", R"(rotation_to_target_speed_deg="0,0,0" acceleration_to_target_speed_deg="0,0,0")");
        cAircraftBase* x = aircraft(300.0f);
        plane->setPosition(x->getPosition() + cVector2(0.0f, c.distance));
        // An angle of −π/2 faces −y, toward the aircraft placed c.distance along +y.
        plane->setAngle(-1.5707963f);
        plane->setTarget(x);
        plane->setPendingState(cInterceptor::kStateChase);
        plane->update(cGame::kPlayStep);
        plane->update(cGame::kPlayStep);
        EXPECT_EQ(plane->getPendingState() == cInterceptor::kStateAttack, c.battle) << c.distance;
        EXPECT_EQ(x->getPendingState() == cAircraftBase::kStateDogfight, c.battle) << c.distance;
        // The target is dropped before the aircraft is cleared, so the next case starts with
        // neither.
        plane->setTarget(nullptr);
        m_enemies->clear();
    }
}

TEST_F(Plane, ReturnPlansTurnOntoATangentOfThePatrolCircle)
{
    const struct {
        cVector2 position;
        float heading;
        cVector2 tower;
        float radius;
        cVector2 centre, reEntry;
        float arc;
    } cases[] = {
        // Along +x from the corner, the tower up and right of the circle.
        {cVector2(0, 0), 0.0f, cVector2(500, 300), 70.0f, cVector2(0, 70), cVector2(529.25f, 236.41f), 0.4311f},
        // Heading up with the tower straight ahead: nearly a whole turn to face the tangent.
        {cVector2(100, 100), 1.5707963f, cVector2(100, 300), 50.0f, cVector2(50, 100), cVector2(148.51f, 287.87f), 6.0382f},
        // The circle's centre level with the tower: the tangent is computed all the same.
        {cVector2(0, 0), -1.5707963f, cVector2(400, 0), 50.0f, cVector2(50, 0), cVector2(400, -50), 1.5708f},
    };
    // Each turn centre is the position plus the patrol vector (0, r) rotated by the heading, that
    // is (−r·sin h, r·cos h). Heading 0 from (0, 0) gives (0, 70); heading π/2 from (100, 100)
    // gives (50, 100).
    for (const auto& c : cases) {
        m_tower->setPosition(c.tower);
        auto plane = loose(m_tower);
        plane->setPatrolVector(cVector2(0, c.radius));
        plane->setPosition(c.position);
        plane->setAngle(c.heading);
        plane->planReturn();
        EXPECT_NEAR(plane->getReturnCentre().x, c.centre.x, 0.01f);
        EXPECT_NEAR(plane->getReturnCentre().y, c.centre.y, 0.01f);
        EXPECT_NEAR(plane->getReturnArc(), c.arc, 0.001f);
        // Every re-entry point lies r from its tower: (529.25, 236.41) is √(29.25² + 63.59²) ≈ 70
        // from (500, 300), and (400, −50) is 50 from (400, 0).
        EXPECT_NEAR(plane->getReEntryPoint().x, c.reEntry.x, 0.02f);
        EXPECT_NEAR(plane->getReEntryPoint().y, c.reEntry.y, 0.02f);
    }
}

TEST_F(Plane, AReturnFliesBackIntoThePatrol)
{
    auto plane = loose(m_tower);
    plane->setPendingState(cInterceptor::kStateTakeOff);
    ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStatePatrol, 400));
    plane->setPosition(cVector2(200, 500));
    plane->setPendingState(cInterceptor::kStateReturn);
    ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStateReturn, 3));
    // 60 × 30 steps give the return up to 30 s, and the plane must end within 6 of the 70 circle.
    ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStatePatrol, 60 * 30));
    EXPECT_NEAR((plane->getPosition() - m_tower->getPosition()).length(), 70.0f, 6.0f);
}

// ---------------------------------------------------------------- hits and fall

TEST_F(Plane, SmokeStartsOnceAtSeventyPercentAndOverkillStopsAtZero)
{
    auto plane = loose(m_tower);
    // With 100 health, a hit of 29 leaves 71 % and one more makes exactly 70 %, where the smoke
    // starts; the next 10 takes it to 60 % and keeps the same emitter.
    plane->onHit(29.0f, cVector2(), 0);
    EXPECT_EQ(plane->getSmokeEmitter(), nullptr);
    plane->onHit(1.0f, cVector2(), 0);
    cEmitter* smoke = plane->getSmokeEmitter();
    ASSERT_NE(smoke, nullptr) << "at exactly 70 %";
    plane->onHit(10.0f, cVector2(), 0);
    EXPECT_EQ(plane->getSmokeEmitter(), smoke);
    EXPECT_EQ(plane->getHealthPercent(), 60);
    // 500 is far past the 60 left; health stops at 0 and the fall becomes pending.
    plane->onHit(500.0f, cVector2(), 0);
    EXPECT_EQ(plane->getHealth(), 0.0f);
    EXPECT_EQ(plane->getPendingState(), cInterceptor::kStateFall);
    plane->setPendingState(0);
    plane->onHit(5.0f, cVector2(), 0);
    EXPECT_EQ(plane->getPendingState(), 0) << "no health left: nothing happens";
}

TEST_F(Plane, ItsSmokeIsDrawnAtItsOwnDrawingScale)
{
    auto plane = loose(m_tower);
    plane->setPosition(cVector2(400, 400));
    plane->onHit(30.0f, cVector2(), 0);
    ASSERT_NE(plane->getSmokeEmitter(), nullptr);
    PfxParticles::IPfxParticleEmitter* smoke = plane->getSmokeEmitter()->getParticleEmitter();
    plane->draw();
    EXPECT_EQ(smoke->GetSizeFactor(), 1.0f) << "full size in flight";
    plane->onHit(1000.0f, cVector2(), 0);
    // update returns false while the fall lasts. The loop stops once the drawing scale is at most
    // 0.8, and gives up after 600 steps.
    for (int i = 0; i < 600 && plane->getDrawScale() > 0.8f; ++i)
        ASSERT_FALSE(plane->update(cGame::kPlayStep));
    ASSERT_EQ(plane->getState(), cInterceptor::kStateFall);
    ASSERT_LE(plane->getDrawScale(), 0.8f);
    plane->draw();
    EXPECT_EQ(smoke->GetSizeFactor(), plane->getDrawScale()) << "shrinking with the falling plane";
}

TEST_F(Plane, NoHealthConfiguredShowsNoneRatherThanNotANumber)
{
    auto plane = loose(m_tower, "", R"(health="0,0,0")");
    EXPECT_EQ(plane->getHealthPercent(), 0);
}

TEST_F(Plane, EveryFallDrawsBothChancesEvenWithItsStrikeSet)
{
    auto plane = loose(m_tower);
    // Seeding with 99 twice makes draws[] hold the exact sequence that prepareFall will meet.
    Engine::crtSrand(99);
    float draws[4];
    for (float& d : draws)
        d = Engine::randomFloat(0.0f, 1.0f, 0.0f);
    Engine::crtSrand(99);
    cCrashStrike strike;
    strike.m_point = cVector2(700, 700);
    plane->setStrike(strike);
    plane->prepareFall();
    EXPECT_EQ(plane->getStrike().m_point, cVector2(700, 700)) << "a strike once set is kept";
    // Finding draws[2] next shows that prepareFall took draws[0] and draws[1] even though the
    // strike was already set. A preset strike therefore leaves the random sequence where an unset
    // one would.
    EXPECT_EQ(Engine::randomFloat(0.0f, 1.0f, 0.0f), draws[2]) << "two draws were taken";
}

TEST_F(Plane, WithoutAGlideItCrashesWhereItIsInOneStepSilently)
{
    // With a glide of zero, the strike point is the plane's own position and no fall sound plays.
    auto plane = loose(m_tower, "", R"(explode_on_distance="0,0,0")");
    plane->setPosition(cVector2(400, 400));
    plane->onHit(1000.0f, cVector2(), 0);
    plane->update(cGame::kPlayStep);
    ASSERT_EQ(plane->getState(), cInterceptor::kStateFall);
    EXPECT_EQ(plane->getStrike().m_point, cVector2(400, 400));
    EXPECT_EQ(plays("fall"), 0u);
    EXPECT_TRUE(plane->update(cGame::kPlayStep)) << "the fall lasts one step";
    EXPECT_EQ(plays("crash"), 1u);
    EXPECT_EQ(plane->getEffects().size(), 1u) << "the wreck's explosion";
}

TEST_F(Plane, TheGlideCarriesItAheadAndTheCrashExplodesOnlyWithItsFlag)
{
    for (const bool explode : {false, true}) {
        cEnemyBase* walker = this->walker(400.0f);
        // An explode_chance of 1.5 is above any value randomFloat(0, 1) can draw, so the strike
        // explodes; without the key m_explode stays false here.
        auto plane = loose(m_tower, explode ? R"(explode_chance="1.5,1.5,1.5")" : "", "");
        // The plane starts forty behind the walker, heading +x, so a glide of 40 puts the strike
        // on the walker.
        plane->setPosition(walker->getPosition() - cVector2(40, 0));
        plane->setAngle(0.0f);
        plane->onHit(1000.0f, cVector2(), 0);
        plane->update(cGame::kPlayStep);
        ASSERT_EQ(plane->getState(), cInterceptor::kStateFall);
        const cVector2 strike = plane->getStrike().m_point;
        EXPECT_EQ(plane->getStrike().m_explode, explode);
        if (!explode) {
            EXPECT_NEAR((strike - walker->getPosition()).length(), 0.0f, 0.01f) << "glided 40 ahead";
        }
        ASSERT_TRUE(plane->getScaleTween());
        EXPECT_EQ(plane->getScaleTween()->getFrom(), 1.0f);
        EXPECT_GT(plane->getScaleTween()->getDuration(), 0.0f);
        int steps = 0;
        while (!plane->update(cGame::kPlayStep) && steps++ < 60 * 31) {
        }
        EXPECT_LE(steps, 60 * 31);
        EXPECT_LT(plane->getDrawScale(), 1.0f);
        // The strike hurts each class by the level's coefficient: the walker is hit only by an explosion.
        EXPECT_EQ(walker->getHealth() < 100.0f, explode);
        m_enemies->clear();
    }
}

TEST_F(Plane, AFallWithoutSpeedEndsAtTheBound)
{
    auto plane = loose(m_tower, "", R"(falling_speed="0,0,0" acceleration_falling_speed="0,0,0")");
    plane->setPosition(cVector2(400, 400));
    plane->onHit(1000.0f, cVector2(), 0);
    plane->update(cGame::kPlayStep);
    // With zero speed and acceleration, the estimate is kFallTimeBound; the loop below allows 40 s
    // (2400 steps) for the crash that follows.
    EXPECT_EQ(plane->estimateFallTime(), cInterceptor::kFallTimeBound);
    int steps = 0;
    while (!plane->update(cGame::kPlayStep) && steps < 60 * 40)
        ++steps;
    EXPECT_LT(steps, 60 * 40) << "it crashes in place past the bound";
}

// ---------------------------------------------------------------- save record

TEST_F(Plane, RecordLengthFollowsTheTweensItHolds)
{
    auto plane = loose(m_tower);
    // A record is 60 bytes for the plane itself plus 16 for each tween it holds: take-off 60 + 2 ×
    // 16 = 92, patrol 76, and a fall with speed and scale 92.
    EXPECT_EQ(bytesOf(*plane).size(), 60u) << "no tween";
    plane->setPendingState(cInterceptor::kStateTakeOff);
    plane->update(cGame::kPlayStep);
    EXPECT_EQ(bytesOf(*plane).size(), 60u + 32u) << "the take-off pair";
    plane->update(cGame::kPlayStep);
    ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStatePatrol, 400));
    EXPECT_EQ(bytesOf(*plane).size(), 60u + 16u) << "the speed";
    plane->onHit(1000.0f, cVector2(), 0);
    plane->update(cGame::kPlayStep);
    EXPECT_EQ(bytesOf(*plane).size(), 60u + 16u + 16u) << "speed and scale";
}

TEST_F(Plane, TakeOffPatrolAndFallReSaveTheSameBytesWithoutATarget)
{
    for (const std::int32_t state : {cInterceptor::kStateTakeOff, cInterceptor::kStatePatrol, cInterceptor::kStateFall,
                                     cInterceptor::kStateChase}) {
        SCOPED_TRACE(state);
        auto plane = loose(m_tower);
        plane->setPendingState(cInterceptor::kStateTakeOff);
        for (int i = 0; i < 40; ++i)
            plane->update(cGame::kPlayStep);
        if (state != cInterceptor::kStateTakeOff) {
            ASSERT_TRUE(flyUntil(*plane, cInterceptor::kStatePatrol, 400));
        }
        if (state == cInterceptor::kStateFall) {
            plane->onHit(1000.0f, cVector2(), 0);
            plane->update(cGame::kPlayStep);
            plane->update(cGame::kPlayStep);
        }
        if (state == cInterceptor::kStateChase) {
            plane->setTarget(aircraft());
            plane->setPendingState(cInterceptor::kStateChase);
            plane->update(cGame::kPlayStep);
        }
        // A round trip: a fresh plane loaded from the bytes must save them back unchanged, even in
        // chase, and it comes back with no target.
        const std::string bytes = bytesOf(*plane);
        auto copy = loose(m_tower);
        towertest::cBuffer in(bytes);
        copy->load(&in);
        ASSERT_FALSE(copy->isLoadBroken());
        EXPECT_EQ(bytesOf(*copy), bytes);
        EXPECT_EQ(copy->getTarget(), nullptr);
        if (state == cInterceptor::kStateFall) {
            EXPECT_NE(copy->getStrike().m_point, cVector2()) << "a restored fall has somewhere to end";
        }
        plane->setTarget(nullptr);
    }
}

TEST_F(Plane, BadRecordsAreRefused)
{
    auto plane = loose(m_tower);
    plane->setPendingState(cInterceptor::kStateTakeOff);
    plane->update(cGame::kPlayStep);
    const std::string good = bytesOf(*plane);
    // Encodes the int with cRecordWriter, so the four replaced bytes match what a real save
    // writes.
    auto withInt = [&good](std::size_t at, std::int32_t value) {
        std::string bytes = good;
        cRecordWriter w;
        w.putInt(value);
        towertest::cBuffer b;
        w.writeTo(&b);
        return bytes.replace(at, 4, b.bytes);
    };
    const float nan = std::nanf("");
    std::uint32_t nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    // The offsets follow the record's start: state at 0, pending state at 4, a presence byte at 8,
    // then a position float from 9.
    const std::string bad[] = {
        good.substr(0, good.size() - 1),               // cut short
        withInt(0, 8),                                 // state past 7
        withInt(4, -1),                                // pending state below 0
        std::string(good).replace(8, 1, "\x02"),       // presence byte 2
        withInt(9, static_cast<std::int32_t>(nanBits)) // a position that is not a number
    };
    for (const std::string& bytes : bad) {
        auto copy = loose(m_tower);
        towertest::cBuffer in(bytes);
        copy->load(&in);
        // A refused record leaves the state at 0, and cInterceptorRecord::read refuses the same
        // bytes.
        EXPECT_TRUE(copy->isLoadBroken());
        EXPECT_EQ(copy->getState(), 0);
        towertest::cBuffer again(bytes);
        cInterceptorRecord record;
        EXPECT_FALSE(record.read(&again));
    }
}

TEST_F(Plane, AControlTowerSavesAndLoadsExactlyItsInterceptors)
{
    const bool reload = false;
    m_interceptors->addInterceptor(m_tower, reload);
    m_interceptors->addInterceptor(m_tower, reload);
    for (int i = 0; i < 30; ++i)
        m_interceptors->update(cGame::kPlayStep);
    towertest::cBuffer out;
    m_tower->save(&out);
    // Two interceptors still in take-off, 92 bytes each as in the length test, follow the tower's
    // own record and 4 more bytes.
    EXPECT_EQ(out.bytes.size(), cTowerBase::kRecordSize + 4u + 2u * (60u + 32u));
    cTowerBase* copy = make(1, cVector2(), root(1));
    towertest::cBuffer in(out.bytes);
    copy->load(&in);
    EXPECT_FALSE(copy->isLoadBroken());
    ASSERT_EQ(of(copy).size(), 2u) << "none made while the base record was read";
    EXPECT_EQ(of(copy)[1]->getPosition(), of(m_tower)[1]->getPosition());
    // The flag sits at the position="-10,-12" of the towers text, relative to the tower.
    EXPECT_EQ(dynamic_cast<cControlTower*>(copy)->getFlag()->getPosition(), copy->getPosition() + cVector2(-10, -12));

    // A world whose document has no entry for the tower reads the records through.
    m_interceptors->removeTower(copy);
    m_towers->discardTower(copy);
    // Child 1 of the radar is the beacon branch, which has no entry in interceptorsFile.
    cTowerBase* bare = make(1, cVector2(), root(1)->getChild(1)); // the beacon has no entry
    towertest::cBuffer again(out.bytes + "tail");
    bare->load(&again);
    EXPECT_FALSE(bare->isLoadBroken());
    EXPECT_EQ(of(bare).size(), 0u);
    char rest[4] = {};
    // The "tail" appended after the record is still there to read, so the load consumed the
    // interceptor records even though it made no plane.
    EXPECT_EQ(again.read(rest, 4), 4);
    m_towers->discardTower(bare);
}

} // namespace
