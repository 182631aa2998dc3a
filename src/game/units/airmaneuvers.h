#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "app/array.h"
#include "vector2.h"

class cExpoTween;
class cLinearTween;
class cPath;

/** Where and how a shot-down flyer hits the ground; copied by value. */
struct cCrashStrike {
    Engine::cVector2 m_point;
    cPath* m_path = nullptr;
    bool m_explode = false;
    bool m_hedgehog = false;
    cArray<float, 8> m_coefficients;
    float m_damage = 0.0f;

    /** The landing: the blast within `radius` and its ground effect, or the hedgehog the flyer leaves. */
    void land(float radius) const;
};

/**
 * The flight toolkit of everything that flies. It does not know its owner:
 * position, heading and angular speed come through the pure operations, and
 * every step operation moves the owner by one fixed step. Angles are radians,
 * counter-clockwise positive; angular speeds are radians per second.
 *
 * getSpeed advances the owner's speed ramp, so each call is one step of time:
 * every step operation calls it exactly once.
 */
class cAirManeuvers {
public:
    cAirManeuvers();
    virtual ~cAirManeuvers();

    virtual Engine::cVector2 getPosition() const = 0;
    virtual void setPosition(const Engine::cVector2& position) = 0;
    virtual const float& getAngle() const = 0;
    virtual void setAngle(float angle) = 0;
    virtual float getSpeed(const float& dt) = 0;
    /** The centre of the patrol circle. */
    virtual Engine::cVector2 getHomePosition(float speed, const Engine::cVector2& patrolVector) const;

    /** Circles the centre at the angular speed in the sense the flyer heads; returns the new offset. */
    Engine::cVector2 orbit(const float& dt, const Engine::cVector2& centre, float speed, Engine::cVector2 offset);
    /** Circles the tweened battle centre with the battle vector. */
    void updateBattle(const float& dt);
    /** Circles the home position with the patrol vector. */
    void updatePatrol(const float& dt);
    /** Straight at the target, linear speed = angular speed x the vector's length; at the target the heading stays. */
    void flyTowards(const float& dt, const Engine::cVector2& target, const Engine::cVector2& vector);
    /** Sets the remaining turn towards the point, from the heading as stored. */
    void aimAt(const Engine::cVector2& point);
    /** Spends the remaining turn while flying forward; the last step is taken whole. */
    void turn(const float& dt, float radius);
    /** Follows the x (linear) and y (exponential) tweens; both are dropped once x ends. */
    void followTweens(const float& dt);

    /** Where a flyer shot down at (x, y) hits the ground; see the implementation for the search. */
    static cCrashStrike makeCrashStrike(float x, float y, float searchRadius, bool hedgehog, bool explode,
                                        const cArray<float, 8>& coefficients);

    float getRemainingTurn() const { return m_remainingTurn; }
    void setRemainingTurn(float turn) { m_remainingTurn = turn; }
    const Engine::cVector2& getBattleVector() const { return m_battleVector; }
    void setBattleVector(const Engine::cVector2& v) { m_battleVector = v; }
    const Engine::cVector2& getPatrolVector() const { return m_patrolVector; }
    void setPatrolVector(const Engine::cVector2& v) { m_patrolVector = v; }
    const std::shared_ptr<cLinearTween>& getScaleTween() const { return m_scaleTween; }
    const std::shared_ptr<cLinearTween>& getBattleCentreX() const { return m_battleCentreX; }
    const std::shared_ptr<cLinearTween>& getBattleCentreY() const { return m_battleCentreY; }
    void setBattleCentre(std::shared_ptr<cLinearTween> x, std::shared_ptr<cLinearTween> y);
    const std::shared_ptr<cLinearTween>& getXTween() const { return m_xTween; }
    const std::shared_ptr<cExpoTween>& getYTween() const { return m_yTween; }
    void setFollowTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cExpoTween> y);
    cArray<float, 3>& getGlideDistances() { return m_glideDistances; }

    cAirManeuvers(const cAirManeuvers&) = delete;
    cAirManeuvers& operator=(const cAirManeuvers&) = delete;

protected:
    std::shared_ptr<cLinearTween> m_scaleTween;
    std::shared_ptr<cLinearTween> m_battleCentreX;
    std::shared_ptr<cLinearTween> m_battleCentreY;
    float m_remainingTurn = 0.0f;
    Engine::cVector2 m_battleVector{0.0f, 70.0f};
    Engine::cVector2 m_patrolVector{0.0f, 70.0f};
    cArray<float, 3> m_glideDistances;
    std::shared_ptr<cLinearTween> m_xTween;
    std::shared_ptr<cExpoTween> m_yTween;
};

namespace airmath {
/** The unit vector of v; (0, 0) for a zero (or not finite) vector, which callers take as "no direction". */
Engine::cVector2 unit(const Engine::cVector2& v);
/** v turned counter-clockwise by the angle in radians. */
Engine::cVector2 rotated(const Engine::cVector2& v, float angle);
inline float distanceSquared(const Engine::cVector2& a, const Engine::cVector2& b)
{
    const Engine::cVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
inline float angleOf(const Engine::cVector2& v) { return std::atan2(v.y, v.x); }
/**
 * The simulated time a falling flyer needs to come within sqrt(reachSquared)
 * of the target, turning towards it at the ramp's angular speed (radians per
 * second; a copy of `ramp` is stepped, none means no speed) while it moves
 * `reach` per radian. A fall that never arrives stops at `bound`, with
 * `gaveUp` set.
 */
float fallTime(const cLinearTween* ramp, float reach, Engine::cVector2 position, float heading,
               const Engine::cVector2& target, float reachSquared, float bound, bool& gaveUp);
} // namespace airmath
