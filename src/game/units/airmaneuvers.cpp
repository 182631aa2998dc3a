/*
 * Movement maths shared by flyers: circling a centre, flying at a point, turning through a planned
 * angle, following position tweens, simulating a fall, and choosing and landing a crash point.
 * Each step reads the flyer's speed once through getSpeed(dt) and its position and heading. It
 * then writes back a new position and a heading taken from the move, so each step runs once per
 * frame with that frame's dt. aimAt stores a signed turn that turn then uses up. makeCrashStrike
 * picks the landing point, and cCrashStrike::land applies the explosion and hedgehog there.
 */
#include "game/units/airmaneuvers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/bullets/bulletbase.h"
#include "game/interceptors/serializabletween.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "mathutil.h"
#include "ui/explodingmanager.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
/**
 * The heading and the offset's angle each carry float rounding (of atan2, of
 * the added pi, of a heading that came from positions), a few units in the
 * last place of 2 pi at most; differences this close to a half turn are a
 * half turn.
 */
constexpr float kHalfTurnTolerance = 1e-5f;
// The fixed scale of the sample offsets of a crash point.
constexpr float kSampleScale = 1.923077f;
constexpr std::int32_t kKindTank = 1;
constexpr std::int32_t kKindAircraft = 2;
constexpr std::int32_t kKindMotorcycle = 3;

// The path sample nearest to the point, of every path that has samples.
bool nearestPathPoint(const cEnemyManager& enemies, float x, float y, cCrashStrike& strike)
{
    // Any real distance beats the start value; when no path yields a point, found stays false and
    // the strike is left unchanged.
    float best = 1e9f;
    bool found = false;
    for (cPath* path : enemies.getPaths()) {
        if (path == nullptr || path->getPointCount() == 0)
            continue;
        Engine::cVector2 p;
        if (!path->getPoint(path->findNearestPoint(x, y), p))
            continue;
        const float d = (p - Engine::cVector2(x, y)).length();
        // Strict comparison: at equal distance the earlier path in the list keeps the strike.
        if (d < best) {
            best = d;
            strike.m_point = p;
            strike.m_path = path;
            found = true;
        }
    }
    return found;
}

// Keeps the crash point away from both ends of a long path: the head of a path
// is off screen, its tail at the base.
void clampToPath(cCrashStrike& strike, bool shift)
{
    // Callers pass only strikes with a path (makeCrashStrike checks m_path first).
    const cPath& path = *strike.m_path;
    const std::int64_t n = path.getPointCount();
    if (n == 0)
        return;
    std::int64_t i = path.findNearestPoint(strike.m_point.x, strike.m_point.y);
    // The shift moves the point 96 samples towards the tail (50 × 1.923077 = 96.15, truncated).
    if (shift)
        i += static_cast<std::int64_t>(50.0f * kSampleScale);
    // Worked case, n = 1000: i = 900 leaves 100 < 192.3 samples, so i becomes 807; i = 100 is
    // below 288.5, so i becomes 150.
    if (static_cast<float>(n - i) < 100.0f * kSampleScale)
        i = static_cast<std::int64_t>(static_cast<float>(n) - 100.0f * kSampleScale);
    else if (static_cast<float>(i) < 150.0f * kSampleScale)
        i = 150;
    // A short path cannot hold both margins: the index stays on its samples.
    i = std::clamp<std::int64_t>(i, 0, n - 1);
    path.getPoint(static_cast<unsigned>(i), strike.m_point);
}

} // namespace

namespace airmath {

Engine::cVector2 unit(const Engine::cVector2& v)
{
    const float len = v.length();
    // Zero, NaN or infinite length gives the zero vector, which flyTowards reads as having no
    // direction.
    if (!(len > 0.0f) || !std::isfinite(len))
        return {};
    return v / len;
}

Engine::cVector2 rotated(const Engine::cVector2& v, float angle)
{
    // Standard rotation: a positive angle turns v counter-clockwise in x-right, y-up axes.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float fallTime(const cLinearTween* ramp, float reach, Engine::cVector2 position, float heading,
               const Engine::cVector2& target, float reachSquared, float bound, bool& gaveUp)
{
    constexpr float kPi = 3.14159265358979f;
    constexpr float kStep = 0.005f;
    // The ramp is copied so the estimate does not advance the flyer's own speed ramp; without one,
    // the speed comes from a 0-to-0 tween.
    cLinearTween speed = ramp != nullptr ? cLinearTween(*ramp) : cLinearTween(0.0f, 0.0f, 0.0f);
    gaveUp = false;
    float time = 0.0f;
    // In 5 ms steps, a bound of 30 s allows at most 6000 iterations.
    while (distanceSquared(position, target) > reachSquared) {
        // A fall without speed, or one that circles its point, never arrives.
        if (time >= bound) {
            gaveUp = true;
            return bound;
        }
        time += kStep;
        const float w = speed.step(kStep);
        const float beta = angleOf(target - position);
        // Adding pi to both angles cancels in their difference; the wrap below brings d into (-pi,
        // pi], with positive meaning the target lies counter-clockwise of the heading.
        const float a = beta + kPi;
        const float b = heading + kPi;
        float d = a - b;
        if (d > kPi)
            d -= 2.0f * kPi;
        else if (d <= -kPi)
            d += 2.0f * kPi;
        if (d == 0.0f)
            heading = beta;
        // The move uses the heading from before this step's turn, as turn() does. Distance is
        // angular speed times reach: w = 0.5, reach 30 gives 0.075 units per step.
        position += Engine::cVector2(std::cos(heading), std::sin(heading)) * (w * reach * kStep);
        if (d > 0.0f)
            heading += w * kStep;
        else if (d < 0.0f)
            heading -= w * kStep;
    }
    return time;
}

} // namespace airmath

void cCrashStrike::land(float radius) const
{
    // The ground effect plays only without a hedgehog; with one, the hedgehog's effect plays
    // instead if one is created.
    if (m_explode) {
        cBulletBase::explode(m_point, m_damage, radius, m_coefficients, 0.1f);
        if (!m_hedgehog)
            playEffectAt("aircraft_hit_ground", m_point.x, m_point.y);
    }
    if (m_hedgehog && m_path != nullptr && cBulletBase::createHedgehogFromDeadUnit(m_point, m_path) != nullptr)
        playEffectAt("enemy_hadgehog", m_point.x, m_point.y);
}

cAirManeuvers::cAirManeuvers() = default;
cAirManeuvers::~cAirManeuvers() = default;

Engine::cVector2 cAirManeuvers::getHomePosition(float /*speed*/, const Engine::cVector2& /*patrolVector*/) const
{
    // The base ignores its arguments and returns the origin, so the base patrol circles (0, 0).
    return {};
}

void cAirManeuvers::setBattleCentre(std::shared_ptr<cLinearTween> x, std::shared_ptr<cLinearTween> y)
{
    m_battleCentreX = std::move(x);
    m_battleCentreY = std::move(y);
}

void cAirManeuvers::setFollowTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cExpoTween> y)
{
    m_xTween = std::move(x);
    m_yTween = std::move(y);
}

Engine::cVector2 cAirManeuvers::orbit(const float& dt, const Engine::cVector2& centre, float speed,
                                      Engine::cVector2 offset)
{
    const float heading = getAngle();
    // atan2 of sin and cos brings the heading into (-pi, pi] before the shift, so headings
    // differing by whole turns compare alike.
    const float h = std::atan2(std::sin(heading), std::cos(heading)) + kPi;
    const float r = airmath::angleOf(offset) + kPi;
    float d = h - r;
    if (h >= r && d > kPi)
        d -= kTwoPi;
    else if (h < r && d <= -kPi)
        d += kTwoPi;
    // Heading straight at the centre is a half turn, +pi, which circles
    // counter-clockwise, even when rounding left the difference a hair above -pi.
    if (std::fabs(d) > kPi - kHalfTurnTolerance)
        d = kPi;
    // The flyer keeps circling in the sense in which it heads.
    if (d > 0.0f)
        offset = airmath::rotated(offset, speed * dt);
    else if (d < 0.0f)
        offset = airmath::rotated(offset, -speed * dt);
    const Engine::cVector2 old = getPosition();
    // Rotation keeps the offset's length, so the orbit radius stays fixed; the caller stores the
    // returned offset for the next step.
    const Engine::cVector2 now = centre + offset;
    setPosition(now);
    // The heading follows the movement; without movement it is kept.
    if (now != old)
        setAngle(airmath::angleOf(now - old));
    return offset;
}

void cAirManeuvers::updateBattle(const float& dt)
{
    // A missing centre tween leaves that coordinate at 0.
    const float x = m_battleCentreX ? m_battleCentreX->step(dt) : 0.0f;
    const float y = m_battleCentreY ? m_battleCentreY->step(dt) : 0.0f;
    const float w = getSpeed(dt);
    m_battleVector = orbit(dt, Engine::cVector2(x, y), w, m_battleVector);
}

void cAirManeuvers::updatePatrol(const float& dt)
{
    const float w = getSpeed(dt);
    const Engine::cVector2 centre = getHomePosition(w, m_patrolVector);
    m_patrolVector = orbit(dt, centre, w, m_patrolVector);
}

void cAirManeuvers::flyTowards(const float& dt, const Engine::cVector2& target, const Engine::cVector2& vector)
{
    const Engine::cVector2 position = getPosition();
    const Engine::cVector2 direction = airmath::unit(target - position);
    // At the target there is no direction to take: the heading stays.
    if (direction != Engine::cVector2())
        setAngle(airmath::angleOf(direction));
    // Example: a vector of length 30, w = 0.5 and dt = 0.1 move the flyer 1.5 units along the new
    // heading.
    const float w = getSpeed(dt);
    const float h = getAngle();
    setPosition(position + Engine::cVector2(std::cos(h), std::sin(h)) * (vector.length() * w * dt));
}

void cAirManeuvers::aimAt(const Engine::cVector2& point)
{
    const float a = airmath::angleOf(point - getPosition()) + kPi;
    const float b = getAngle() + kPi;
    // The result lies in (-pi, pi]. Example: heading 0.1 and the point at angle 0.3 store a turn
    // of 0.2, counter-clockwise.
    float t = a - b;
    if (a >= b && t > kPi)
        t -= kTwoPi;
    else if (a < b && t <= -kPi)
        t += kTwoPi;
    m_remainingTurn = t;
}

void cAirManeuvers::turn(const float& dt, float radius)
{
    const float w = getSpeed(dt);
    const float t = m_remainingTurn;
    if (t == 0.0f)
        return;
    // The step has the opposite sign to the turn left, and the heading changes by minus the step,
    // so a positive turn raises the heading by w·dt.
    const float step = t > 0.0f ? -w * dt : w * dt;
    const float left = t + step;
    // A step that crosses zero ends the turn. Example: t = 0.05, w = 1, dt = 0.1 gives -0.05, so
    // the turn left becomes 0 while the heading still gains the full 0.1.
    m_remainingTurn = (t > 0.0f) != (left > 0.0f) ? 0.0f : left;
    const float h = getAngle();
    // The flyer advances along its old heading before turning, at radius × angular speed.
    setPosition(getPosition() + Engine::cVector2(std::cos(h), std::sin(h)) * (radius * w * dt));
    setAngle(h - step);
}

void cAirManeuvers::followTweens(const float& dt)
{
    // Both tweens are needed; with either missing the flyer does not move.
    if (!m_xTween || !m_yTween)
        return;
    const float x = m_xTween->step(dt);
    const float y = m_yTween->step(dt);
    const Engine::cVector2 old = getPosition();
    const Engine::cVector2 now(x, y);
    setPosition(now);
    // The x tween alone decides the end: both are released and the last point is kept, with no
    // heading update on that final step.
    if (m_xTween->isFinished()) {
        m_xTween.reset();
        m_yTween.reset();
    } else if (now != old) {
        setAngle(airmath::angleOf(now - old));
    }
}

cCrashStrike cAirManeuvers::makeCrashStrike(float x, float y, float searchRadius, bool hedgehog, bool explode,
                                            const cArray<float, 8>& coefficients)
{
    cCrashStrike strike;
    const cEnemyManager* enemies = getEnemyManager();
    // With no manager, or neither flag set, no search runs and the fallback below gives back the
    // raw point.
    if (enemies != nullptr && (explode || hedgehog)) {
        const Engine::cVector2 at(x, y);
        cEnemyBase* found = nullptr;
        if (explode) {
            found = enemies->findEnemyNearestToBase(at, searchRadius, 0.0f, kKindAircraft, true);
        } else {
            cEnemyBase* tank = enemies->findEnemyNearestToBase(at, searchRadius, 0.0f, kKindTank, false);
            cEnemyBase* bike = enemies->findEnemyNearestToBase(at, searchRadius, 0.0f, kKindMotorcycle, false);
            // The tank wins only with strictly less remaining distance; a tie goes to the
            // motorcycle.
            found = tank != nullptr && (bike == nullptr || tank->getRemainingDistance() < bike->getRemainingDistance())
                        ? tank
                        : bike;
        }
        if (found != nullptr) {
            strike.m_point = found->getPosition();
            strike.m_path = found->getPath();
            // The strike's damage is the found enemy's full health.
            strike.m_damage = found->getMaxHealth();
        } else {
            nearestPathPoint(*enemies, x, y, strike);
        }
        // Only a hedgehog without an explosion shifts the point towards the tail.
        if (strike.m_path != nullptr)
            clampToPath(strike, hedgehog && !explode);
    }
    // A point still at zero counts as not found: the strike lands at (x, y), with no path, and
    // returns without setting its flags or coefficients.
    if (strike.m_point == Engine::cVector2()) {
        strike.m_point = Engine::cVector2(x, y);
        strike.m_path = nullptr;
        return strike;
    }
    strike.m_explode = explode;
    strike.m_hedgehog = hedgehog;
    strike.m_coefficients = coefficients;
    return strike;
}
