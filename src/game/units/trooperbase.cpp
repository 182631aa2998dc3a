/*
 * Moves a foot soldier along its main path, detours it onto satellite paths and back, and applies
 * barbed-wire damage and slowdown. update runs the enemy step, then a wire check every kWirePeriod
 * and a route check every kRoutePeriod. A route check that finds the way blocked, or clear again,
 * calls startTransfer, which sets m_transferring. While that flag is set, onReachBase walks the
 * trooper straight to the transfer point, and placeOnPath turns it to the stored heading.
 */
#include "game/units/trooperbase.h"

#include <algorithm>
#include <cmath>

#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/units/collisionobject.h"
#include "game/units/combatmanagers.h"
#include "game/units/path.h"
#include "mathutil.h"
#include "gui/countdown.h"
#include "ui/matrix.h"

#include "safeguards.h"

using Engine::cVector2;

namespace {

// 0 for zero, negative or NaN distances and from 4294967040 up, where the unsigned cast would
// overflow; 37.8 gives 37.
unsigned wholeSample(float distance)
{
    return distance > 0.0f && distance < 4294967040.0f ? static_cast<unsigned>(distance) : 0u;
}

} // namespace

// Timers start at a random point of their period, so troopers spawned together check on different
// frames.
cTrooperBase::cTrooperBase(const Engine::iXML& description, std::int32_t classIndex)
    : cEnemyBase(description, classIndex), m_routeTimer(Engine::randomFloat(0.0f, kRoutePeriod)),
      m_wireTimer(Engine::randomFloat(0.0f, kWirePeriod))
{
}

cTrooperBase::~cTrooperBase() = default;

// Only setPath names the main path; startTransfer changes m_path alone.
void cTrooperBase::setPath(cPath* path, float distance)
{
    cEnemyBase::setPath(path, distance);
    m_mainPath = path;
}

std::int32_t cTrooperBase::update(float dt)
{
    const std::int32_t result = cEnemyBase::update(dt);
    m_routeTimer += dt;
    m_wireTimer += dt;
    m_wireSlowTimeLeft -= dt;
    if (m_wireSlowTimeLeft < 0.0f)
        m_wireSlowFactor = 1.0f;
    if (m_wireTimer > kWirePeriod)
        checkWire();
    // checkWire resets its own timer, after using its value as the time spent in the wire.
    if (m_routeTimer > kRoutePeriod) {
        m_routeTimer = 0.0f;
        checkRoute();
    }
    return result;
}

// The first check inside a wire only learns its values: the damage of the
// time spent in it comes with the next one.
void cTrooperBase::checkWire()
{
    cConstructionsManager* constructions = getConstructionsManager();
    cEngineeringConstruction* found = constructions != nullptr
                                          ? constructions->findConstructionAt(m_position.x, m_position.y, m_selfRadius,
                                                                              kConstructionWire, 0)
                                          : nullptr;
    const auto* wire = dynamic_cast<const cBaseBarbWire*>(found);
    // A wire on the other bridge level, or no barbed wire at all, stops the damage; update lets
    // the slow factor expire.
    if (wire == nullptr || found->isOffBridge() != isOffBridge()) {
        m_wireDamagePerSecond = 0.0f;
    } else {
        if (m_wireDamagePerSecond > 0.0f) {
            // The damage covers the time since the last check: 20 per second after 0.1 s gives 2.
            const float damage = m_wireDamagePerSecond * m_wireTimer;
            onHit(damage, cVector2(), kHitBarbedWire);
            found->addDealtDamage(damage);
            m_wireSlowTimeLeft = wire->m_slowTime;
        }
        m_wireSlowFactor = wire->m_slowFactor;
        m_wireDamagePerSecond = wire->m_damagePerSecond;
    }
    m_wireTimer = 0.0f;
}

void cTrooperBase::checkRoute()
{
    if (m_path == nullptr || m_mainPath == nullptr)
        return;
    if (m_path == m_mainPath)
        checkRouteOnMainPath();
    else
        checkRouteOnSatellite();
}

void cTrooperBase::checkRouteOnMainPath()
{
    cVector2 ahead;
    cVector2 behind;
    // No check at distance 29 or less, or when the look-ahead passes the last sample.
    if (!m_path->getPointAt(m_distance + kLookAhead, ahead) || !m_path->getPointAt(m_distance - kLookBehind, behind))
        return;
    const bool blocked = isBlockedAt(ahead, true) || isBlockedAt(behind, true);
    // Drawn at every check that sees both points, blocked or not.
    unsigned index = 0;
    // A satellite of 100 samples with index 10 lands the trooper at 90 (90 < 99); index 20 would
    // need 100 < 99, so it stays.
    cPath* satellite = m_path->getRandomSatellite(wholeSample(m_distance), index);
    // A trail that ends before the point it would lead to is no way round:
    // the end of a side trail leads back onto the road, where the same block
    // would send the trooper onto it again, for ever.
    if (blocked && satellite != nullptr && static_cast<float>(index) + kLookAhead < static_cast<float>(satellite->getPointCount()) - 1.0f)
        startTransfer(satellite, static_cast<float>(index) + kLookAhead);
}

void cTrooperBase::checkRouteOnSatellite()
{
    const unsigned place = m_mainPath->findNearestPointFrom(m_position.x, m_position.y, wholeSample(m_distance));
    const auto back = static_cast<unsigned>(kLookBehind);
    cVector2 ahead;
    cVector2 behind;
    // place < back keeps place − back from wrapping below zero.
    if (place < back || !m_mainPath->getPoint(place + static_cast<unsigned>(kLookAhead), ahead)
        || !m_mainPath->getPoint(place - back, behind))
        return;
    if (isBlockedAt(ahead, false) || isBlockedAt(behind, false))
        return;
    applyPathDeviation();
    startTransfer(m_mainPath, static_cast<float>(place) + kLookAhead);
}

bool cTrooperBase::isBlockedAt(const cVector2& point, bool sameLevel) const
{
    const cConstructionsManager* constructions = getConstructionsManager();
    if (constructions == nullptr)
        return false;
    const std::vector<iCollisionObject*> near = constructions->findObjectsNear(point.x, point.y, m_selfRadius, nullptr, true);
    if (near.empty())
        return false;
    // Only the first object returned is compared by bridge level.
    return !sameLevel || near.front()->isOffBridge() == isOffBridge();
}

void cTrooperBase::startTransfer(cPath* path, float distance)
{
    const unsigned count = path->getPointCount();
    m_path = path;
    // Capped at the last sample: 130 on a 100-sample path gives 99; an empty path gives 0.
    m_distance = count > 0 ? std::min(distance, static_cast<float>(count - 1)) : 0.0f;
    // The remaining distance changed: a grid filed before is stale.
    ++s_positionChanges;
    m_transferring = true;
    cVector2 target = m_position;
    path->getPointAt(m_distance, target);
    // Taken once, at the start; if getPointAt fails the target stays the position and atan2(0, 0)
    // gives 0.
    m_transferHeading = std::atan2(target.y - m_position.y, target.x - m_position.x);
}

void cTrooperBase::transferToMainPath(float skip)
{
    const unsigned place = m_mainPath->findNearestPointFrom(m_position.x, m_position.y, wholeSample(m_distance));
    applyPathDeviation();
    startTransfer(m_mainPath, static_cast<float>(place) + skip);
}

std::int32_t cTrooperBase::onReachBase(float dt)
{
    const float slow = m_slowTimer.getRemaining() > 0.0f ? m_slowFactor : 1.0f;
    if (!m_transferring && m_path != m_mainPath && m_mainPath != nullptr) {
        // The end of a side trail is no base: the trooper steps back onto its road there.
        cVector2 next;
        // The end is tested one full step ahead, with the step's own product of speed, time and
        // factors.
        if (!m_path->getPointAt(m_distance + m_currentSpeed * dt * (m_freezeFactor * m_wireSlowFactor) * slow, next))
            transferToMainPath(0.0f);
    }
    if (!m_transferring) {
        const float freezeFactor = m_freezeFactor;
        // The wire slowdown rides in m_freezeFactor for the enemy's step only and is restored
        // after, so it never accumulates.
        m_freezeFactor *= m_wireSlowFactor;
        const std::int32_t result = cEnemyBase::onReachBase(dt);
        m_freezeFactor = freezeFactor;
        return result;
    }
    cVector2 target = m_position;
    m_path->getPointAt(m_distance, target);
    if (m_path == m_mainPath)
        target += m_pathDeviation;
    float step = m_wireSlowFactor * m_freezeFactor * dt * m_currentSpeed * slow;
    const cVector2 d = target - m_position;
    const float length = d.length();
    // A gap shorter than a step is closed exactly and ends the transfer: a gap of 0.6 with a step
    // of 1 moves 0.6.
    if (length < step) {
        m_transferring = false;
        step = length;
        if (m_path != m_mainPath)
            m_pathDeviation = cVector2();
    }
    if (length > 0.0f)
        setPosition(m_position + d * (step / length));
    return 0;
}

void cTrooperBase::placeOnPath(float dt)
{
    cEnemyBase::placeOnPath(dt);
    if (m_transferring) {
        // The path's heading set by the enemy's placement is replaced by the straight walk's, in
        // the angle and the matrix.
        setAngle(m_transferHeading);
        m_matrix.setRotation(m_transferHeading);
    }
}
