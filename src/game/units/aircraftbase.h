#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/units/airmaneuvers.h"
#include "game/units/enemybase.h"

class cAircraftShadow;
class cEmitter;
class cLinearTween;
class cTowerBase;

/**
 * The enemy aircraft. It follows its path like a ground unit until an
 * interceptor engages it, then dogfights around a moving centre, returns to
 * its path along two turns and a straight line, and once killed falls to a
 * crash point where it may explode or leave a hedgehog.
 *
 * States: 0 not started, 1 on the path, 2 dogfight, 3 return, 4 fall. Others
 * change the state only through the pending state, taken on the next update
 * whatever the current state is.
 */
class cAircraftBase final : public cEnemyBase, public cAirManeuvers {
public:
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStatePath = 1;
    static constexpr std::int32_t kStateDogfight = 2;
    static constexpr std::int32_t kStateReturn = 3;
    static constexpr std::int32_t kStateFall = 4;
    /** The simulated fall (and the fall itself) ends no later than this; a fall that circles its point crashes in place. */
    static constexpr float kFallTimeBound = 30.0f;
    /** Within 5 units of its crash point a falling aircraft crashes. */
    static constexpr float kCrashReachSquared = 25.0f;

    cAircraftBase(const Engine::iXML& description, std::int32_t classIndex);
    /** Calls back the attacker's interceptors while a mission runs. */
    ~cAircraftBase() override;

    // ---- The enemy.
    std::int32_t getTargetType() const override { return kTargetAircraft; }
    Engine::cVector2 getPosition() const override { return m_position; }
    void setPosition(const Engine::cVector2& position) override
    {
        m_position = position;
        ++s_positionChanges;
    }
    const float& getAngle() const override { return m_angle; }
    void setAngle(float angle) override { m_angle = angle; }
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t update(float dt) override;
    void draw() override;
    bool isOffBridge() const override { return false; }
    std::int32_t getKind() const override { return 2; }
    std::int32_t onReachBase(float dt) override;
    cCannon* createCannon(const Engine::iXML& node) override;
    iTarget* findTowerTarget(const Engine::cVector2& point, float radius, const cCannon& cannon) override;

    // ---- The flight.
    /** The speed ramp's value after dt, times the freeze factor; 0 without a ramp. */
    float getSpeed(const float& dt) override;

    /** The control tower whose interceptor engages the aircraft, or null (its aiming looks go). */
    void setAttacker(cTowerBase* tower);
    cTowerBase* getAttacker() const { return m_attacker; }
    bool isFree() const { return m_attacker == nullptr; }
    void setPendingState(std::int32_t state) { m_pendingState = state; }
    std::int32_t getPendingState() const { return m_pendingState; }
    std::int32_t getState() const { return m_state; }
    void setCrashStrike(const cCrashStrike& strike) { m_crashStrike = strike; }
    const cCrashStrike& getCrashStrike() const { return m_crashStrike; }
    /** Starts the fall's shrinking over the estimated fall time, and the falling sound. */
    void startCrash();
    /** The simulated time to the crash point; kFallTimeBound at most. */
    float estimateFallTime() const;
    void stepFallScale(float dt);

    /** Dogfight against a flyer at q heading b with its battle vector. */
    void startDogfight(const Engine::cVector2& q, float b, const Engine::cVector2& otherBattleVector);
    /** Of the pairs (a1, b1), (a1, b2), (a2, b1), (a2, b2) the farthest apart gives its aircraft circle; the later wins ties. */
    static Engine::cVector2 pickDogfightCentre(const Engine::cVector2& a1, const Engine::cVector2& a2,
                                               const Engine::cVector2& b1, const Engine::cVector2& b2);
    void planReturn();

    float getFreezeFactor() const { return m_freezeFactor; }
    float getFallScale() const { return m_fallScale; }
    float getBattleSpeed() const { return m_battleSpeed; }
    float getTurnBudgetA() const { return m_turnBudgetA; }
    float getTurnBudgetB() const { return m_turnBudgetB; }
    const Engine::cVector2& getEntryPoint() const { return m_entryPoint; }
    const Engine::cVector2& getCentreA() const { return m_centreA; }
    const Engine::cVector2& getCentreB() const { return m_centreB; }
    const std::shared_ptr<cLinearTween>& getSpeedRamp() const { return m_speedRamp; }
    const cAircraftShadow& getShadow() const { return *m_shadow; }
    cEmitter* getLockOnEffect() const { return m_lockOnEffect.get(); }
    cEmitter* getAimEffect() const { return m_aimEffect.get(); }

private:
    void enterState();
    std::int32_t updateState(float dt);
    void updateFreezeAndAim();
    void placeInFlight(float dt);
    void updateReturn(float dt);
    void updateFall(float dt);
    void steerFall(float dt);
    void carryMountsInFall(float dt);
    /** Explosion, hedgehog and sound at the crash point. */
    void crash();
    float turningRadius() const { return m_battleVector.length(); }

    std::unique_ptr<cAircraftShadow> m_shadow;
    cTowerBase* m_attacker = nullptr;
    std::int32_t m_state = kStateIdle;
    std::int32_t m_pendingState = kStatePath;
    float m_battleSpeed;
    float m_battleAcceleration;
    float m_distBetween = 0.0f;
    std::shared_ptr<cLinearTween> m_speedRamp;
    Engine::cVector2 m_entryPoint;
    float m_turnBudgetA = 0.0f;
    float m_turnBudgetB = 0.0f;
    Engine::cVector2 m_centreA;
    Engine::cVector2 m_centreB;
    Engine::cVector2 m_returnOffset;
    cCrashStrike m_crashStrike;
    float m_aimSlow = 1.0f;
    std::unique_ptr<cEmitter> m_aimEffect;
    std::unique_ptr<cEmitter> m_lockOnEffect;
    std::string m_aimEffectName;
    std::string m_lockOnEffectName;
    float m_fallingSpeed = 20.0f;
    float m_fallingAcceleration = 0.07f;
    Engine::cVector2 m_approachRadius{30.0f, 0.0f};
    float m_scaleMin = 0.0f;
    float m_scaleMax = 0.0f;
    float m_fallScale = 1.0f;
    std::string m_fallingSound;
    std::string m_explosionSound;
    /** Time spent falling: past kFallTimeBound the aircraft crashes where it is. */
    float m_fallTime = 0.0f;
};

/** A speed ramp; the end value at once when the duration is not a finite number (an acceleration of 0). */
std::shared_ptr<cLinearTween> makeRamp(float from, float to, float duration);
