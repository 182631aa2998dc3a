/*
 * A cannon reads its mount, shell and three per-level value sets from its node, then runs a small
 * state machine from update. While idle it asks its aiming strategy whether it is aimed, waits out
 * the reload and the stop-before-shoot time, then starts a salvo fired shell by shell, spaced by
 * the next-bullet delay, at points scattered around the target. The stop timer decides when the
 * carrier may move again. Interceptor cannons take their level from their tower and fire only
 * while an interceptor attacks the target.
 */
#include "game/weapons/cannon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/gamestate.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/weapons/aiming.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "mathutil.h"
#include "gui/countdown.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The holiday world's own shell of that name, when the bullets file has one. */
std::string holidayBulletName(const std::string& name)
{
    // Outside a holiday world the name is kept; in holiday world 2 a shell "rocket" becomes
    // "feast2_rocket", but only when the bullets manager knows that name.
    const std::uint32_t holiday = cWorld::isHolidayWorld(g_gameState != nullptr ? g_gameState->m_currentWorld : 0);
    const cBulletsManager* bullets = getBulletsManager();
    if (holiday == 0 || bullets == nullptr)
        return name;
    std::string feast = "feast" + std::to_string(holiday) + "_" + name;
    return bullets->hasBullet(feast) ? feast : name;
}

} // namespace

// ---------------------------------------------------------------- life cycle

cCannon::cCannon(const Engine::iXML& node)
{
    parseVector(m_position, node.getAttribute(L"position"));
    parseWord(m_bulletName, node.getAttribute(L"bullet_name"));
    // Defaults to one shell per level before the attribute is read.
    m_bulletsPerSalvo.fill(1);
    m_bulletsPerSalvo.fromString(node.getAttribute(L"bullet_count_per_time"));
    // A negative count would become a salvo of billions of shells: it means none.
    for (unsigned i = 0; i < 3; ++i)
        m_bulletsPerSalvo[i] = std::max(m_bulletsPerSalvo[i], 0);
    m_nextBulletDelay.fromString(node.getAttribute(L"next_bullet_delay"));
    // Level 0's delay only; applyLevelDurations and applyModifiers later set the durations of the
    // cannon's level.
    m_nextBullet.setDuration(m_nextBulletDelay[0]);
    m_bulletName = holidayBulletName(m_bulletName);
    m_reloadTime.fromString(node.getAttribute(L"attack_speed"));
    // Attack speed is shots per second, turned into seconds per reload: 2 becomes 0.5, and a zero
    // stays zero rather than being divided.
    for (unsigned i = 0; i < 3; ++i)
        if (m_reloadTime[i] != 0.0f)
            m_reloadTime[i] = 1.0f / m_reloadTime[i];
    m_reload.setDuration(m_reloadTime[0]);
    m_attackRadius.fromString(node.getAttribute(L"attack_radius"));
    parseFloat(m_rotationSpeed, node.getAttribute(L"rotation_speed"));
    m_halfAttackSector.fill(kDefaultHalfSector);
    m_halfAttackSector.fromString(node.getAttribute(L"half_attack_sector"));
    std::string aimingType;
    parseWord(aimingType, node.getAttribute(L"aiming_type"));
    // With an unknown aiming type the strategy is null and isAimed is always false.
    m_aiming.reset(createAiming(aimingType, this));
    m_sprite = std::make_unique<gfxSprite>(node);
}

cCannon::~cCannon() = default;

void cCannon::applyLevelDurations()
{
    // Called once the level is known, so both timers run that level's durations.
    m_nextBullet.setDuration(getNextBulletDelay());
    m_reload.setDuration(getReloadTime());
}

// ---------------------------------------------------------------- per-level values

const float& cCannon::getAttackRadius() const { return m_attackRadius[getLevel()]; }
float cCannon::getReloadTime() const { return m_reloadTime[getLevel()]; }
float cCannon::getHalfAttackSector() const { return m_halfAttackSector[getLevel()]; }
std::int32_t cCannon::getBulletCount() const { return m_bulletsPerSalvo[getLevel()]; }
float cCannon::getNextBulletDelay() const { return m_nextBulletDelay[getLevel()]; }
float cCannon::getStopRemaining() const { return m_stop.getRemaining(); }
float cCannon::getReloadRemaining() const { return m_reload.getRemaining(); }

// ---------------------------------------------------------------- placing and aiming

void cCannon::setTransform(const Engine::cVector2& position, float facing, const cMatrix& matrix)
{
    m_aimAngle = facing;
    m_baseAngle = facing;
    const auto& m = matrix.m_m;
    // The mount offset is turned by the matrix's 2×2 part and added to the carrier's position:
    // offset (10, 0) with the quarter-turn matrix [[0,-1],[1,0]] lands at position + (0, 10).
    m_worldPosition.x = position.x + m[0][0] * m_position.x + m[0][1] * m_position.y;
    m_worldPosition.y = position.y + m[1][0] * m_position.x + m[1][1] * m_position.y;
}

void cCannon::setStopBeforeShootTime(float seconds) { m_stop.setDuration(seconds); }

void cCannon::setTarget(iTarget* target)
{
    if (!m_active)
        return;
    if (target != nullptr && target != m_target)
        m_stop.restart();
    m_target = target;
    if (target != nullptr) {
        const Engine::cVector2 d = target->getPosition() - m_worldPosition;
        // A unit that stopped to fire aims from the same spot at a tower that
        // stands still: the bearing of the step before is reused, compared
        // bit for bit (a zero's sign turns the arc tangent).
        if (!m_bearingKnown || std::memcmp(&d, &m_bearingOffset, sizeof d) != 0) {
            m_bearingOffset = d;
            m_bearing = std::atan2(d.y, d.x);
            m_bearingKnown = true;
        }
        m_aimAngle = m_bearing;
    }
}

bool cCannon::isAimed(const float& dt)
{
    return m_aiming && m_aiming->select(dt);
}

void cCannon::applyModifiers(const cEnemyModifiers& modifiers)
{
    m_modifiers = modifiers;
    // Scales the stored reload times in place, so each call multiplies onto the earlier ones.
    for (unsigned i = 0; i < 3; ++i)
        m_reloadTime[i] *= modifiers.m_speedAttack;
    m_reload.setDuration(getReloadTime());
}

// ---------------------------------------------------------------- one step

bool cCannon::update(const float& dt)
{
    if (!m_active) {
        m_rotation = m_baseAngle;
        return false;
    }
    // The reload is restarted when a salvo begins and keeps counting through it, so the salvo's
    // own length is part of the reload.
    m_reload.update(dt);
    // Returns true only on a step that fired a shell; idle steps never do.
    if (m_salvoRemaining > 0)
        return updateSalvo(dt);
    updateIdle(dt);
    return false;
}

bool cCannon::updateSalvo(const float& dt)
{
    m_nextBullet.update(dt);
    if (m_nextBullet.getRemaining() > 0.0f)
        return false;
    m_nextBullet.restart();
    // A target lost mid-salvo ends the salvo and drops the remaining shells.
    if (m_target == nullptr) {
        m_salvoRemaining = 0;
        return false;
    }
    const float r = m_target->getSelfRadius();
    const float u = Engine::randomFloat(0.0f, r);
    const float v = Engine::randomFloat(0.0f, r);
    Engine::cVector2 aim = m_target->getPosition();
    // u and v lie in [0, r], so each shell aims within r/2 of the target's position on each axis;
    // r = 20 gives up to 10 either way.
    aim.x += r * 0.5f - u;
    aim.y += r * 0.5f - v;
    fire(getShotStart(), aim);
    --m_salvoRemaining;
    return true;
}

void cCannon::updateIdle(const float& dt)
{
    if (!isAimed(dt)) {
        // With its target gone (sold or destroyed during the wait) a fixed gun
        // never counts as aimed again; it must not hold its carrier for ever.
        if (m_target == nullptr)
            m_mayMove = true;
        return;
    }
    if (m_reload.getRemaining() > 0.0f)
        return;
    // The stop timer runs only while aimed and reloaded, so the carrier is held only when it could
    // actually fire.
    m_stop.update(dt);
    m_mayMove = m_stop.getRemaining() <= 0.0f;
    // A dead or missing target frees the carrier at once and starts no salvo.
    if (m_target == nullptr || m_target->getHealthPercent() <= 0) {
        m_mayMove = true;
        return;
    }
    if (m_stop.getRemaining() > 0.0f)
        return;
    m_reload.restart();
    m_salvoRemaining = static_cast<std::uint32_t>(std::max(getBulletCount(), 0));
}

Engine::cVector2 cCannon::getShotStart() const
{
    // Subtracted wide: a width and a hotspot from data near the int limits must not overflow.
    const float barrel = static_cast<float>(std::int64_t{m_sprite->getWidth()} - m_sprite->getHotspot().x);
    // The barrel is the sprite's width past its hotspot, projected along the turret rotation:
    // width 40 and hotspot x 10 put the muzzle 30 units ahead.
    return Engine::cVector2(m_worldPosition.x + barrel * std::cos(m_rotation),
                            m_worldPosition.y + barrel * std::sin(m_rotation));
}

void cCannon::fire(const Engine::cVector2& start, const Engine::cVector2& aim)
{
    if (cBulletsManager* bullets = getBulletsManager())
        bullets->createBullet(m_bulletName, start, aim, m_modifiers.m_hitPower, m_target);
}

// ---------------------------------------------------------------- drawing

void cCannon::draw(const float& scale) const
{
    m_sprite->draw(m_worldPosition.x, m_worldPosition.y, m_rotation, scale, scale);
}

void cCannon::setColor(std::uint32_t color) { m_sprite->setColor(color); }

// ---------------------------------------------------------------- interceptor cannons

cInterceptorBaseCannon::cInterceptorBaseCannon(const Engine::iXML& node, cTowerBase* tower)
    : cAircraftMainCannon(node), m_tower(tower)
{
    // Called here rather than in the base constructor, where a virtual call would not yet reach
    // this class's getLevel and its tower.
    applyLevelDurations();
}

std::uint32_t cInterceptorBaseCannon::getLevel() const
{
    // Negative tower levels are clamped to 0; without a tower the level is 0.
    return m_tower != nullptr ? static_cast<std::uint32_t>(std::max(m_tower->getLevel(), 0)) : 0u;
}

Engine::cVector2 cInterceptorBaseCannon::getShotStart() const { return getWorldPosition(); }

void cInterceptorBaseCannon::fire(const Engine::cVector2& start, const Engine::cVector2& aim)
{
    cBulletsManager* bullets = getBulletsManager();
    if (m_tower == nullptr || bullets == nullptr)
        return;
    // The shell is made with the tower's node and level, and the tower is set as its owner.
    if (cBulletBase* bullet = bullets->createBullet(getBulletName(), start, aim, m_tower->getNode(), getLevel(), getTarget()))
        bullet->setOwner(m_tower);
}

bool cInterceptorMainCannon::isAimed(const float& dt)
{
    if (!cInterceptorBaseCannon::isAimed(dt))
        return false;
    const cInterceptorsManager* interceptors = getInterceptorsManager();
    if (interceptors == nullptr)
        return false;
    const auto* enemy = dynamic_cast<const cEnemyBase*>(getTarget());
    // Aimed only while an interceptor of this tower is in its attack state against the same enemy;
    // a target that is not an enemy is passed as null.
    const cInterceptor* attacker = interceptors->findAttacker(m_tower, enemy);
    return attacker != nullptr && attacker->getState() == cInterceptor::kStateAttack;
}

// ---------------------------------------------------------------- factories

namespace {

std::int32_t cannonType(const Engine::iXML& node)
{
    std::int32_t type = -1;
    parseInt(type, node.getAttribute(L"type"));
    return type;
}

} // namespace

cCannon* createAircraftCannon(const Engine::iXML* node)
{
    if (node == nullptr)
        return nullptr;
    // Type 0 builds the main cannon and 1 the second; a node without a type reads as -1 and gets
    // null. The caller owns what is returned.
    switch (cannonType(*node)) {
    case 0:
        return new cAircraftMainCannon(*node);
    case 1:
        return new cAircraftSecondCannon(*node);
    default:
        return nullptr;
    }
}

cCannon* createInterceptorCannon(const Engine::iXML* node, cTowerBase* tower)
{
    if (node == nullptr)
        return nullptr;
    switch (cannonType(*node)) {
    case 0:
        return new cInterceptorMainCannon(*node, tower);
    case 1:
        return new cInterceptorSecondCannon(*node, tower);
    default:
        return nullptr;
    }
}
