// What a tower's kill leaves: the chances by class and kind (an exploding
// wreck, a hedgehog, barbed wire, an aircraft's crash strike), the
// explosion counted as experience, and where obstacles from dead units are
// refused (a vehicle, which is damaged, other wire, no template or path).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/constructions/barbwire.h"
#include "game/constructions/hedgehog.h"
#include "game/kinds_fixture.h"
#include "game/units/aircraftbase.h"
#include "game/units/path.h"

namespace {

using namespace kindstest;

// Wire 40 units wide taking a fifth of a vehicle's health; a hedgehog of radius 12.
const char* const kTemplates = R"(<w><common><towers><tower_a>
  <level_2><construction damage="0.2,0.2,0.2"><sprite rect="0,0,40,10" hotspot="20,5"/></construction></level_2>
  <level_4><construction self_radius="12" damage="0.1,0.1,0.1"><sprite rect="0,0,24,24" hotspot="12,12"/></construction></level_4>
</tower_a></towers></common></w>)";

const char* const kAllClasses = R"("1,1,1,1,1,1,1,1")";

class KillEffects : public Kinds {
protected:
    void addTemplates() { m_effects->files.add("game/towers_world_0.xml", kTemplates); }

    /** A tower table with the chances (1 or 0) for every class, and an explosion of half the unit's health. */
    std::unique_ptr<cNode> table(bool blast, bool hedgehog, bool wire, int onDistance = 0)
    {
        const auto chance = [](bool on) { return std::string(on ? "1,1,1" : "0,0,0"); };
        return node("hit_coefficient_0=" + std::string(kAllClasses) + " explosion_coefficient_0=" + kAllClasses +
                    " explode_chance_unit_id=" + kAllClasses + " antitank_chance_unit_id=" + kAllClasses +
                    " wire_chance_unit_id=" + kAllClasses + " explode_damage=\"0.5,0.5,0.5\" explode_chance=\"" +
                    chance(blast) + "\" antitank_chance=\"" + chance(hedgehog) + "\" wire_chance=\"" + chance(wire) +
                    "\" explode_on_distance=\"" + std::to_string(onDistance) + "\"");
    }

    /** A bullet of the table kills the unit; the bullet's damage dealt. */
    float kill(cNode& levels, cEnemyBase* unit)
    {
        cBulletBase* bullet = m_bullets->createBullet("point", unit->getPosition(), unit->getPosition(), &levels, 0, unit);
        bullet->hitTarget(unit, 1.0e6f);
        EXPECT_FALSE(unit->isActive());
        return bullet->getDamageDealt();
    }

    size_t count(bool (*is)(const cEngineeringConstruction&)) const
    {
        size_t n = 0;
        for (const auto& construction : m_constructions->getConstructions())
            n += is(*construction) ? 1 : 0;
        return n;
    }
    static bool isWire(const cEngineeringConstruction& c) { return dynamic_cast<const cBarbWire*>(&c) != nullptr; }
    static bool isHedgehog(const cEngineeringConstruction& c) { return dynamic_cast<const cHedgehog*>(&c) != nullptr; }
};

TEST_F(KillEffects, FlagsByKind)
{
    addTemplates();
    struct Case {
        const char* what;
        int unit; // 7 walker, 6 plane
        bool blast, hedgehog, wire;
        int onDistance;
        bool exploded, strike;
        size_t hedgehogs, wires;
    };
    const Case cases[] = {
        {"ground blast", 7, true, false, false, 0, true, false, 0, 0},
        {"ground hedgehog", 7, false, true, false, 0, false, false, 1, 0},
        {"ground wire", 7, false, false, true, 0, false, false, 0, 1},
        {"ground blast and wire", 7, true, false, true, 0, true, false, 0, 1},
        {"aircraft blast, no distance", 6, true, false, false, 0, true, false, 0, 0},
        {"aircraft blast with distance", 6, true, false, false, 100, false, true, 0, 0},
        {"aircraft hedgehog", 6, false, true, false, 0, false, true, 0, 0},
        {"aircraft blast and hedgehog", 6, true, true, false, 0, false, true, 0, 0},
        {"nothing", 7, false, false, false, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_enemies->clear();
        m_constructions->removeAll();
        m_traces.clear();
        std::unique_ptr<cNode> levels = table(c.blast, c.hedgehog, c.wire, c.onDistance);
        cEnemyBase* unit = spawn(c.unit, 0, 400.0f);
        // The explosion walks every listed unit, the wreck itself among them: it adds to the damage dealt.
        EXPECT_EQ(kill(*levels, unit) > 1.0e6f, c.exploded);
        EXPECT_EQ(traced("STRIKE!"), c.strike ? 1 : 0);
        EXPECT_EQ(count(&isHedgehog), c.hedgehogs);
        EXPECT_EQ(count(&isWire), c.wires);
    }
}

TEST_F(KillEffects, TheWrecksExplosionCountsFullPowerAsExperience)
{
    std::unique_ptr<cNode> levels = table(true, false, false);
    cEnemyBase* unit = walker(400.0f);
    walker(404.0f);
    walker(408.0f);
    const float dealt = kill(*levels, unit);
    // The kill itself, then 50 (half the 100 of health) for each unit the explosion reaches at coefficient 1:
    // the two neighbours and the wreck, which is still listed.
    EXPECT_FLOAT_EQ(dealt, 1.0e6f + 150.0f);
}

TEST_F(KillEffects, WireIsRefusedByAVehicleWhichTakesItsDamageAndByWireAHedgehogIsNot)
{
    addTemplates();
    cEnemyBase* tank = spawn(2, 0, 400.0f);
    const cVector2 at = tank->getPosition();
    cPath* path = tank->getPath();
    EXPECT_EQ(cBulletBase::createBarbWireFromDeadUnit(at, path), nullptr);
    EXPECT_FLOAT_EQ(tank->getHealth(), 400.0f - 80.0f) << "a fifth of its maximum health";
    EXPECT_EQ(cBulletBase::createHedgehogFromDeadUnit(at, path), nullptr);
    EXPECT_FLOAT_EQ(tank->getHealth(), 320.0f - 40.0f);
    EXPECT_TRUE(m_constructions->getConstructions().empty());

    const cVector2 free = at + cVector2(300.0f, 0.0f);
    cBarbWire* wire = cBulletBase::createBarbWireFromDeadUnit(free, path);
    ASSERT_NE(wire, nullptr);
    EXPECT_NEAR(wire->getAngle(), 0.0f, 1e-3f) << "across the road, along its heading";
    EXPECT_EQ(cBulletBase::createBarbWireFromDeadUnit(free, path), nullptr) << "no wire over wire";
    cHedgehog* hedgehog = cBulletBase::createHedgehogFromDeadUnit(free, path);
    EXPECT_NE(hedgehog, nullptr) << "wire does not block a hedgehog";
    EXPECT_EQ(cBulletBase::createHedgehogFromDeadUnit(free, path), nullptr) << "a hedgehog does, without damage";
    EXPECT_EQ(cBulletBase::createBarbWireFromDeadUnit(free + cVector2(10.0f, 0.0f), path), nullptr);
    EXPECT_EQ(m_constructions->getConstructions().size(), 2u);
}

TEST_F(KillEffects, NoHedgehogIsLeftWhereVehiclesSpawn)
{
    addTemplates();
    cEnemyBase* unit = walker(400.0f);
    cPath* path = unit->getPath();
    cVector2 start;
    ASSERT_TRUE(path->getPoint(0, start));
    EXPECT_EQ(cBulletBase::createHedgehogFromDeadUnit(start + cVector2(20.0f, 0.0f), path), nullptr)
        << "it would hold the road's waves for ever";
    EXPECT_NE(cBulletBase::createBarbWireFromDeadUnit(start + cVector2(20.0f, 0.0f), path), nullptr)
        << "wire does not stop a spawn";
    EXPECT_NE(cBulletBase::createHedgehogFromDeadUnit(start + cVector2(80.0f, 0.0f), path), nullptr);
}

TEST_F(KillEffects, NoTemplateOrNoPathLeavesNothing)
{
    cEnemyBase* unit = walker(400.0f);
    EXPECT_EQ(cBulletBase::createBarbWireFromDeadUnit(unit->getPosition(), unit->getPath()), nullptr);
    EXPECT_EQ(cBulletBase::createHedgehogFromDeadUnit(unit->getPosition(), unit->getPath()), nullptr);
    addTemplates();
    EXPECT_EQ(cBulletBase::createBarbWireFromDeadUnit(unit->getPosition(), nullptr), nullptr);
    EXPECT_EQ(cBulletBase::createHedgehogFromDeadUnit(unit->getPosition(), nullptr), nullptr);
    EXPECT_TRUE(m_constructions->getConstructions().empty());
}

} // namespace
