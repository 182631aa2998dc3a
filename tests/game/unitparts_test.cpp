// What units carry besides their body: cannons firing at towers from the
// road, animated parts and smoke placed with the unit, troop carriers, and
// the shadows of flying units.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "game/combat_fixture.h"
#include "game/units/aircraftshadow.h"
#include "game/units/animparts.h"
#include "game/units/smoke.h"
#include "game/units/troopcarrier.h"
#include "game/weapons/cannon.h"
#include "gfx/animation2.h"
#include "ui/emitter.h"
#include "ui/matrix.h"

namespace {

using namespace combattest;

constexpr float kPartsDt = cGame::kPlayStep;
constexpr float kPartsDegree = std::numbers::pi_v<float> / 180.0f;

// The tank (class 2) armed: a turret that fires pairs of shells, a rotor and
// two effects, one of which the effects list does not hold.
const char* const kPlainTank =
    R"(<tank internal_id="2" kind="1" speed="30" health="400" money="20" pressure="2.5" track_name="track" wreck_name="wreck"><base rect="0,0,40,24" hotspot="20,12"/></tank>)";
// Replaces the plain tank of the same id: a radius-150 turret firing two shells 0.1 s apart, a
// rotor 10 px behind the centre, and two effects, one of which is named "missing".
// time_stop_before_shoot gives the one-second stop counted in the first test.
const char* const kArmedTank = R"(<tank internal_id="2" kind="1" speed="30" health="400" money="20" pressure="2.5"
    time_stop_before_shoot="1" wreck_name="wreck"><base rect="0,0,40,24" hotspot="20,12"/>
    <cannons><turret rect="0,0,20,6" hotspot="4,3" position="4,0" bullet_name="shell" aiming_type="radius"
      rotation_speed="360" attack_speed="1,1,1" attack_radius="150,150,150" bullet_count_per_time="2,2,2"
      next_bullet_delay="0.1,0.1,0.1"/></cannons>
    <animations><rotor rect="0,0,6,6" hotspot="3,3" position="-10,0"/></animations>
    <effects><exhaust position="-20,0" name="exhaust"/><nothing position="0,0" name="missing"/></effects></tank>)";

// Combat with the armed tank swapped in, a hit sound that plays() can count, and the exhaust
// effect listed. It owns every XML document the tests parse.
class UnitParts : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        auto& files = m_effects->files;
        std::string units = files.files.at(test::cMemFileManager::key("game/units.xml"));
        // kPlainTank must match the data set's text exactly: otherwise find returns npos and
        // replace throws, so SetUp fails.
        units.replace(units.find(kPlainTank), std::string(kPlainTank).size(), kArmedTank);
        files.add("game/units.xml", units);
        std::string sounds = files.files.at(test::cMemFileManager::key("sounds/soundmanager.xml"));
        sounds.insert(sounds.find("</sounds>"), R"(<sound name="fire_unit_tank_hit" filename="sounds/beep.wav" max_count="100"/>)");
        files.add("sounds/soundmanager.xml", sounds);
        // Only "exhaust" is listed; "missing" is left out on purpose.
        m_effects->addList(R"(<effect name="exhaust" filename="particles/burst.pfx"/>)");
        // Combat starts only after the edited files are in place, so it reads the armed tank and
        // the sound.
        startCombat();
    }

    /** The play step's order for enemies, bullets and towers. */
    void play(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_enemies->update(kPartsDt);
            m_bullets->update(kPartsDt);
            m_towers->handleInput(kPartsDt);
        }
    }

    const Engine::cXML& xml(const std::string& text)
    {
        // Each document is kept behind a unique_ptr, so the returned reference stays valid as the
        // vector grows, until the fixture is destroyed.
        m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
        return *m_xml.back();
    }

    std::vector<std::unique_ptr<Engine::cXML>> m_xml;
};

TEST_F(UnitParts, AnArmedUnitStopsFiresAndItsTowerFallsIntoTheDestroyedList)
{
    cTowerBase* tower = add(0, cVector2(300.0f, 160.0f));
    cEnemyBase* tank = spawn(2, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(tank->getCannons().size(), 1u);
    ASSERT_EQ(tank->getAnimParts().size(), 1u);
    ASSERT_EQ(tank->getEffects().size(), 2u);
    int stoppedSteps = 0;
    float stoppedAt = -1.0f;
    // The stop must happen within the turret's 150 radius plus the tower's own radius, measured
    // from the cannon's world position.
    const float reach = 150.0f + tower->getSelfRadius();
    // At most 60 × 30 play steps, ending early once the tower is in the destroyed list.
    for (int i = 0; i < 60 * 30 && m_towers->getDestroyedTowers().empty(); ++i) {
        play(1);
        if (!tank->isMoving()) {
            ++stoppedSteps;
            if (stoppedAt < 0.0f)
                stoppedAt = (tank->getCannons().front()->getWorldPosition() - tower->getPosition()).length();
        }
    }
    // One stop of a second when the tower comes in range, then it fires moving on.
    EXPECT_NEAR(stoppedSteps, 60, 2);
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_LT(stoppedAt, reach);
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    EXPECT_EQ(m_towers->getDestroyedTowers().front().get(), tower);
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_GE(plays("fire_unit_tank_hit"), 5u);
    // Nothing left to aim at: the unit moves on.
    play(2);
    EXPECT_TRUE(tank->isMoving());
}

TEST_F(UnitParts, AShellAtATowerRemovedInFlightHitsNothing)
{
    add(0, cVector2(300.0f, 240.0f));
    cEnemyBase* tank = spawn(2, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    for (int i = 0; i < 60 * 30 && m_bullets->getBulletCount() == 0; ++i)
        play(1);
    ASSERT_GT(m_bullets->getBulletCount(), 0u);
    // The tower is destroyed while shells are still in flight; their targets must be cleared at
    // once, not on the next update.
    m_towers->destroyTowersAt({cVector2(300.0f, 240.0f)});
    for (const auto& bullet : m_bullets->getBullets())
        EXPECT_EQ(bullet->getTarget(), nullptr);
    // 120 further steps, by which time every shell must have left the list without a target.
    play(120);
    EXPECT_EQ(m_bullets->getBulletCount(), 0u);
}

TEST_F(UnitParts, PartsAndSmokeFollowTheUnitAndTheColour)
{
    cEnemyBase* tank = spawn(2, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    play(10);
    const cAnimParts& rotor = *tank->getAnimParts().front();
    const cVector2 at = tank->getPosition();
    const float heading = tank->getAngle();
    // The rotor's (−10, 0) offset turned by the heading θ lands at position + (−10 cos θ, −10 sin
    // θ).
    EXPECT_NEAR(rotor.getWorldPosition().x, at.x - 10.0f * std::cos(heading), 1e-3f);
    EXPECT_NEAR(rotor.getWorldPosition().y, at.y - 10.0f * std::sin(heading), 1e-3f);
    EXPECT_FLOAT_EQ(rotor.getAngle(), heading);
    // The effects list has no "missing": that smoke never starts, and never fails.
    EXPECT_EQ(tank->getEffects()[1]->getEmitter(), nullptr);
    tank->draw();
    // The colour is set after a draw and must still reach the rotor's and the turret's sprites.
    tank->setColor(0xFF102030u);
    EXPECT_EQ(rotor.getSprite().getColor(), 0xFF102030u);
    EXPECT_EQ(tank->getCannons().front()->getSprite().getColor(), 0xFF102030u);
}

TEST_F(UnitParts, TheWaveModifiersReachTheCannons)
{
    cEnemyBase* tank = spawn(2, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    cEnemyModifiers modifiers;
    modifiers.m_speedAttack = 0.5f;
    modifiers.m_hitPower = 2.0f;
    tank->applyModifiers(modifiers);
    const cCannon& turret = *tank->getCannons().front();
    // Reload is attack_speed 1 times m_speedAttack 0.5.
    EXPECT_FLOAT_EQ(turret.getReloadTime(), 0.5f);
    EXPECT_FLOAT_EQ(turret.getModifiers().m_hitPower, 2.0f);
}

TEST_F(UnitParts, ASmokeTheEffectsManagerDeclinesIsNeverPlacedOrDrawn)
{
    cSmoke smoke(xml(R"(<e position="5,5" name="missing"/>)"), 10.0f, 10.0f);
    EXPECT_EQ(smoke.getEmitter(), nullptr);
    // With no emitter, placing, turning and drawing must all still be harmless.
    smoke.place(cVector2(1.0f, 1.0f), cMatrix(1.0f));
    smoke.setAngle(1.0f);
    smoke.draw();
    cSmoke running(xml(R"(<e position="5,0" name="exhaust"/>)"), 10.0f, 10.0f);
    EXPECT_EQ(running.getName(), "exhaust");
    EXPECT_FLOAT_EQ(running.getOffset().x, 5.0f);
}

TEST_F(UnitParts, APartsMountTurnsWithTheUnitsMatrix)
{
    cAnimParts part(xml(R"(<p rect="0,0,4,4" position="10,0"/>)"));
    // A 90° turn maps the (10, 0) mount to (0, 10), which puts it at (100, 110).
    part.setTransform(cVector2(100.0f, 100.0f), 90.0f * kPartsDegree, cMatrix(90.0f * kPartsDegree));
    EXPECT_NEAR(part.getWorldPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(part.getWorldPosition().y, 110.0f, 1e-4f);
}

// ---------------------------------------------------------------- shadows

TEST_F(UnitParts, ShadowAltitudeAndColours)
{
    struct Case {
        const char* aircraft;
        std::int32_t state;
        std::uint32_t color;
        float altitude;
    };
    // Eight hex digits are used as given, six get an opaque top byte, and none gives opaque white.
    // Without an aircraft element the state is 0 and there is no sprite.
    const Case cases[] = {
        {R"(<aircraft altitude="40" shadow_color="80000000"/>)", 1, 0x80000000u, 40.0f},
        {R"(<aircraft altitude="25" shadow_color="000000"/>)", 1, 0xFF000000u, 25.0f},
        {R"(<aircraft altitude="10"/>)", 1, 0xFFFFFFFFu, 10.0f},
        {"", 0, 0u, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircraft);
        cAircraftShadow shadow("base");
        // The shadow is named "base", so its sprite takes the 30-wide base rect.
        shadow.load(xml(std::string(R"(<plane><base rect="0,0,30,30"/>)") + c.aircraft + "</plane>"));
        EXPECT_EQ(shadow.getState(), c.state);
        EXPECT_FLOAT_EQ(shadow.getAltitudeNow(), c.altitude);
        if (c.state == 0) {
            EXPECT_EQ(shadow.getSprite(), nullptr);
            // Updating and drawing a shadow without a sprite must not fail.
            shadow.update(kPartsDt);
            shadow.draw(0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }
        ASSERT_NE(shadow.getSprite(), nullptr);
        EXPECT_EQ(shadow.getSprite()->getColor(), c.color);
        EXPECT_EQ(shadow.getSprite()->getWidth(), 30);
    }
}

TEST_F(UnitParts, AShadowDescendsAndClimbsOnlyWhenToldTo)
{
    cAircraftShadow shadow("");
    shadow.load(xml(R"(<plane rect="0,0,8,8"><aircraft altitude="40" altitude_lower="39.5"/></plane>)"));
    EXPECT_FLOAT_EQ(shadow.getLowerAltitude(), 39.5f);
    // In its initial state a full second leaves the altitude unchanged.
    shadow.update(1.0f);
    EXPECT_FLOAT_EQ(shadow.getAltitudeNow(), 40.0f);
    shadow.setState(cAircraftShadow::kStateDescending);
    // Two descending updates, 0.75 s in all, must end exactly at altitude_lower.
    shadow.update(0.25f);
    shadow.update(0.5f);
    EXPECT_FLOAT_EQ(shadow.getAltitudeNow(), 39.5f);
    shadow.setState(cAircraftShadow::kStateClimbing);
    shadow.update(1.0f);
    EXPECT_FLOAT_EQ(shadow.getAltitudeNow(), 40.0f);
}

// ---------------------------------------------------------------- troop carriers

TEST_F(UnitParts, CarrierCountsReadBelowZeroAsNoneAndUnknownTroopsAsNothing)
{
    struct Case {
        const char* carrier;
        std::int32_t count;
        bool empty;
    };
    // A negative count reads as 0. An unknown contain_id leaves the carrier empty even with count
    // 2. Only the last case has a base_destroyed wreck.
    const Case cases[] = {
        {"", 0, true},
        {R"(<troop_carrier count="-3" contain_id="soldier" delta_time="1"/>)", 0, true},
        {R"(<troop_carrier count="2" contain_id="nobody" delta_time="1"/>)", 2, true},
        {R"(<troop_carrier count="2" contain_id="soldier" delta_time="1"><base_destroyed><frame rect="0,0,4,4"/></base_destroyed></troop_carrier>)",
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carrier);
        cTroopCarrier carrier(xml(std::string("<truck>") + c.carrier + "</truck>"), 0xFFFFFFFFu);
        EXPECT_EQ(carrier.getCount(), c.count);
        EXPECT_EQ(carrier.isEmpty(), c.empty);
        EXPECT_EQ(carrier.getWreck() != nullptr, !c.empty);
        // Death, update and draw run in every case, empty carriers included, and must not fail.
        carrier.onDeath(0, 5.0f, false);
        carrier.update(kPartsDt);
        carrier.draw(cVector2(), 0.0f);
    }
    EXPECT_EQ(m_enemies->getEnemies().size(), 1u);
}

TEST_F(UnitParts, ACarrierKilledByItsFireReleasesNoTroops)
{
    cEnemyBase* truck = spawn(5, 0, 10.0f);
    ASSERT_NE(truck, nullptr);
    // Burning this strong kills the truck within the first play step.
    truck->setBurning(0.5f, 1000.0f);
    play(1);
    EXPECT_TRUE(m_enemies->getEnemies().empty());
    play(120);
    // Across 120 more steps nothing appears, so the fire death released no troops.
    EXPECT_TRUE(m_enemies->getEnemies().empty());
}

TEST_F(UnitParts, AUnitWithoutTroopsIsRemovedInTheUpdateAfterItsDeath)
{
    cEnemyBase* walker = spawn(7, 0, 10.0f);
    ASSERT_NE(walker, nullptr);
    // A 1000-point hit deactivates the walker at once, but it stays in the enemy list until the
    // next update.
    walker->onHit(1000.0f, cVector2(), kHitOrdinary);
    EXPECT_FALSE(walker->isActive());
    EXPECT_EQ(m_enemies->getEnemies().size(), 1u);
    play(1);
    EXPECT_TRUE(m_enemies->getEnemies().empty());
}

} // namespace
