/*
 * Holds barbed wire's numbers and collision shape. cBaseBarbWire reads the trooper effects for one
 * level from the description, and cBarbWire adds the damage for crushing vehicles, the bridge flag
 * and an overlap test against the sprite rectangle. The overlap test first rejects circles outside
 * the half diagonal, then tests in the wire's turned frame. Each update hands the dealt damage to
 * the engineer at intervals before the base flight update runs.
 */
#include "game/constructions/barbwire.h"

#include <cmath>

#include "app/towershierarchy.h"
#include "game/towers/engineer.h"
#include "game/units/path.h"
#include "mathutil.h"

#include "safeguards.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;

/** The level of the engineer that built it; 0 for a construction left by a dead unit. */
std::uint32_t levelOf(const cEngineer* engineer)
{
    // A null engineer, or a level of 0 or below, gives index 0 for readLevelValue.
    return engineer != nullptr && engineer->getLevel() > 0 ? static_cast<std::uint32_t>(engineer->getLevel()) : 0u;
}

} // namespace

cBaseBarbWire::cBaseBarbWire(const Engine::iXML& description, std::uint32_t level)
    : m_damagePerSecond(readLevelValue(description, L"damage_sec", 1.0f, level)),
      m_slowFactor(readLevelValue(description, L"slow_coof", 1.0f, level)),
      m_slowTime(readLevelValue(description, L"slow_time", 3.0f, level))
{
}

float cBaseBarbWire::rectangleRadius(const cEngineeringConstruction& construction)
{
    const auto w = static_cast<float>(construction.getSpriteWidth());
    const auto h = static_cast<float>(construction.getSpriteHeight());
    // For example, a 30 by 40 sprite gives 0.5 * 50 = 25; a construction without a sprite gives 0.
    return 0.5f * std::sqrt(w * w + h * h);
}

bool cBaseBarbWire::intersectsRectangle(const cEngineeringConstruction& construction, float radius, float x, float y,
                                        float r)
{
    const Engine::cVector2& at = construction.getPosition();
    const float dx = x - at.x;
    const float dy = y - at.y;
    const float reach = radius + r;
    if (!(reach * reach > dx * dx + dy * dy))
        return false;
    // Into the wire's own frame; the angle goes through degrees as the turning helper takes them.
    const float a = construction.getAngle() * kRadiansToDegrees * kDegreesToRadians;
    const float c = Engine::fastCos(a);
    const float s = Engine::fastSin(a);
    // The two constants multiply to about 1, so a stays the angle in radians; (u, v) is the offset
    // in the wire's frame.
    const float u = c * dx + s * dy;
    const float v = -s * dx + c * dy;
    const auto w = static_cast<float>(construction.getSpriteWidth());
    const auto h = static_cast<float>(construction.getSpriteHeight());
    const float lx = u + w / 2.0f;
    const float ly = v + h / 2.0f;
    // Tests the circle's bounding square against [0, w] x [0, h]: w 40, h 20, u 25, v 0 and r 6
    // give lx 45, and 39 < 40 is a hit.
    return lx + r > 0.0f && w > lx - r && ly + r > 0.0f && h > ly - r;
}

cBarbWire::cBarbWire(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer,
                     cPath* path)
    : cEngineeringConstruction(description, position, engineer, path), cBaseBarbWire(description, levelOf(engineer)),
      m_engineerNode(engineer != nullptr ? engineer->getNode() : nullptr), m_engineerLevel(levelOf(engineer))
{
    if (path != nullptr)
        m_offBridge = !path->isOnBridge(static_cast<float>(path->findNearestPoint(position.x, position.y)));
    m_radius = rectangleRadius(*this);
    m_damage = readLevelValue(description, L"damage", 10.0f, m_engineerLevel);
}

void cBarbWire::update(float dt)
{
    m_reportTimer += dt;
    if (m_reportTimer > kReportPeriod) {
        // Resetting to 0 drops any overshoot past the period.
        m_reportTimer = 0.0f;
        transferExperience();
    }
    cEngineeringConstruction::update(dt);
}

bool cBarbWire::intersects(float x, float y, float r) const
{
    return intersectsRectangle(*this, m_radius, x, y, r);
}

float cBarbWire::getDamageFor(std::uint32_t enemyClass) const
{
    const float coefficient = m_engineerNode != nullptr
                                  ? m_engineerNode->getHitCoefficient(static_cast<int>(m_engineerLevel), enemyClass)
                                  : 1.0f;
    return m_damage * coefficient;
}
