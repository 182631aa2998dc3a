#include "game/constructions/hedgehog.h"

#include <cmath>
#include <string>

#include "game/constructions/constructionsmanager.h"
#include "game/parse.h"
#include "game/towers/engineer.h"
#include "game/units/combatmanagers.h"
#include "game/units/path.h"
#include "mathutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** Past this a living distance no longer fits its unsigned whole number. */
constexpr float kDistanceLimit = 4294967296.0f;

/**
 * A per-level push value that divides the push step's speeds: a value of 0
 * or less, or not a number, would stand a group for ever, reverse it or
 * poison it with NaN, so it keeps the default. A value counted in whole
 * samples must be at least 1 and fit its unsigned number.
 */
float readPushValue(const Engine::iXML& description, const char* key, float fallback, std::uint32_t level,
                    bool wholeSamples)
{
    const std::wstring wideKey(key, key + std::char_traits<char>::length(key));
    const float value = readLevelValue(description, wideKey.c_str(), fallback, level);
    const bool valid = wholeSamples ? value >= 1.0f && value < kDistanceLimit : std::isfinite(value) && value > 0.0f;
    if (valid)
        return value;
    Engine::trace("(WW) Hedgehog \"%s\" of %f is out of range: %f is used.", key, static_cast<double>(value),
                  static_cast<double>(fallback));
    return fallback;
}

unsigned wholeSample(float distance)
{
    return distance > 0.0f && distance < kDistanceLimit ? static_cast<unsigned>(distance) : 0u;
}

} // namespace

cHedgehog::cHedgehog(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer,
                     cPath* path)
    : cEngineeringConstruction(description, position, engineer, path), m_path(path)
{
    if (engineer != nullptr && engineer->getLevel() > 0)
        m_engineerLevel = static_cast<std::uint32_t>(engineer->getLevel());
    float hitPoints = m_maxHitPoints;
    parseFloat(hitPoints, description.getAttribute(L"hp"));
    // Its wear is taken from its hit points: without a number it would never break.
    if (std::isfinite(hitPoints))
        m_maxHitPoints = hitPoints;
    else
        Engine::trace("(WW) Hedgehog \"hp\" of %f is out of range: %f is used.", static_cast<double>(hitPoints),
                      static_cast<double>(m_maxHitPoints));
    m_hitPoints = m_maxHitPoints;
    m_resistance = readPushValue(description, "resistance", 1.0f, m_engineerLevel, false);
    m_livingDistance = static_cast<std::uint32_t>(readPushValue(description, "living_distance", 50.0f, m_engineerLevel, true));
    m_livingTime = readPushValue(description, "living_time", 7.0f, m_engineerLevel, false);
    m_selfRadius = static_cast<float>(getSpriteWidth() + getSpriteHeight()) / 4.0f;
    parseFloat(m_selfRadius, description.getAttribute(L"self_radius"));
    if (m_path != nullptr)
        m_distance = static_cast<float>(m_path->findNearestPoint(position.x, position.y));
}

cHedgehog::~cHedgehog() = default;

bool cHedgehog::isOffBridge() const
{
    return m_path != nullptr && !m_path->isOnBridge(m_distance);
}

bool cHedgehog::intersects(float x, float y, float r) const
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    const float reach = m_selfRadius + r;
    return reach * reach > dx * dx + dy * dy;
}

void cHedgehog::moveToPath(cPath* path)
{
    if (path == nullptr)
        return;
    m_path = path;
    m_distance = static_cast<float>(path->findNearestPoint(m_position.x, m_position.y));
    Engine::cVector2 onPath;
    path->getPointAt(m_distance, onPath);
    m_offset = m_position - onPath;
}

void cHedgehog::setPushSpeed(float speed)
{
    cConstructionsManager* constructions = getConstructionsManager();
    if (constructions != nullptr && (m_pushSpeed == 0.0f) != (speed == 0.0f))
        constructions->setHedgehogPushed(speed != 0.0f);
    m_pushSpeed = speed;
}

bool cHedgehog::touchesStopPoint() const
{
    const cConstructionsManager* constructions = getConstructionsManager();
    if (constructions == nullptr)
        return false;
    const Engine::cVector2 d = m_position - constructions->getStopPoint();
    return m_selfRadius * m_selfRadius > d.x * d.x + d.y * d.y;
}

void cHedgehog::update(float dt)
{
    // Pushed, it wears out.
    m_hitPoints -= m_pushSpeed * dt;
    if (m_hitPoints <= 0.0f)
        onDestroyed();
    cEngineeringConstruction::update(dt);
    cConstructionsManager* constructions = getConstructionsManager();
    if (!m_destroyed && constructions != nullptr) {
        bool pass = constructions->canPassCrossroads(this);
        if (touchesStopPoint())
            pass = false;
        const float step = m_speed * dt;
        Engine::cVector2 p = m_position;
        if (m_path == nullptr || !m_path->getPointAt(m_distance + step, p))
            pass = false;
        if (pass || m_moving) {
            // Without a point the hedgehog stays, shifted by its offset.
            setPosition(p + m_offset);
            m_distance += step;
            if (m_path != nullptr)
                m_angle = m_path->getAngleAt(wholeSample(m_distance));
        }
        if (pass != m_moving) {
            m_moving = pass;
            constructions->pushGroupOf(this);
        }
        if (m_moving)
            constructions->checkCollisions(this, Engine::fastCos(m_angle), Engine::fastSin(m_angle));
    }
    // Standing still, it no longer holds a crossroad.
    if (m_crossroadId != 0 && m_speed == 0.0f && constructions != nullptr)
        constructions->leaveCrossroads(this);
}
