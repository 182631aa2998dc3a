#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/array.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cCountDown;
class cEmitter;
class cEnemyBase;
class cGunAnimated;
class cNode;
class cTowerBase;

/**
 * One gun of a tower. Each play step the tower hands it a target found by the
 * enemy manager; the gun aims at a point ahead of the target on its path,
 * turns its head there a few small steps at a time, and fires salvos of
 * bullets through the bullets manager with a muzzle flash and a recoil. A
 * shot may also slow the target or weaken its defense for a while. The
 * tower owns its guns and feeds them their place, level and attack speed.
 *
 * Turning goes by rotateTowards: each step turns by up to n steps of dt
 * radians, n being how many 5-degree tolerances fill "rotation_speed"
 * degrees (3 for the default 15), so the speed is a budget per play step
 * rather than degrees per second.
 */
class cGun {
public:
    static constexpr float kDefaultRotationSpeed = 15.0f;
    /** Within this many degrees of the aim the head counts as aimed. */
    static constexpr float kAimTolerance = 5.0f;

    /** Reads the gun's node; the tower gives its node to the bullets and slows. */
    cGun(const Engine::iXML& node, cTowerBase* tower);
    virtual ~cGun();

    /** Seconds until the next salvo may start. */
    virtual float getReloadRemaining() const;
    /** Aims at the target's lead point; null stops the muzzle flashes. */
    virtual void setTarget(cEnemyBase* target);
    /** The enemy manager's pick of any kind for a gun at the position; null outside a mission. */
    virtual cEnemyBase* findTarget(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                                   const cNode* node, const std::vector<cEnemyBase*>& taken);
    /** Layer 0 the gun, layer 1 its muzzle flashes; the gun is always drawn at scale 1. */
    virtual void draw(std::int32_t layer, float scale);
    /** One play step: reload, salvo, turning and firing; the experience earned (none for these guns). */
    virtual float update(float dt);

    /** The gun's point in the world (its tower's); the flashes follow. */
    void setPosition(const Engine::cVector2& point);
    /** Salvos per second: the reload time becomes its inverse; a running reload keeps its time left. */
    void setAttackSpeed(float speed);
    /** One turning step towards the aim; whether the head is aimed. */
    bool turnTowardsAim(float dt);
    /** The sprite's width and height. */
    Engine::cVector2 getSize() const;

    void setLevel(std::uint32_t level) { m_level = level; }
    std::uint32_t getLevel() const { return m_level; }
    float getRotation() const { return m_rotation; }
    void setRotation(float angle) { m_rotation = angle; }
    float getAimAngle() const { return m_aimAngle; }
    void setAimAngle(float angle) { m_aimAngle = angle; }
    float getReloadTime() const { return m_reloadTime; }
    cEnemyBase* getTarget() const { return m_target; }
    std::uint32_t getSalvoCounter() const { return m_salvoCounter; }
    /** The muzzle offset in the gun's own frame; its y changes sign after each shot when the gun has a flash. */
    const Engine::cVector2& getMuzzleOffset() const { return m_position; }
    const Engine::cVector2& getPlacement() const { return m_placement; }
    const std::string& getBulletName() const { return m_bulletName; }
    cEmitter* getFireEffect() const { return m_fireEffect.get(); }
    cEmitter* getSecondFireEffect() const { return m_fireEffect2.get(); }
    const cGunAnimated& getAnimated() const { return *m_animated; }

    cGun(const cGun&) = delete;
    cGun& operator=(const cGun&) = delete;

protected:
    /** The aim angle towards the target's lead point. */
    void aimAt(const cEnemyBase& target);
    /** Both flashes stop emitting; their particles live on. */
    void stopFireEffects();
    /** The muzzle in the world: the placement plus the offset turned by the rotation. */
    Engine::cVector2 getMuzzlePoint() const;

    cNode* m_node;
    float m_aimAngle = 0.0f;
    float m_reloadTime = 1.0f;
    float m_forestalling = 0.0f;
    Engine::cVector2 m_position;
    Engine::cVector2 m_position2;
    Engine::cVector2 m_placement;
    std::unique_ptr<cGunAnimated> m_animated;
    std::string m_bulletName;
    std::unique_ptr<cEmitter> m_fireEffect;
    std::unique_ptr<cEmitter> m_fireEffect2;
    cTowerBase* m_owner;
    std::uint32_t m_salvoCounter = 0;
    std::unique_ptr<cCountDown> m_nextBullet;
    std::unique_ptr<cCountDown> m_reload;
    cArray<int, 3> m_bulletsPerSalvo;
    cArray<float, 3> m_nextBulletDelay;
    float m_rotation = 0.0f;
    float m_rotationSpeed = kDefaultRotationSpeed;
    cEnemyBase* m_target = nullptr;
    std::uint32_t m_level = 0;

private:
    /** Runs the reload and the salvo's countdowns; whether a bullet is due. */
    bool runCountdowns(float dt);
    /** One bullet of the salvo from the muzzle at the target. */
    void fire(const Engine::cVector2& muzzle);
    /** The slow and defense rolls of a shot, in that order. */
    void rollDebuffs();
    /** The flashes turn with the head and sit at the muzzle. */
    void placeFireEffects();
};

/**
 * The gun of a tower of the type for its node in "guns": a plain gun for
 * types 0 and 3, the control tower's gun for type 1, for type 2 a plain gun
 * unless the node's "type" is "katysha", which makes the rocket launcher.
 * Null for any other type.
 */
cGun* createGun(cTowerBase* tower, const std::int32_t& type, const Engine::iXML& node);
