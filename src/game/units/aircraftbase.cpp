/*
 * Implements the shared behaviour of enemy aircraft as a small state machine. update first applies
 * a pending state, set by onHit or updateReturn, through enterState, which prepares that state's
 * geometry or speed ramp. Otherwise updateState runs the current state: following the path,
 * circling in a dogfight, flying back to the path along two turning circles, or falling to a crash
 * point. Turning uses an angular speed ramp scaled by the freeze and aim slow-downs. The attacking
 * tower and its interceptor link the aircraft to the interceptors manager.
 */
#include "game/units/aircraftbase.h"

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/interceptors/serializabletween.h"
#include "game/parse.h"
#include "game/towers/towersmanager.h"
#include "game/units/aircraftshadow.h"
#include "game/units/animparts.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/units/smoke.h"
#include "game/units/troopcarrier.h"
#include "game/weapons/cannon.h"
#include "gui/countdown.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kDogfightCentreTime = 5.0f;
constexpr float kEntryReach = 5.0f;

// Returns the attribute in radians, or the fallback unless parseFloat replaces it. For example, 24
// degrees gives about 0.419.
float readDegrees(const Engine::iXML& d, const wchar_t* key, float fallback)
{
    float degrees = fallback;
    parseFloat(degrees, d.getAttribute(key));
    return degrees * kDegrees;
}

// The game's freeze slow-down factor, or the class default when no game exists.
float freezeClock()
{
    return g_game != nullptr ? g_game->m_freezeClockFactor : cGame::kFreezeClockFactor;
}

// No effect is made for an empty name or without an exploding manager.
std::unique_ptr<cEmitter> aimingEffect(const std::string& name)
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || name.empty())
        return nullptr;
    return std::unique_ptr<cEmitter>(effects->createEffectIfVisible(name.c_str(), nullptr, false));
}

// Counter-clockwise angle from one direction to another, in [0, 2 pi).
float ccwAngle(const Engine::cVector2& from, const Engine::cVector2& to)
{
    // For example, a from-angle of 3 and a to-angle of 1 give -2, wrapped to about 4.28.
    float a = airmath::angleOf(to) - airmath::angleOf(from);
    if (a < 0.0f)
        a += 2.0f * kPi;
    return a;
}

} // namespace

std::shared_ptr<cLinearTween> makeRamp(float from, float to, float duration)
{
    // An acceleration of 0 (a user's data may say so) gives an infinite or
    // undefined duration: the ramp is at its end at once.
    if (!std::isfinite(duration) || !std::isfinite(from))
        return std::make_shared<cLinearTween>(to, to, 0.0f);
    return std::make_shared<cLinearTween>(from, to, duration);
}

// Battle speed and acceleration default to 24 and 5 degrees and are stored in radians. The shadow
// loads from the same node before the other attributes are read.
cAircraftBase::cAircraftBase(const Engine::iXML& description, std::int32_t classIndex)
    : cEnemyBase(description, classIndex), m_shadow(std::make_unique<cAircraftShadow>("base")),
      m_battleSpeed(readDegrees(description, L"battle_speed_deg", 24.0f)),
      m_battleAcceleration(readDegrees(description, L"acceleration_to_battle_speed_deg", 5.0f))
{
    const Engine::iXML& d = description;
    m_shadow->load(d);
    parseFloat(m_distBetween, d.getAttribute(L"dist_between"));
    parseFloat(m_aimSlow, d.getAttribute(L"aim_slow_coefficient"));
    parseWord(m_aimEffectName, d.getAttribute(L"aiming_effect_aim_name"));
    parseWord(m_lockOnEffectName, d.getAttribute(L"aiming_effect_plane_name"));
    parseFloat(m_fallingSpeed, d.getAttribute(L"falling_speed"));
    parseFloat(m_fallingAcceleration, d.getAttribute(L"acceleration_falling_speed"));
    parseVector(m_approachRadius, d.getAttribute(L"approach_radius"));
    parseFloat(m_scaleMin, d.getAttribute(L"scale_min"));
    parseFloat(m_scaleMax, d.getAttribute(L"scale_max"));
    parseWord(m_fallingSound, d.getAttribute(L"falling_sound"));
    parseWord(m_explosionSound, d.getAttribute(L"explosion_sound"));
}

// While a tower is still its attacker, the aircraft passes that tower and itself to the
// interceptors manager before it goes away.
cAircraftBase::~cAircraftBase()
{
    if (cInterceptorsManager* interceptors = getInterceptorsManager(); interceptors != nullptr && m_attacker != nullptr)
        interceptors->attackTarget(m_attacker, this, true);
}

// Only the hit that takes health from above 0 to 0 or below schedules the fall. Later hits on a
// dead aircraft schedule nothing.
void cAircraftBase::onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind)
{
    const bool alive = m_health > 0.0f;
    cEnemyBase::onHit(damage, position, kind);
    if (alive && m_health <= 0.0f)
        m_pendingState = kStateFall;
}

// The angular speed is the ramp's next value times the freeze factor, or 0 before any ramp exists.
// enterState calls it with 0 to sample the speed.
float cAircraftBase::getSpeed(const float& dt)
{
    return m_speedRamp ? m_speedRamp->step(dt) * m_freezeFactor : 0.0f;
}

// ---------------------------------------------------------------- states

std::int32_t cAircraftBase::update(float dt)
{
    // A pending state takes the whole frame: the switch and enterState run, kKeep is returned, and
    // the new state first updates next frame. Leaving the fall drops both aiming effects.
    if (m_pendingState != kStateIdle) {
        if (m_state == kStateFall) {
            m_aimEffect.reset();
            m_lockOnEffect.reset();
        }
        m_state = m_pendingState;
        m_pendingState = kStateIdle;
        enterState();
        return kKeep;
    }
    // An idle aircraft is not updated at all.
    return m_state != kStateIdle ? updateState(dt) : kKeep;
}

void cAircraftBase::enterState()
{
    switch (m_state) {
    // Uses the interceptor's position, heading and battle vector. If the interceptor is not a
    // cAirManeuvers, the battle geometry stays as it was.
    case kStateDogfight: {
        m_aimEffect.reset();
        const cInterceptorsManager* interceptors = getInterceptorsManager();
        const cInterceptor* interceptor =
            interceptors != nullptr && m_attacker != nullptr ? interceptors->findAttacker(m_attacker, this) : nullptr;
        if (const auto* flyer = dynamic_cast<const cAirManeuvers*>(interceptor)) {
            m_battleVector = flyer->getBattleVector();
            startDogfight(flyer->getPosition(), flyer->getAngle(), flyer->getBattleVector());
        }
        break;
    }
    // After planning, m_returnOffset is the aircraft's position relative to circle A at
    // turning-radius length, where the orbit begins. If the aircraft sits on A's centre, the old
    // offset stays.
    case kStateReturn: {
        planReturn();
        const Engine::cVector2 offset = airmath::unit(m_position - m_centreA);
        if (offset != Engine::cVector2())
            m_returnOffset = offset * turningRadius();
        break;
    }
    // Ramps from the current angular speed to the falling speed over the speed gap divided by the
    // acceleration. For example, 0.5 to 0.1 at 0.2 takes 2 s. A crash point is made at the current
    // position unless one is already set; a zero point counts as unset.
    case kStateFall: {
        const float w0 = getSpeed(0.0f);
        m_speedRamp = makeRamp(w0, m_fallingSpeed, (w0 - m_fallingSpeed) / m_fallingAcceleration);
        if (m_crashStrike.m_point == Engine::cVector2())
            m_crashStrike = makeCrashStrike(m_position.x, m_position.y, 0.0f, false, false, cArray<float, 8>());
        break;
    }
    default:
        break;
    }
}

// Of the four pairings of a centre around this aircraft with one around the other flyer, returns
// this aircraft's centre from the pair furthest apart. Ties go to the later pair because >=
// replaces. For example, if a1 to b2 is 50 units and every other pair is shorter, a1 is returned.
Engine::cVector2 cAircraftBase::pickDogfightCentre(const Engine::cVector2& a1, const Engine::cVector2& a2,
                                                   const Engine::cVector2& b1, const Engine::cVector2& b2)
{
    const Engine::cVector2* pairs[4][2] = {{&a1, &b1}, {&a1, &b2}, {&a2, &b1}, {&a2, &b2}};
    const Engine::cVector2* best = &a1;
    float bestDistance = -1.0f;
    for (const auto& pair : pairs) {
        const float d = (*pair[0] - *pair[1]).length();
        if (d >= bestDistance) {
            bestDistance = d;
            best = pair[0];
        }
    }
    return *best;
}

// a1 and a2 are the turning-circle centres on either side of this heading at radius r. b1 and b2
// are the other flyer's, using its battle vector length as radius. Over 5 s the battle centre
// moves linearly from the chosen c to the point r + dist_between from the flyers' midpoint, on the
// side toward c.
void cAircraftBase::startDogfight(const Engine::cVector2& q, float b, const Engine::cVector2& otherBattleVector)
{
    const Engine::cVector2 p = m_position;
    const float a = m_angle;
    const float r = turningRadius();
    const float r2 = otherBattleVector.length();
    const Engine::cVector2 a1 = p + Engine::cVector2(std::sin(a), -std::cos(a)) * r;
    const Engine::cVector2 a2 = p + Engine::cVector2(-std::sin(a), std::cos(a)) * r;
    const Engine::cVector2 b1 = q + Engine::cVector2(std::sin(b), -std::cos(b)) * r2;
    const Engine::cVector2 b2 = q + Engine::cVector2(-std::sin(b), std::cos(b)) * r2;
    const Engine::cVector2 c = pickDogfightCentre(a1, a2, b1, b2);
    // The battle vector points from the centre to the aircraft at radius length. It is unchanged
    // if the aircraft sits on the centre.
    if (const Engine::cVector2 v = airmath::unit(p - c); v != Engine::cVector2())
        m_battleVector = v * r;
    const Engine::cVector2 m = (p + q) * 0.5f;
    const Engine::cVector2 target = m - airmath::unit(m - c) * (r + m_distBetween);
    setBattleCentre(std::make_shared<cLinearTween>(c.x, target.x, kDogfightCentreTime),
                    std::make_shared<cLinearTween>(c.y, target.y, kDogfightCentreTime));
}

// Plans the way back as an arc on circle A from the current heading, a straight leg, and an arc on
// circle B ending at s0, the path point at the current distance. Shifting both centres by the same
// vector, the centre line's direction turned a quarter and scaled by r, gives the exit from A and
// the entry to B. The turn budgets are the counter-clockwise angles to cover on each circle.
void cAircraftBase::planReturn()
{
    if (m_path == nullptr)
        return;
    Engine::cVector2 s0;
    Engine::cVector2 s1;
    // If the path has no point at the current distance or one unit further on, the previous plan
    // stays.
    if (!m_path->getPointAt(m_distance, s0) || !m_path->getPointAt(m_distance + 1.0f, s1))
        return;
    const Engine::cVector2 u = airmath::unit(s1 - s0);
    const float r = turningRadius();
    const Engine::cVector2 a = m_position + Engine::cVector2(-std::sin(m_angle), std::cos(m_angle)) * r;
    const Engine::cVector2 b = s0 + Engine::cVector2(-u.y, u.x) * r;
    const Engine::cVector2 d = airmath::unit(b - a);
    // No path direction or coinciding circles: no tangent to fly, the plan stays.
    if (u == Engine::cVector2() || d == Engine::cVector2())
        return;
    m_centreA = a;
    m_centreB = b;
    const Engine::cVector2 side = Engine::cVector2(d.y, -d.x) * r;
    const Engine::cVector2 exitPoint = a + side;
    m_entryPoint = b + side;
    m_turnBudgetA = ccwAngle(m_position - a, exitPoint - a);
    m_turnBudgetB = ccwAngle(m_entryPoint - b, s0 - b);
}

// Freeze and aim are refreshed first, so every state moves at this frame's factor. A falling
// aircraft crashes and is removed once it is within the crash reach of its strike point. In the
// other states, a kept aircraft with no health left is removed.
std::int32_t cAircraftBase::updateState(float dt)
{
    updateFreezeAndAim();
    std::int32_t result = kKeep;
    switch (m_state) {
    case kStatePath:
        result = cEnemyBase::update(dt);
        break;
    case kStateDogfight:
        placeInFlight(dt);
        updateBattle(dt);
        break;
    case kStateReturn:
        placeInFlight(dt);
        updateReturn(dt);
        break;
    case kStateFall:
        updateFall(dt);
        break;
    default:
        break;
    }
    m_shadow->update(dt);
    if (m_state == kStateFall) {
        if (airmath::distanceSquared(m_position, m_crashStrike.m_point) > kCrashReachSquared)
            return kKeep;
        crash();
        return kRemove;
    }
    return result == kKeep && m_health <= 0.0f ? kRemove : result;
}

void cAircraftBase::updateFreezeAndAim()
{
    const cEnemyManager* enemies = getEnemyManager();
    m_frozen = enemies != nullptr && enemies->isFreezeMode();
    // In a dogfight, or with no attacker, the aim slow-down does not apply. For example, frozen
    // with aim slow 0.5 and freeze factor 0.3 gives 0.8.
    const bool plain = m_state == kStateDogfight || m_attacker == nullptr;
    // Frozen and aimed at, the two slow-downs add up rather than multiply.
    if (!m_frozen)
        m_freezeFactor = plain ? 1.0f : m_aimSlow;
    else
        m_freezeFactor = plain ? freezeClock() : m_aimSlow + freezeClock();
    setColor(m_frozen ? m_freezeColor : m_color);
    // When the lock-on effect has finished, the aiming effect takes its place.
    if (m_lockOnEffect && !m_lockOnEffect->isAlive()) {
        m_aimEffect = aimingEffect(m_aimEffectName);
        m_lockOnEffect.reset();
    }
}

// The rotation is set before the cannons, parts and smoke, so they all follow this frame's
// heading.
void cAircraftBase::placeInFlight(float dt)
{
    m_matrix.setRotation(m_angle);
    updateCannons(dt);
    for (const auto& part : m_animParts) {
        part->setTransform(m_position, m_angle, m_matrix);
        part->update(dt);
    }
    for (const auto& smoke : m_effects)
        smoke->place(m_position, m_matrix);
}

// Runs the plan in phases: orbit A until its budget is spent, fly straight to the entry point,
// orbit B until its budget is spent, then request the path state. Each frame a budget loses
// angular speed times dt; for example, 0.5 rad/s at dt 0.1 takes 0.05. Setting the entry point to
// zero marks the straight leg done.
void cAircraftBase::updateReturn(float dt)
{
    const float r = turningRadius();
    if (m_turnBudgetA > 0.0f) {
        const float w = getSpeed(dt);
        m_returnOffset = orbit(dt, m_centreA, w, m_returnOffset);
        m_turnBudgetA -= w * dt;
    } else if (m_entryPoint != Engine::cVector2()) {
        flyTowards(dt, m_entryPoint, m_battleVector);
        // Within 5 units of the entry point, the orbit on B starts from the aircraft's actual
        // offset from B.
        if ((m_position - m_entryPoint).length() < kEntryReach) {
            if (const Engine::cVector2 v = airmath::unit(m_position - m_centreB); v != Engine::cVector2())
                m_returnOffset = v * r;
            m_entryPoint = Engine::cVector2();
        }
    } else if (m_turnBudgetB > 0.0f) {
        const float w = getSpeed(dt);
        m_returnOffset = orbit(dt, m_centreB, w, m_returnOffset);
        m_turnBudgetB -= w * dt;
    } else {
        m_pendingState = kStatePath;
    }
}

// Converts the path step into an angular speed on the turning circle: a step s is a chord
// subtending 2·asin(s/2r). For example, r 50 and a step of 10 at dt 0.1 give ratio 0.1, an angle
// of about 0.2003 and w0 of about 2.003 rad/s, which then ramps to the battle speed. Clamping
// keeps asin defined when a step exceeds the diameter.
std::int32_t cAircraftBase::onReachBase(float dt)
{
    const std::int32_t result = cEnemyBase::onReachBase(dt);
    const float slow = m_slowTimer.getRemaining() > 0.0f ? m_slowFactor : 1.0f;
    const float step = m_currentSpeed * dt * m_freezeFactor * slow;
    const float r = turningRadius();
    // The path speed as an angular speed on the turning circle; without a
    // circle or a step of time there is none to take, and the ramp stays.
    if (r > 0.0f && dt > 0.0f) {
        const float ratio = std::clamp(step / (2.0f * r), -1.0f, 1.0f);
        const float w0 = 2.0f * std::asin(ratio) / dt;
        m_speedRamp = makeRamp(w0, m_battleSpeed, (m_battleSpeed - w0) / m_battleAcceleration);
    }
    return result;
}

// ---------------------------------------------------------------- weapons and attacker

cCannon* cAircraftBase::createCannon(const Engine::iXML& node)
{
    // Type 0 builds the main cannon and type 1 the second. A missing or other type gives null.
    std::int32_t type = -1;
    parseInt(type, node.getAttribute(L"type"));
    switch (type) {
    case 0:
        return new cAircraftMainCannon(node);
    case 1:
        return new cAircraftSecondCannon(node);
    default:
        return nullptr;
    }
}

// The second cannon (index 1) targets like any enemy. The main cannon (index 0) targets only the
// interceptor found for the attacking tower. Any other cannon finds nothing.
iTarget* cAircraftBase::findTowerTarget(const Engine::cVector2& point, float radius, const cCannon& cannon)
{
    const auto* aircraftCannon = dynamic_cast<const cAircraftBaseCannon*>(&cannon);
    const std::int32_t index = aircraftCannon != nullptr ? aircraftCannon->getIndex() : -1;
    if (index == 1)
        return cEnemyBase::findTowerTarget(point, radius, cannon);
    if (index != 0 || m_attacker == nullptr)
        return nullptr;
    const cInterceptorsManager* interceptors = getInterceptorsManager();
    if (interceptors == nullptr)
        return nullptr;
    return dynamic_cast<iTarget*>(interceptors->findAttacker(m_attacker, this));
}

// Clearing the attacker drops both aiming effects. A new attacker is reported to the towers
// manager and starts the lock-on effect, which updateFreezeAndAim replaces with the aiming effect
// when it ends.
void cAircraftBase::setAttacker(cTowerBase* tower)
{
    m_attacker = tower;
    if (tower == nullptr) {
        m_aimEffect.reset();
        m_lockOnEffect.reset();
        return;
    }
    if (cTowersManager* towers = getTowersManager()) {
        towers->onTowerTargeted(tower);
        m_lockOnEffect = aimingEffect(m_lockOnEffectName);
    }
}
