// An interceptor's configuration, states, flight plans, cannons and drawing.
#include "game/interceptors/interceptor.h"

#include <algorithm>
#include <cmath>

#include "game/interceptors/serializabletween.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "game/units/aircraftbase.h"
#include "game/units/aircraftshadow.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/weapons/cannon.h"
#include "gfx/sprite.h"
#include "mathutil.h"
#include "pfxparticles/PfxInterfaces.h"
#include "ui/emitter.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Radians per degree. It applies to every "_deg" key, to the per-level chase speeds and to each
// cannon's half sector.
constexpr float kDegrees = 0.0174533f;
constexpr float kTakeOffTime = 5.0f;
constexpr float kBattleCentreTime = 5.0f;
// The chase turns into battle while the distance lies within battle_distance ± this value.
constexpr float kBandHalfWidth = 5.0f;
constexpr float kReEntryReach = 5.0f;
constexpr std::int32_t kAircraftKind = 2;
constexpr std::int32_t kAircraftReturn = 3;
constexpr std::int32_t kAircraftDogfight = 2;

// A float in degrees read into radians when the key is given.
void readRadians(float& target, const Engine::iXML& node, const wchar_t* key)
{
    float degrees = 0.0f;
    if (parseFloat(degrees, node.getAttribute(key)))
        target = degrees * kDegrees;
}

void readList(cArray<float, 3>& target, const Engine::iXML& node, const wchar_t* key)
{
    target.fromString(node.getAttribute(key));
}

} // namespace

cInterceptor::cInterceptor(const Engine::iXML* entry, cTowerBase* tower, const bool* reload)
    : m_tower(tower), m_patrolSpeed(12.0f * kDegrees), m_patrolAcceleration(5.0f * kDegrees),
      m_battleSpeed(24.0f * kDegrees), m_battleAcceleration(5.0f * kDegrees),
      m_reload(reload != nullptr && *reload), m_sprite(std::make_unique<gfxSprite>(entry, "interceptor")),
      m_shadow(std::make_unique<cAircraftShadow>("")), m_matrix(std::make_unique<cMatrix>())
{
    // These fills run before configure(), so keys the entry lacks leave chance 0, strike distance
    // 250 and coefficient 1.
    m_explodeChance.fill(0.0f);
    m_strikeDistance.fill(250.0f);
    m_explosionCoefficients.fill(1.0f);
    m_battleVector = Engine::cVector2(0.0f, 70.0f);
    m_patrolVector = Engine::cVector2(0.0f, 70.0f);
    configure(entry);
}

cInterceptor::~cInterceptor()
{
    // Hands the target back to the enemy manager, so the enemy is no longer bound to this
    // interceptor and is set to return.
    if (cEnemyManager* enemies = getEnemyManager(); enemies != nullptr && m_target != nullptr) {
        enemies->setAttackingTower(m_target, nullptr);
        enemies->setAircraftState(m_target, kAircraftReturn);
    }
}

unsigned cInterceptor::level() const
{
    // Negative tower levels become 0. The result indexes the three-entry per-level arrays.
    return m_tower != nullptr ? static_cast<unsigned>(std::max(m_tower->getLevel(), 0)) : 0u;
}

void cInterceptor::configure(const Engine::iXML* entry)
{
    if (entry == nullptr)
        return;
    // The flight keys, cannons and shadow come from the "interceptor" child. The strike keys come
    // from the entry itself, even when the child is missing.
    if (const Engine::iXML* flight = Engine::xmlChild(entry, "interceptor")) {
        readFlight(*flight);
        Engine::iXML* cannons = nullptr;
        if (flight->getChild("cannons", cannons) && cannons != nullptr) {
            Engine::iXML* child = nullptr;
            // Walks the children until getChildAt fails, skipping any child the factory turns into
            // no cannon.
            for (std::size_t i = 0; cannons->getChildAt(i, child); ++i)
                if (cCannon* cannon = createInterceptorCannon(child, m_tower))
                    m_cannons.emplace_back(cannon);
        }
        m_shadow->load(*flight);
    }
    readStrike(*entry);
}

void cInterceptor::readFlight(const Engine::iXML& node)
{
    parseFloat(m_distBetween, node.getAttribute(L"dist_between"));
    readList(m_reloadTime, node, L"reload_time");
    parseVector(m_patrolVector, node.getAttribute(L"patrolling_radius"));
    readRadians(m_patrolSpeed, node, L"rotation_speed_deg");
    readRadians(m_patrolAcceleration, node, L"acceleration_patrolling_speed");
    readList(m_chaseSpeed, node, L"rotation_to_target_speed_deg");
    readList(m_chaseAcceleration, node, L"acceleration_to_target_speed_deg");
    parseVector(m_battleVector, node.getAttribute(L"battle_radius"));
    readRadians(m_battleSpeed, node, L"battle_speed_deg");
    readRadians(m_battleAcceleration, node, L"acceleration_to_battle_speed_deg");
    parseFloat(m_battleDistance, node.getAttribute(L"battle_distance"));
    readList(m_maxHealth, node, L"health");
    // Reading "health" twice starts current health equal to the maximum.
    readList(m_health, node, L"health");
    // Summed as floats: sizes held at the int limits would overflow an int sum.
    m_selfRadius = (static_cast<float>(m_sprite->getScaledWidth()) + static_cast<float>(m_sprite->getScaledHeight())) * 0.25f;
    parseFloat(m_selfRadius, node.getAttribute(L"self_radius"));
    readList(m_glideDistances, node, L"explode_on_distance");
    readList(m_fallingSpeed, node, L"falling_speed");
    parseVector(m_approachVector, node.getAttribute(L"approach_radius"));
    readList(m_fallingAcceleration, node, L"acceleration_falling_speed");
    parseFloat(m_scaleMax, node.getAttribute(L"scale_max"));
    parseFloat(m_scaleMin, node.getAttribute(L"scale_min"));
}

void cInterceptor::readStrike(const Engine::iXML& entry)
{
    parseWord(m_fallingSound, entry.getAttribute(L"falling_sound"));
    parseWord(m_explosionSound, entry.getAttribute(L"explosion_sound"));
    const wchar_t* const keys[3] = {L"explosion_coefficient_0", L"explosion_coefficient_1", L"explosion_coefficient_2"};
    for (unsigned l = 0; l < 3; ++l) {
        cArray<float, 8> values;
        // Values start at 1, so any entry fromString leaves unset stays 1. Level l, entry c is
        // stored at l·8 + c.
        values.fill(1.0f);
        values.fromString(entry.getAttribute(keys[l]));
        for (unsigned c = 0; c < 8; ++c)
            m_explosionCoefficients[l * 8 + c] = values[c];
    }
    readList(m_explodeDamage, entry, L"explode_damage");
    // The same key name is read here from the entry, while m_glideDistances took it from the
    // flight child.
    readList(m_strikeDistance, entry, L"explode_on_distance");
    readList(m_explodeChance, entry, L"explode_chance");
    readList(m_antitankChance, entry, L"antitank_chance");
}

// ---------------------------------------------------------------- target and flight

std::int32_t cInterceptor::getHealthPercent() const
{
    const double full = m_maxHealth[level()];
    // A user's data may give no health at all: such a flyer shows none.
    if (!(full > 0.0))
        return 0;
    // Rounds up: 33.3 of 100 shows 34.
    return Engine::truncateToInt(std::ceil(static_cast<double>(m_health[level()]) * 100.0 / full));
}

float cInterceptor::getSpeed(const float& dt) { return m_speedTween ? m_speedTween->step(dt) : 0.0f; }

Engine::cVector2 cInterceptor::getHomePosition(float, const Engine::cVector2&) const
{
    return m_tower != nullptr ? m_tower->getPosition() : Engine::cVector2();
}

void cInterceptor::rampTo(float speed, float acceleration)
{
    // A step of 0 reads the ramp's current value.
    const float from = getSpeed(0.0f);
    // The duration is the speed gap over the acceleration. For example, going from 0 to 24 degrees
    // at 5 degrees gives ≈0.419 / 0.0873 ≈ 4.8 s.
    m_speedTween = makeRamp(from, speed, (speed - from) / acceleration);
}

// ---------------------------------------------------------------- states

bool cInterceptor::update(float dt)
{
    // A pending state is taken on its own step: the old state is left, the new one entered, and no
    // state update runs until the next call.
    if (m_pendingState != kStateNone) {
        if (m_state != kStateNone)
            leaveState(dt);
        m_state = m_pendingState;
        m_pendingState = kStateNone;
        enterState();
    } else if (m_state != kStateNone) {
        updateState(dt);
    }
    return m_finished;
}

void cInterceptor::leaveState(float dt)
{
    if (m_state == kStateTakeOff) {
        // The patrol ramp starts from the angular speed just flown: a chord d on radius r spans
        // 2·asin(d/2r). For example, r 70 and d 7 in 0.1 s give 0.1 rad, so 1 rad/s. The clamp
        // keeps asin defined when d exceeds 2r.
        const float d = (m_position - m_previousPosition).length();
        const float r = m_patrolVector.length();
        // The speed just flown on the patrol circle; none without a circle or a step.
        float w0 = 0.0f;
        if (r > 0.0f && dt > 0.0f)
            w0 = 2.0f * std::asin(std::clamp(d / (2.0f * r), -1.0f, 1.0f)) / dt;
        m_speedTween = makeRamp(w0, m_patrolSpeed, (m_patrolSpeed - w0) / m_patrolAcceleration);
    } else if (m_state == kStateFall) {
        m_scaleTween.reset();
        m_drawScale = 1.0f;
    }
}

void cInterceptor::enterState()
{
    switch (m_state) {
    case kStateTakeOff:
        if (m_tower != nullptr)
            startTakeOff(m_tower->getPosition());
        break;
    case kStateChase:
        // Chase speeds are stored per level in degrees, whereas patrol and battle speeds were
        // converted on reading.
        rampTo(m_chaseSpeed[level()] * kDegrees, m_chaseAcceleration[level()] * kDegrees);
        break;
    case kStateAttack:
        rampTo(m_battleSpeed, m_battleAcceleration);
        planBattle();
        break;
    case kStateReturn:
        planReturn();
        // The offset points from the return circle's centre to the plane, with the patrol radius
        // as its length.
        m_returnOffset = airmath::unit(m_position - m_returnCentre) * m_patrolVector.length();
        break;
    case kStateFall:
        prepareFall();
        m_fallTime = 0.0f;
        m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
        break;
    default:
        break;
    }
}

bool cInterceptor::waitReload(float dt)
{
    // This is a reference, so the stored per-level value itself counts down; once it reaches 0
    // that level never waits again. A clear reload flag never waits.
    float& countdown = m_reloadTime[level()];
    if (!m_reload || !(countdown > 0.0f))
        return false;
    countdown -= dt;
    return true;
}

void cInterceptor::updateState(float dt)
{
    // The step's start is kept for leaveState(), which measures the last take-off step from it.
    m_previousPosition = m_position;
    switch (m_state) {
    case kStateTakeOff:
        if (waitReload(dt))
            break;
        followTweens(dt);
        // Once either follow tween is empty, the next update switches to patrol.
        if (!m_xTween || !m_yTween)
            m_pendingState = kStatePatrol;
        break;
    case kStatePatrol:
        updatePatrol(dt);
        break;
    case kStateChase:
        if (!updateChase(dt))
            return;
        break;
    case kStateAttack:
        updateBattle(dt);
        break;
    case kStateReturn:
        updateReturn(dt);
        break;
    case kStateFall:
        updateFall(dt);
        break;
    default:
        break;
    }
    updateCannons(dt);
    m_shadow->update(dt);
}

bool cInterceptor::updateChase(float dt)
{
    if (waitReload(dt))
        return true;
    cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr)
        return false;
    // Without a target the plane aims at (0, 0) and only turns.
    const Engine::cVector2 aim = m_target != nullptr ? m_target->getPosition() : Engine::cVector2();
    aimAt(aim);
    if (m_remainingTurn != 0.0f)
        turn(dt, m_approachVector.length());
    else if (m_target != nullptr)
        flyTowards(dt, aim, m_approachVector);
    if (m_target != nullptr) {
        const float d = (m_position - m_target->getPosition()).length();
        // For example, battle distance 50 switches to battle when 45 < d < 55.
        if (m_battleDistance - kBandHalfWidth < d && d < m_battleDistance + kBandHalfWidth) {
            m_pendingState = kStateAttack;
            enemies->setAircraftState(m_target, kAircraftDogfight);
        }
    }
    return true;
}

void cInterceptor::updateReturn(float dt)
{
    // The return has two parts: an arc around m_returnCentre at the ramp's angular speed until
    // m_returnArc is used up, then a straight line to the re-entry point.
    if (m_returnArc > 0.0f) {
        const float w = getSpeed(dt);
        m_returnOffset = orbit(dt, m_returnCentre, w, m_returnOffset);
        m_returnArc -= dt * w;
        return;
    }
    flyTowards(dt, m_reEntryPoint, m_returnOffset);
    if ((m_position - m_reEntryPoint).length() < kReEntryReach) {
        const Engine::cVector2 home = getHomePosition(0.0f, m_patrolVector);
        // The new patrol vector points from the tower to where the plane arrived, so the patrol
        // resumes from there.
        m_patrolVector = airmath::unit(m_position - home) * m_patrolVector.length();
        rampTo(m_patrolSpeed, m_patrolAcceleration);
        m_pendingState = kStatePatrol;
    }
}

void cInterceptor::startTakeOff(const Engine::cVector2& tower)
{
    const Engine::cVector2 x = tower + m_patrolVector;
    // Both tweens start at 0, so the take-off runs from the origin to the tower plus the patrol
    // vector over 5 s: linear in x, exponential in y.
    setFollowTweens(std::make_shared<cLinearTween>(0.0f, x.x, kTakeOffTime),
                    std::make_shared<cExpoTween>(0.0f, x.y, kTakeOffTime));
}

// ---------------------------------------------------------------- plans

void cInterceptor::planBattle()
{
    if (m_target == nullptr)
        return;
    const Engine::cVector2 p = m_position;
    const float a = m_angle;
    const Engine::cVector2 e = m_target->getPosition();
    const float b = m_target->getAngle();
    const float r = m_battleVector.length();
    const auto* flyer = dynamic_cast<const cAirManeuvers*>(m_target);
    const float re = flyer != nullptr ? flyer->getBattleVector().length() : 0.0f;
    // a1 and a2 lie at the battle radius on either side of the heading. b1 and b2 are the same for
    // the target, collapsing to its position when it has no maneuvers.
    const Engine::cVector2 a1 = p + Engine::cVector2(std::sin(a), -std::cos(a)) * r;
    const Engine::cVector2 a2 = p + Engine::cVector2(-std::sin(a), std::cos(a)) * r;
    const Engine::cVector2 b1 = e + Engine::cVector2(std::sin(b), -std::cos(b)) * re;
    const Engine::cVector2 b2 = e + Engine::cVector2(-std::sin(b), std::cos(b)) * re;
    const Engine::cVector2 x = cAircraftBase::pickDogfightCentre(a1, a2, b1, b2);
    // The battle vector points from the chosen centre to the plane.
    m_battleVector = airmath::unit(p - x) * r;
    const Engine::cVector2 m = p + (e - p) * 0.5f;
    const Engine::cVector2 v = airmath::unit(m - x);
    // The centre slides over 5 s towards the midpoint between plane and target, stopping r +
    // dist_between short of it along that line.
    const Engine::cVector2 d = (m - x) - v * r - v * m_distBetween;
    setBattleCentre(std::make_shared<cLinearTween>(x.x, x.x + d.x, kBattleCentreTime),
                    std::make_shared<cLinearTween>(x.y, x.y + d.y, kBattleCentreTime));
}

void cInterceptor::planReturn()
{
    if (m_tower == nullptr)
        return;
    const float r = m_patrolVector.length();
    const Engine::cVector2 t = m_tower->getPosition();
    // c is the centre of a patrol-radius circle beside the heading; m_patrolVector is still this
    // interceptor's own at this point during takeOver().
    const Engine::cVector2 c = m_position + Engine::cVector2(-std::sin(m_angle), std::cos(m_angle)) * r;
    m_returnCentre = c;
    const Engine::cVector2 u = airmath::unit(t - c);
    // No circle, or the tower at the circle's centre: no tangent, the plan stays.
    if (!(r > 0.0f) || u == Engine::cVector2())
        return;
    const Engine::cVector2 n(-u.y, u.x);
    const Engine::cVector2 q = c - n * r;
    // The arc runs from the plane to the tangent point q, wrapped into [0, 2π): for example, -π/2
    // becomes 3π/2.
    float arc = airmath::angleOf(q - c) - airmath::angleOf(m_position - c);
    if (arc < 0.0f)
        arc += 2.0f * kPi;
    m_returnArc = arc;
    // The re-entry point is offset from the tower by the same perpendicular, so the straight leg
    // from q runs parallel to the line from c to the tower.
    m_reEntryPoint = t - n * r;
}

// ---------------------------------------------------------------- cannons and drawing

void cInterceptor::updateCannons(float dt)
{
    cEnemyManager* enemies = getEnemyManager();
    for (const auto& cannon : m_cannons) {
        m_matrix->setRotation(m_angle);
        cannon->setTransform(m_position, m_angle, *m_matrix);
        const auto* mounted = dynamic_cast<const cAircraftBaseCannon*>(cannon.get());
        const std::int32_t index = mounted != nullptr ? mounted->getIndex() : -1;
        // Cannon index 0 follows the interceptor's target. Index 1 picks the nearest aircraft in
        // its own radius and sector. Any other cannon, including one that is not mounted (index
        // -1), keeps the target it had.
        if (index == 0) {
            cannon->setTarget(m_target);
        } else if (index == 1 && enemies != nullptr) {
            cannon->setTarget(enemies->findEnemyNearestToBase(cannon->getWorldPosition(), cannon->getAttackRadius(),
                                                              cannon->getHalfAttackSector() * kDegrees, kAircraftKind,
                                                              true));
        }
        cannon->update(dt);
    }
}

void cInterceptor::draw()
{
    // One scale is applied to the shadow, the sprite, the cannons and the smoke size, so they
    // shrink together during a fall.
    const float k = m_drawScale;
    m_shadow->draw(m_position.x, m_position.y, m_angle, k);
    m_sprite->draw(m_position.x, m_position.y, m_angle, k, 0.0f);
    for (const auto& cannon : m_cannons)
        cannon->draw(k);
    for (const auto& effect : m_effects)
        effect->render(-1);
    if (m_smoke) {
        // New smoke leaves from where the plane is now: a trail behind it.
        const float at[2] = {m_position.x, m_position.y};
        m_smoke->setOffset(at);
        // Sized alone: the kit's draw scale would move the trail off the plane's way.
        if (PfxParticles::IPfxParticleEmitter* particles = m_smoke->getParticleEmitter())
            particles->SetSizeFactor(k);
        m_smoke->render(-1);
    }
}

// ---------------------------------------------------------------- take-over

void cInterceptor::takeOver(const cInterceptor& old)
{
    m_state = old.m_state;
    m_pendingState = old.m_pendingState;
    m_speedTween = old.m_speedTween;
    m_position = old.m_position;
    m_previousPosition = old.m_previousPosition;
    m_angle = old.m_angle;
    // Health moves from the old tower level's entry to this tower level's entry.
    m_health[level()] = old.m_health[old.level()];
    m_finished = old.m_finished;
    m_reload = old.m_reload;
    // This runs before m_patrolVector is copied, so the return is planned with this interceptor's
    // own patrol radius and tower.
    planReturn();
    setBattleCentre(old.m_battleCentreX, old.m_battleCentreY);
    m_remainingTurn = old.m_remainingTurn;
    m_battleVector = old.m_battleVector;
    m_patrolVector = old.m_patrolVector;
    setFollowTweens(old.m_xTween, old.m_yTween);
    m_scaleTween = old.m_scaleTween;
    m_drawScale = old.m_drawScale;
    // A falling flyer needs a strike to end its fall: aimed from where it is now.
    if (m_state == kStateFall) {
        // prepareFall() draws the chances again, but the old speed ramp, when there is one, and
        // the fall time carry over.
        prepareFall();
        if (old.m_speedTween)
            m_speedTween = old.m_speedTween;
        m_fallTime = old.m_fallTime;
    }
}
