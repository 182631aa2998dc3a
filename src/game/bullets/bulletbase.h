#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/array.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cBarbWire;
class cEmitter;
class cEnemyBase;
class cHedgehog;
class cPath;
class cNode;
class cTowerBase;
class gfxSprite;
class iTarget;

/**
 * A shell, rocket, flame or bomb in flight: it flies in a straight line to
 * a point fixed when it was fired and deals its damage there on arrival.
 * Tower bullets hit enemies with the firing tower's per-level chances
 * (burning, critical hits, instant kills) and hand the damage they dealt to
 * the tower as experience; bullets of enemy weapons hit towers or
 * interceptors. The bullets manager creates, steps, draws and deletes them.
 *
 * Target classes: 0 enemies (every tower weapon), 1 enemies drawn in the air
 * pass (damaged as 0), 2 towers, 3 interceptors.
 */
class cBulletBase {
public:
    static constexpr std::int32_t kClassEnemies = 0;
    static constexpr std::int32_t kClassAirEnemies = 1;
    static constexpr std::int32_t kClassTowers = 2;
    static constexpr std::int32_t kClassInterceptors = 3;
    static constexpr const char* kCriticalEffect = "hit_soldier_critical";
    static constexpr const char* kInstantKillEffect = "tower_death_shot";

    /** A tower's bullet from the description read for the tower's level; it hits enemies. */
    cBulletBase(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                std::uint32_t level, cNode* towerLevels);
    /** An enemy weapon's bullet: the description of level 0, its power times the factor. */
    cBulletBase(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                float damageFactor, std::int32_t targetClass);
    virtual ~cBulletBase();

    virtual void setSpeed(float speed) { m_speed = speed; }
    /** The aimed target, or null when there is none (any more). */
    virtual void setTarget(iTarget* target) { m_target = target; }
    /** The tower that gets the experience, or null. */
    virtual void setOwner(cTowerBase* owner) { m_owner = owner; }
    virtual float getPower() const { return m_power; }
    virtual void draw();
    /** One play step; true when the manager shall delete the bullet. */
    virtual bool update(float step);
    /** One hit on one enemy with the tower's burning, critical hit and instant kill. */
    virtual void hitTarget(cEnemyBase* enemy, float damage);
    /** A hit of this bullet killed the enemy. */
    virtual void onTargetKilled(cEnemyBase* enemy);
    /** Hands the damage dealt since the last call to the owner, while its towers manager still holds it. */
    virtual void giveExperience();
    virtual void moveTo(float step);

    /** Drawn with the ground pass (classes 0 and 2), else with the air pass. */
    bool isGroundTargeted() const;
    /** The end-of-flight damage by target class, centred on the target point. */
    void applyDamage();
    /** Reads the description for the level (see the bullets file). */
    void load(const Engine::iXML& description, std::uint32_t level);

    /**
     * Area damage to enemies around the point, with one coefficient per
     * enemy class and the power falling off by the ratio towards the edge.
     * No burning, critical hits or kills. Returns the full power per enemy
     * hit (before the fall-off), summed.
     */
    static float explode(const Engine::cVector2& point, float power, float radius, const cArray<float, 8>& coefficients,
                         float ratio);
    /**
     * A hedgehog left on the path where a unit fell, from the obstacle
     * templates; null when there is no template or path, or a vehicle or
     * hedgehog is in the way (a vehicle then takes the hedgehog's damage).
     */
    static cHedgehog* createHedgehogFromDeadUnit(const Engine::cVector2& point, cPath* path);
    /** Barbed wire left where a unit fell; null as above, or over other wire. */
    static cBarbWire* createBarbWireFromDeadUnit(const Engine::cVector2& point, cPath* path);

    iTarget* getTarget() const { return m_target; }
    cTowerBase* getOwner() const { return m_owner; }
    std::int32_t getTargetClass() const { return m_targetClass; }
    const Engine::cVector2& getPosition() const { return m_position; }
    const Engine::cVector2& getStartPoint() const { return m_startPoint; }
    const Engine::cVector2& getTargetPoint() const { return m_targetPoint; }
    float getDirection() const { return m_direction; }
    float getRotation() const { return m_rotation; }
    float getRotationSpeed() const { return m_rotationSpeed; }
    float getRemainingDistance() const { return m_remainingDistance; }
    float getTotalDistance() const { return m_totalDistance; }
    float getRange() const { return m_range; }
    float getSpeed() const { return m_speed; }
    float getScale() const { return m_scale; }
    float getRangePowerLoss() const { return m_rangePowerLoss; }
    float getDamageDealt() const { return m_damageDealt; }
    bool isDone() const { return m_done; }
    std::uint32_t getLevel() const { return m_level; }
    const std::string& getLaunchSound() const { return m_launchSound; }
    const std::string& getEndSound() const { return m_endSound; }
    bool isSoundAtEnd() const { return m_soundAtEnd; }
    const std::string& getStartEffect() const { return m_startEffect; }
    const std::string& getEndEffect() const { return m_endEffect; }
    cEmitter* getFlyEffect() const { return m_flyEffect.get(); }
    bool hasSprite() const { return m_sprite != nullptr; }

    cBulletBase(const cBulletBase&) = delete;
    cBulletBase& operator=(const cBulletBase&) = delete;

protected:
    /** Starts an effect the effects manager keeps, turned to the heading; nothing for an empty name. */
    static void startEffect(const std::string& name, const Engine::cVector2& at, float direction);
    /** A tower's chance or burning value of the bullet's level; 0 without the tower's table. */
    float levelValue(const cArray<float, 3> cNode::*list) const;
    /** Moves and turns the bullet by one step; the distance moved. */
    float advance(float step);
    /** The fly effect follows the bullet and runs its step. */
    void moveFlyEffect(float step);
    void readSounds(const Engine::iXML& sound);
    void readSprite(const Engine::iXML& bullet);
    void readEffects(const Engine::iXML& effect);
    void damageEnemies();
    void damageTargets();

    cTowerBase* m_owner = nullptr;
    float m_damageDealt = 0.0f;
    Engine::cVector2 m_startPoint;
    Engine::cVector2 m_position;
    Engine::cVector2 m_targetPoint;
    std::int32_t m_targetClass = kClassEnemies;
    float m_direction = 0.0f;
    float m_rotation = 0.0f;
    float m_rotationSpeed = 0.0f;
    float m_remainingDistance = 0.0f;
    float m_totalDistance = 0.0f;
    iTarget* m_target = nullptr;
    cNode* m_towerLevels = nullptr;
    bool m_done = false;
    std::uint32_t m_level = 0;
    float m_scale = 1.0f;
    float m_minScale = 1.0f;
    /** "scale_max" while loading, then the range above the minimum. */
    float m_scaleRange = 1.0f;
    float m_distanceFlown = 0.0f;
    float m_range = 0.0f;
    float m_power = 0.0f;
    float m_speed = 0.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    std::unique_ptr<cEmitter> m_flyEffect;
    bool m_soundAtEnd = false;
    std::string m_launchSound;
    std::string m_endSound;
    bool m_startEffectPending = true;
    std::string m_startEffect;
    std::string m_endEffect;
    float m_rangePowerLoss = 0.5f;
};
