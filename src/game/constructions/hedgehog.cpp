/*
 * Builds a hedgehog from its level description, moves it each frame along its path, and handles
 * its destruction. The constructor reads per-level values, keeping defaults where they are out of
 * range, and places it at its path's sample nearest to its position. Each update wears it by the
 * push speed its push group sets, asks the constructions manager whether crossroads and the stop
 * point let it go on, moves it along the path plus its offset, and reruns the group's push step
 * when its moving state changes. setPosition keeps the manager's grid place in step, onDestroyed
 * hurts the vehicle pushing it, and the barbed kind tests a rectangle instead of a circle.
 */
#include "game/constructions/hedgehog.h"

#include <cmath>
#include <string>

#include "app/towershierarchy.h"
#include "crtrand.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/parse.h"
#include "game/towers/engineer.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "mathutil.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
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
    // Each char of the key is widened to one wchar_t, which suits plain ASCII keys.
    const std::wstring wideKey(key, key + std::char_traits<char>::length(key));
    const float value = readLevelValue(description, wideKey.c_str(), fallback, level);
    // Comparisons with NaN are false, so NaN fails both tests; for example a living_distance of
    // 0.5 or a resistance of -2 falls back to the default.
    const bool valid = wholeSamples ? value >= 1.0f && value < kDistanceLimit : std::isfinite(value) && value > 0.0f;
    if (valid)
        return value;
    Engine::trace("(WW) Hedgehog \"%s\" of %f is out of range: %f is used.", key, static_cast<double>(value),
                  static_cast<double>(fallback));
    return fallback;
}

/** Samples per unit of path length. */
constexpr float kSamplesPerUnit = 1.9230769f;
/** The explosion's power falls to this share at its edge. */
constexpr float kExplosionRatio = 0.5f;

// Zero, negative, NaN or too large distances give sample 0; for example 12.7 gives 12.
unsigned wholeSample(float distance)
{
    return distance > 0.0f && distance < kDistanceLimit ? static_cast<unsigned>(distance) : 0u;
}

} // namespace

cHedgehog::cHedgehog(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer,
                     cPath* path)
    : cEngineeringConstruction(description, position, engineer, path), m_path(path)
{
    // Every coefficient stays 1 unless a level key below is parsed.
    m_explosionCoefficients.fill(1.0f);
    if (engineer != nullptr) {
        m_engineerNode = engineer->getNode();
        // A level of 0 or less leaves the level at 0.
        if (engineer->getLevel() > 0)
            m_engineerLevel = static_cast<std::uint32_t>(engineer->getLevel());
    }
    float hitPoints = m_maxHitPoints;
    parseFloat(hitPoints, description.getAttribute(L"hp"));
    // Its wear is taken from its hit points: without a number it would never break.
    if (std::isfinite(hitPoints))
        m_maxHitPoints = hitPoints;
    else
        Engine::trace("(WW) Hedgehog \"hp\" of %f is out of range: %f is used.", static_cast<double>(hitPoints),
                      static_cast<double>(m_maxHitPoints));
    // Starts at full health, after any hp value has been taken.
    m_hitPoints = m_maxHitPoints;
    m_resistance = readPushValue(description, "resistance", 1.0f, m_engineerLevel, false);
    // The whole-sample check keeps this cast in range; 50.9 becomes 50.
    m_livingDistance = static_cast<std::uint32_t>(readPushValue(description, "living_distance", 50.0f, m_engineerLevel, true));
    m_livingTime = readPushValue(description, "living_time", 7.0f, m_engineerLevel, false);
    m_damage = readLevelValue(description, L"damage", 1.0f, m_engineerLevel);
    m_explodeDamage = readLevelValue(description, L"explode_damage", 0.0f, m_engineerLevel);
    // Summed as floats: sizes held at the int limits would overflow an int sum.
    m_selfRadius = (static_cast<float>(getSpriteWidth()) + static_cast<float>(getSpriteHeight())) / 4.0f;
    // The sprite estimate, for example (40 + 24) / 4 = 16 for a 40 by 24 sprite, is kept when no
    // self_radius is given.
    parseFloat(m_selfRadius, description.getAttribute(L"self_radius"));
    if (m_path != nullptr)
        m_distance = static_cast<float>(m_path->findNearestPoint(position.x, position.y));
    m_explodeChance = readLevelValue(description, L"explode_chance", 0.0f, m_engineerLevel);
    static const wchar_t* const kCoefficientKeys[] = {L"explosion_coefficient_0", L"explosion_coefficient_1",
                                                      L"explosion_coefficient_2"};
    // Only levels 0 to 2 have a coefficient key, which also keeps the index inside the three-key
    // array.
    if (m_engineerLevel < 3)
        m_explosionCoefficients.fromString(description.getAttribute(kCoefficientKeys[m_engineerLevel]));
    if (cExplodingManager* effects = getExplodingManager()) {
        const float at[2] = {position.x, position.y};
        // The effect may be null when it is not visible; it starts held, so no sparks show before
        // a push.
        m_contactEffect.reset(effects->createEffectIfVisible(kContactEffect, at, false));
        if (m_contactEffect)
            m_contactEffect->setPhase(cEmitter::kPhaseHeld);
    }
}

cHedgehog::~cHedgehog() = default;

float cHedgehog::getDamageFor(std::uint32_t enemyClass) const
{
    // Without an engineer node every enemy class takes the plain damage share.
    const float coefficient = m_engineerNode != nullptr
                                  ? m_engineerNode->getHitCoefficient(static_cast<int>(m_engineerLevel), enemyClass)
                                  : 1.0f;
    return m_damage * coefficient;
}

void cHedgehog::draw()
{
    cEngineeringConstruction::draw();
    if (m_contactEffect)
        m_contactEffect->render(-1);
}

void cHedgehog::onDestroyed()
{
    // Destruction runs once; wearing out and other callers may both reach here.
    if (m_destroyed)
        return;
    cConstructionsManager* constructions = getConstructionsManager();
    // The pusher is the member right behind it in its push group.
    iCollisionObject* pusher = constructions != nullptr ? constructions->getPusherOf(this) : nullptr;
    if (constructions != nullptr)
        constructions->setHedgehogPushed(false);
    auto* vehicle = pusher != nullptr && pusher->getCollisionType() == kCollisionVehicle ? dynamic_cast<cEnemyBase*>(pusher)
                                                                                          : nullptr;
    if (vehicle != nullptr) {
        damageVehicle(pusher, getDamageFor(static_cast<std::uint32_t>(vehicle->getClassIndex())));
        // The roll runs 0 to 99; a chance of 0.25 explodes on rolls 0 to 24, so 25 rolls in 100.
        const int roll = Engine::crtRand() % 100;
        if (m_explodeChance > static_cast<float>(roll) / 100.0f) {
            // The explosion's radius is twice the hedgehog's own radius.
            const float power = vehicle->getMaxHealth() * m_explodeDamage;
            m_dealtDamage += cBulletBase::explode(m_position, power, m_selfRadius * 2.0f, m_explosionCoefficients,
                                                  kExplosionRatio);
            startEffect(kExplosionEffect);
        }
    }
    cEngineeringConstruction::onDestroyed();
}

bool cHedgehog::isOffBridge() const
{
    // Without a path it never counts as off a bridge.
    return m_path != nullptr && !m_path->isOnBridge(m_distance);
}

bool cHedgehog::intersects(float x, float y, float r) const
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    const float reach = m_selfRadius + r;
    // Strict: circles that only touch do not intersect.
    return reach * reach > dx * dx + dy * dy;
}

void cHedgehog::setPosition(const Engine::cVector2& position)
{
    cEngineeringConstruction::setPosition(position);
    m_gridPlace.moved(m_position, m_selfRadius);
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
    // Only a change between zero and nonzero speed tells the manager, so repeated nonzero speeds
    // are not counted twice.
    if (constructions != nullptr && (m_pushSpeed == 0.0f) != (speed == 0.0f))
        constructions->setHedgehogPushed(speed != 0.0f);
    m_pushSpeed = speed;
    // The sparks show only while it is pushed.
    if (m_contactEffect)
        m_contactEffect->setPhase(speed == 0.0f ? cEmitter::kPhaseHeld : 0);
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
    // Wearing to zero or below starts destruction; the guard in onDestroyed keeps later frames
    // from repeating it.
    if (m_hitPoints <= 0.0f)
        onDestroyed();
    cEngineeringConstruction::update(dt);
    cConstructionsManager* constructions = getConstructionsManager();
    if (!m_destroyed && constructions != nullptr) {
        // Every crossroad is asked, so each may take or release it; the stop point then holds it
        // regardless.
        bool pass = constructions->canPassCrossroads(this);
        if (touchesStopPoint())
            pass = false;
        const float step = m_speed * dt;
        Engine::cVector2 p = m_position;
        // No point past the path's end stops it too.
        if (m_path == nullptr || !m_path->getPointAt(m_distance + step, p))
            pass = false;
        // A hedgehog already moving finishes this step even when it may not pass; a standing one
        // moves only when it may.
        if (pass || m_moving) {
            // Without a point the hedgehog stays, shifted by its offset.
            setPosition(p + m_offset);
            m_distance += step;
            if (m_path != nullptr)
                m_angle = m_path->getAngleAt(wholeSample(m_distance));
        }
        // The group's speeds depend on every member moving, so a change reruns its push step.
        if (pass != m_moving) {
            m_moving = pass;
            constructions->pushGroupOf(this);
        }
        // Only a moving hedgehog checks for groups ahead, with its path angle as heading.
        if (m_moving)
            constructions->checkCollisions(this, m_angle);
        placeContactEffect();
    }
    // Standing still, it no longer holds a crossroad.
    if (m_crossroadId != 0 && m_speed == 0.0f && constructions != nullptr)
        constructions->leaveCrossroads(this);
}

void cHedgehog::placeContactEffect()
{
    Engine::cVector2 contact;
    if (m_path != nullptr)
        m_path->getPointAt(m_distance - m_selfRadius * kSamplesPerUnit, contact);
    if (!m_contactEffect)
        return;
    const float at[2] = {contact.x, contact.y};
    m_contactEffect->setOffset(at);
    m_contactEffect->setDirection(m_angle);
}

cBarbHedgehog::cBarbHedgehog(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer,
                             cPath* path)
    : cHedgehog(description, position, engineer, path),
      cBaseBarbWire(description, engineer != nullptr && engineer->getLevel() > 0
                                     ? static_cast<std::uint32_t>(engineer->getLevel())
                                     : 0u),
      m_rectangleRadius(rectangleRadius(*this))
{
}

bool cBarbHedgehog::intersects(float x, float y, float r) const
{
    // The cached rectangle radius stands in for the hedgehog's circle.
    return intersectsRectangle(*this, m_rectangleRadius, x, y, r);
}
