// Constructions on the roads' level: the throw flight and landing, the
// description's defaults and per-level lists, destruction once, the wire's
// reports and its strict rectangle, and hedgehogs destroyed under a pusher
// with the explosion roll pinned, a lone one, and a barbed one pushed.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/roads_fixture.h"

namespace {

using Engine::cVector2;
using roadstest::Roads;

/** Wire thrown from a point of the test's choosing. */
class cThrownWire final : public cBarbWire {
public:
    cThrownWire(const Engine::iXML& description, cVector2 at, cVector2 from, cPath* path)
        : cBarbWire(description, at, nullptr, path)
    {
        m_flightPosition = from;
        m_scaleRate = 1.0f / (0.5f * (at - from).length());
    }
    const cVector2& flightPosition() const { return m_flightPosition; }
};

class Constructed : public Roads {
protected:
    std::unique_ptr<Engine::cXML> xml(const char* text) { return std::make_unique<Engine::cXML>(text, std::strlen(text)); }

    cThrownWire* thrown(cVector2 at, cVector2 from)
    {
        if (!m_thrownXml)
            m_thrownXml = xml(R"(<c deployment_sound="unit_soldier_step"><sprite rect="0,0,40,20" hotspot="20,10"/></c>)");
        auto made = std::make_unique<cThrownWire>(*m_thrownXml, at, from, &road(0));
        return static_cast<cThrownWire*>(m_constructions->addConstruction(std::move(made)));
    }

    /** A seed whose draw after `skipped` others is the wanted value modulo 100. */
    static std::uint32_t seedFor(int wanted, int skipped)
    {
        for (std::uint32_t seed = 1;; ++seed) {
            Engine::crtSrand(seed);
            for (int i = 0; i < skipped; ++i)
                Engine::crtRand();
            if (Engine::crtRand() % 100 == wanted)
                return seed;
        }
    }

    std::unique_ptr<Engine::cXML> m_thrownXml;
};

// A throw of 100 units grows to scale 2 at half way and lands exactly on its
// place in a little over a second, with the landing sound once; a throw of no
// length lands in the first update without touching the scale.
TEST_F(Constructed, FlightAndLanding)
{
    const cVector2 at(400.0f, 300.0f);
    cThrownWire* wire = thrown(at, cVector2(300.0f, 300.0f));
    wire->update(0.0f);
    EXPECT_FALSE(wire->isFlying()) << "only a launch makes it fly";
    wire->launch();
    float largest = 0.0f;
    int steps = 0;
    for (; steps < 120 && wire->isFlying(); ++steps) {
        wire->update(cGame::kPlayStep);
        largest = std::max(largest, wire->getScale());
    }
    EXPECT_EQ(steps, 61);
    EXPECT_FLOAT_EQ(largest, 2.0f);
    EXPECT_EQ(wire->flightPosition(), at);
    EXPECT_NEAR(wire->getScale(), 1.0f, 0.05f);
    EXPECT_EQ(plays("unit_soldier_step"), 1u) << "the landing sound, once";
    wire->update(cGame::kPlayStep);
    EXPECT_EQ(wire->getScale(), 1.0f);

    cThrownWire* still = thrown(at, at);
    still->launch();
    still->update(cGame::kPlayStep);
    EXPECT_FALSE(still->isFlying());
    EXPECT_EQ(still->getScale(), 1.0f) << "the infinite rate never reaches the scale";
    EXPECT_EQ(still->flightPosition(), at);
}

// One number sets level 0 only; three set all; a level of 3 is level 0.
TEST_F(Constructed, PerLevelLists)
{
    const auto one = xml(R"(<c damage_sec="5"/>)");
    const auto three = xml(R"(<c damage_sec="5 6 7"/>)");
    const float expected[2][4] = {{5, 1, 1, 5}, {5, 6, 7, 5}};
    for (std::uint32_t level = 0; level < 4; ++level) {
        EXPECT_EQ(readLevelValue(*one, L"damage_sec", 1.0f, level), expected[0][level]) << level;
        EXPECT_EQ(readLevelValue(*three, L"damage_sec", 1.0f, level), expected[1][level]) << level;
    }
}

// Destroyed twice: one sound, one effect; the wire reports every 2 s.
TEST_F(Constructed, DestroyedOnceAndWireReports)
{
    cBarbWire* plain = wire(0, 200.0f, 300.0f);
    plain->onDestroyed();
    plain->onDestroyed();
    EXPECT_EQ(plays("explode_unit_ground"), 1u);
    EXPECT_TRUE(plain->isDestroyed());

    cBarbWire* reporting = wire(0, 600.0f, 300.0f);
    reporting->addDealtDamage(10.0f);
    for (int i = 0; i < 120; ++i)
        reporting->update(cGame::kPlayStep);
    EXPECT_GT(reporting->getReportTimer(), 1.9f);
    reporting->update(cGame::kPlayStep);
    EXPECT_EQ(reporting->getReportTimer(), 0.0f);
    EXPECT_EQ(reporting->getDealtDamage(), 10.0f) << "no engineer: the damage stays";
}

// The rectangle of 40 x 20 turned by 0: its edge is outside, a circle just
// touching it from outside does not meet it.
TEST_F(Constructed, TheStrictRectangle)
{
    cBarbWire* plain = wire(0, 400.0f, 300.0f);
    struct Case {
        float x, y, r;
        bool inside;
    };
    const Case cases[] = {{419.9f, 300.0f, 0.0f, true}, {420.0f, 300.0f, 0.0f, false}, {425.0f, 300.0f, 5.0f, false},
                          {424.9f, 300.0f, 5.0f, true}, {400.0f, 310.0f, 0.0f, false}, {400.0f, 309.9f, 0.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(plain->intersects(c.x, c.y, c.r), c.inside) << c.x << "," << c.y << " r " << c.r;
    plain->setAngle(1.5707964f);
    EXPECT_TRUE(plain->intersects(400.0f, 319.0f, 0.0f)) << "turned a quarter";
    EXPECT_FALSE(plain->intersects(419.0f, 300.0f, 0.0f));
}

// A hedgehog pushed by a tank and destroyed: the tank loses its share, and
// explodes with it when the roll is below the chance (pinned draws).
TEST_F(Constructed, DestructionUnderAPusherAndTheRoll)
{
    const auto description = xml(R"(<c hp="500" self_radius="12" damage="0.25" explode_damage="0.1" explode_chance="0.25">
        <sprite rect="0,0,24,24" hotspot="12,12"/></c>)");
    struct Case {
        int roll;
        bool explodes;
    };
    for (const Case c : {Case{0, true}, Case{24, true}, Case{25, false}, Case{99, false}}) {
        SCOPED_TRACE(c.roll);
        cVector2 at;
        ASSERT_TRUE(road(0).getPointAt(400.0f, at));
        cHedgehog* obstacle = hedgehog(0, at.x, at.y, description.get());
        cTankBase* tank = vehicle(2, 0, 300.0f);
        for (int i = 0; i < 600 && groupOf(tank) != groupOf(obstacle); ++i)
            play();
        ASSERT_EQ(groupOf(tank), groupOf(obstacle));
        const float health = tank->getHealth();
        // The tank's hit draws twice before the roll.
        Engine::crtSrand(seedFor(c.roll, 2));
        obstacle->onDestroyed();
        EXPECT_EQ(m_constructions->getPushedCount(), 0u);
        const float direct = 0.25f * tank->getMaxHealth();
        if (c.explodes) {
            EXPECT_GT(obstacle->getDealtDamage(), direct);
            EXPECT_LT(tank->getHealth(), health - direct);
        } else {
            EXPECT_FLOAT_EQ(obstacle->getDealtDamage(), direct);
            EXPECT_FLOAT_EQ(tank->getHealth(), health - direct);
        }
        m_enemies->clear();
        m_constructions->removeAll();
    }
}

// Alone, it neither moves nor wears; destroyed with nobody behind it, it
// hurts nobody but still sounds. A barbed hedgehog is pushed, not crushed.
TEST_F(Constructed, ALoneHedgehogAndABarbedOnePushed)
{
    cVector2 at;
    ASSERT_TRUE(road(0).getPointAt(400.0f, at));
    cHedgehog* alone = hedgehog(0, at.x, at.y);
    play(120);
    EXPECT_EQ(alone->getSpeed(), 0.0f);
    EXPECT_EQ(alone->getPushSpeed(), 0.0f);
    EXPECT_EQ(alone->getHitPoints(), alone->getMaxHitPoints());
    alone->onDestroyed();
    EXPECT_EQ(alone->getDealtDamage(), 0.0f);
    EXPECT_EQ(plays("explode_unit_ground"), 1u);
    play();
    EXPECT_TRUE(m_constructions->getConstructions().empty());

    const auto barbed = xml(R"(<c hp="500" self_radius="12" damage_sec="4"><sprite rect="0,0,40,20" hotspot="20,10"/></c>)");
    auto made = std::make_unique<cBarbHedgehog>(*barbed, at, nullptr, &road(0));
    auto* wired = static_cast<cBarbHedgehog*>(m_constructions->addConstruction(std::move(made)));
    EXPECT_EQ(wired->getType(), 3u);
    EXPECT_FLOAT_EQ(wired->m_damagePerSecond, 4.0f);
    EXPECT_NEAR(wired->getRectangleRadius(), 0.5f * std::sqrt(2000.0f), 1e-4f);
    cTankBase* tank = vehicle(2, 0, 300.0f);
    for (int i = 0; i < 600 && groupOf(tank) != groupOf(wired); ++i)
        play();
    EXPECT_EQ(groupOf(tank), groupOf(wired));
    play(30);
    EXPECT_FALSE(wired->isDestroyed());
    EXPECT_GT(wired->getPushSpeed(), 0.0f);
    EXPECT_LT(wired->getHitPoints(), wired->getMaxHitPoints());
}

} // namespace
