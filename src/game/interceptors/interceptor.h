#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/array.h"
#include "game/serializable.h"
#include "game/units/airmaneuvers.h"
#include "game/units/target.h"
#include "vector2.h"

namespace Engine {
class iXML;
class iFile;
}
class cAircraftShadow;
class cCannon;
class cEmitter;
class cEnemyBase;
class cMatrix;
class cTowerBase;
class cExpoTween;
class cLinearTween;
class gfxSprite;

/** The fields of one interceptor's save record, read and checked before anything takes them. */
struct cInterceptorRecord {
    std::int32_t m_state = 0;
    std::int32_t m_pendingState = 0;
    std::shared_ptr<cLinearTween> m_speed;
    Engine::cVector2 m_position;
    Engine::cVector2 m_previousPosition;
    float m_angle = 0.0f;
    float m_health = 0.0f;
    bool m_finished = false;
    float m_remainingTurn = 0.0f;
    Engine::cVector2 m_patrolVector;
    std::shared_ptr<cLinearTween> m_takeOffX;
    std::shared_ptr<cExpoTween> m_takeOffY;
    Engine::cVector2 m_returnOffset;
    std::shared_ptr<cLinearTween> m_scale;
    float m_drawScale = 1.0f;

    /**
     * Reads one record field by field. False (traced) when it is cut short,
     * names a state outside 0 to 7, holds a presence byte other than 0 or 1
     * or a value that is not a finite number.
     */
    bool read(Engine::iFile* stream);
};

/**
 * One of the player's fighters. It belongs to a control tower and lives in
 * the interceptors manager, which creates, steps, draws and deletes it. It
 * takes off from the corner of the level, patrols a circle around its tower,
 * chases the aircraft the manager sends it against, dogfights it around a
 * moving centre while its cannons fire, and flies a turn and a straight line
 * back into its patrol when called back. At zero health, or when its tower
 * falls, it falls towards a crash point, shrinking, and crashes there.
 *
 * States: 0 none yet, 1 take-off (with the reload wait), 2 patrol, 3 chase,
 * 4 battle, 5 return, 6 idle, 7 fall. A state changes only through the
 * pending state, taken on the next update.
 *
 * Save record (little-endian): int32 state, int32 pending state, byte + 16
 * speed tween, float32 x, y, previous x, y, heading, health, byte finished,
 * float32 remaining turn, patrol vector x, y, byte + 2 x 16 take-off tweens,
 * float32 return offset x, y, byte + 16 scale tween, float32 drawing scale:
 * 60 bytes without tweens.
 */
class cInterceptor : public iTarget, public cAirManeuvers, public iSerializable {
public:
    static constexpr std::int32_t kStateNone = 0;
    static constexpr std::int32_t kStateTakeOff = 1;
    static constexpr std::int32_t kStatePatrol = 2;
    static constexpr std::int32_t kStateChase = 3;
    /** The flight state in which it attacks its target, and its cannons may fire. */
    static constexpr std::int32_t kStateAttack = 4;
    static constexpr std::int32_t kStateReturn = 5;
    static constexpr std::int32_t kStateIdle = 6;
    static constexpr std::int32_t kStateFall = 7;
    /** The simulated fall, and the fall itself, end no later than this: a fall circling its point crashes in place. */
    static constexpr float kFallTimeBound = 30.0f;
    static constexpr std::uint32_t kBareRecordSize = 60;
    static constexpr const char* kHitEffect = "hit_air";
    static constexpr const char* kSmokeEffect = "enemy_smoke";
    static constexpr const char* kPartsEffect = "parts_fighter";
    static constexpr const char* kExplodingEffect = "exploding_technics";

    /** Built from the tower's entry of the interceptors document; the reload flag may be null (clear). */
    cInterceptor(const Engine::iXML* entry, cTowerBase* tower, const bool* reload);
    /** Releases its target while a mission runs. */
    ~cInterceptor() override;

    /** Reads the entry's keys and its "interceptor" child; see the data file for the keys. */
    void configure(const Engine::iXML* entry);
    /** One step; true once the interceptor has crashed. */
    bool update(float dt);
    void draw();
    /** Takes the flight of the interceptor it replaces on an upgraded tower. */
    void takeOver(const cInterceptor& old);

    void save(Engine::iFile* stream) const override;
    /** Reads a record; a record that read() refuses leaves the interceptor as it was and marks the load broken. */
    void load(Engine::iFile* stream) override;
    bool isLoadBroken() const { return m_loadBroken; }

    // ---- The target.
    std::int32_t getHealthPercent() const override;
    float getSelfRadius() const override { return m_selfRadius; }
    Engine::cVector2 getPosition() const override { return m_position; }
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t getTargetType() const override { return kTargetInterceptor; }

    // ---- The flight.
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    const float& getAngle() const override { return m_angle; }
    void setAngle(float angle) override { m_angle = angle; }
    /** The speed ramp's value after dt; 0 without a ramp. */
    float getSpeed(const float& dt) override;
    /** The control tower's position; (0, 0) without a tower. */
    Engine::cVector2 getHomePosition(float speed, const Engine::cVector2& patrolVector) const override;

    // ---- The fall.
    /** Draws the two chances, and on a first fall sets the strike, the glide and the falling ramp. */
    void prepareFall();
    /** The simulated time to the strike point; kFallTimeBound at most. */
    float estimateFallTime() const;
    void getExplosionCoefficients(unsigned level, cArray<float, 8>& out) const;
    void updateScale(float dt);

    // ---- The manager's handles.
    std::int32_t getState() const { return m_state; }
    std::int32_t getPendingState() const { return m_pendingState; }
    void setPendingState(std::int32_t state) { m_pendingState = state; }
    cEnemyBase* getTarget() const { return m_target; }
    void setTarget(cEnemyBase* target) { m_target = target; }
    cTowerBase* getTower() const { return m_tower; }
    float getHealth() const { return m_health[level()]; }
    void setHealth(float health) { m_health[level()] = health; }
    float getMaxHealth() const { return m_maxHealth[level()]; }
    bool isReload() const { return m_reload; }
    float getReloadRemaining() const { return m_reloadTime[level()]; }
    bool isFinished() const { return m_finished; }

    // ---- Plans, for their checks.
    void planBattle();
    void planReturn();
    const std::shared_ptr<cLinearTween>& getSpeedTween() const { return m_speedTween; }
    const Engine::cVector2& getPreviousPosition() const { return m_previousPosition; }
    const Engine::cVector2& getReEntryPoint() const { return m_reEntryPoint; }
    const Engine::cVector2& getReturnCentre() const { return m_returnCentre; }
    const Engine::cVector2& getReturnOffset() const { return m_returnOffset; }
    float getReturnArc() const { return m_returnArc; }
    const cCrashStrike& getStrike() const { return m_strike; }
    void setStrike(const cCrashStrike& strike) { m_strike = strike; }
    float getDrawScale() const { return m_drawScale; }
    cEmitter* getSmokeEmitter() const { return m_smoke.get(); }
    const std::vector<std::unique_ptr<cCannon>>& getCannons() const { return m_cannons; }
    const std::vector<std::unique_ptr<cEmitter>>& getEffects() const { return m_effects; }
    const cAircraftShadow& getShadow() const { return *m_shadow; }
    const gfxSprite& getSprite() const { return *m_sprite; }

private:
    unsigned level() const;
    void leaveState(float dt);
    void enterState();
    void updateState(float dt);
    /** The reload wait of a replacement; true while it waits. */
    bool waitReload(float dt);
    /** False when the chase ended early, without its cannons and shadow. */
    bool updateChase(float dt);
    void updateReturn(float dt);
    void updateFall(float dt);
    void crash();
    void updateCannons(float dt);
    /** A ramp from the current speed to the end speed with the acceleration. */
    void rampTo(float speed, float acceleration);
    void startTakeOff(const Engine::cVector2& tower);
    void readFlight(const Engine::iXML& node);
    void readStrike(const Engine::iXML& entry);

    std::int32_t m_state = kStateNone;
    std::int32_t m_pendingState = kStateNone;
    cTowerBase* m_tower;
    cEnemyBase* m_target = nullptr;
    std::shared_ptr<cLinearTween> m_speedTween;
    Engine::cVector2 m_position;
    Engine::cVector2 m_previousPosition;
    float m_angle = 0.0f;
    float m_patrolSpeed;
    float m_patrolAcceleration;
    cArray<float, 3> m_chaseSpeed;
    cArray<float, 3> m_chaseAcceleration;
    cArray<float, 3> m_fallingSpeed;
    cArray<float, 3> m_fallingAcceleration;
    float m_battleSpeed;
    float m_battleAcceleration;
    float m_battleDistance = 50.0f;
    float m_distBetween = 0.0f;
    Engine::cVector2 m_approachVector{70.0f, 0.0f};
    cArray<float, 3> m_health;
    cArray<float, 3> m_maxHealth;
    float m_selfRadius = 0.0f;
    bool m_finished = false;
    bool m_reload;
    cArray<float, 3> m_reloadTime;
    Engine::cVector2 m_reEntryPoint;
    float m_returnArc = 0.0f;
    Engine::cVector2 m_returnCentre;
    Engine::cVector2 m_returnOffset;
    std::unique_ptr<gfxSprite> m_sprite;
    std::unique_ptr<cAircraftShadow> m_shadow;
    std::vector<std::unique_ptr<cEmitter>> m_effects;
    std::vector<std::unique_ptr<cCannon>> m_cannons;
    std::unique_ptr<cMatrix> m_matrix;
    cCrashStrike m_strike;
    cArray<float, 3> m_explodeDamage;
    cArray<float, 3> m_strikeDistance;
    cArray<float, 3> m_antitankChance;
    cArray<float, 3> m_explodeChance;
    cArray<float, 24> m_explosionCoefficients;
    float m_scaleMin = 0.0f;
    float m_scaleMax = 0.0f;
    float m_drawScale = 1.0f;
    std::unique_ptr<cEmitter> m_smoke;
    std::string m_fallingSound;
    std::string m_explosionSound;
    /** Time spent falling: past kFallTimeBound the interceptor crashes where it is. */
    float m_fallTime = 0.0f;
    bool m_loadBroken = false;
};
