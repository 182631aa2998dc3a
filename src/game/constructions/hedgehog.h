#pragma once

#include <cstdint>
#include <memory>

#include "app/array.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/construction.h"
#include "game/constructions/gridplace.h"
#include "game/units/collisionobject.h"

class cEmitter;
class cNode;


/**
 * An anti-tank obstacle on a road. It stands until a vehicle reaches it;
 * the vehicle then pushes it along the path, slowed by its resistance, and
 * wears it out while it does. It is a construction of the constructions
 * manager and one of its collision objects: the push groups move it.
 */
class cHedgehog : public cEngineeringConstruction, public iCollisionObject {
public:
    /** The path (not null) is the one it stands on: it goes to the path's sample nearest to the position. */
    cHedgehog(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer, cPath* path);
    ~cHedgehog() override;

    // ---- Construction.
    /**
     * Wears while pushed, follows its path at the speed its push group gives
     * it, waits at crossroads and the stop point.
     */
    void update(float dt) override;
    /** The construction, then the sparks where a vehicle touches it. */
    void draw() override;
    /**
     * Once: the vehicle right behind it loses a share of its health and, on
     * the roll of its explode chance, is caught in its explosion; then the
     * construction's destruction.
     */
    void onDestroyed() override;
    /** Has a path and does not stand on one of its bridge stretches. */
    bool isOffBridge() const override;
    std::uint32_t getType() const override { return kConstructionObstacle; }
    /** A circle of its own radius. */
    bool intersects(float x, float y, float r) const override;
    /** The manager's grid learns of the move. */
    void setPosition(const Engine::cVector2& position) override;

    // ---- Collision object.
    float getSelfRadius() const override { return m_selfRadius; }
    Engine::cVector2 getPosition() const override { return m_position; }
    float getDistance() const override { return m_distance; }
    cPath* getPath() const override { return m_path; }
    /** Onto the path at its sample nearest to the position, keeping the offset from it; nothing for null. */
    void moveToPath(cPath* path) override;
    bool isMoving() const override { return m_moving && m_path != nullptr; }
    void setSpeed(float speed) override { m_speed = speed; }
    float getSpeed() const override { return m_speed; }
    /** A hedgehog never moves by itself. */
    float getBaseSpeed() const override { return 0.0f; }
    std::int32_t getCollisionType() const override { return kCollisionHedgehog; }
    std::int32_t getCrossroadId() const override { return m_crossroadId; }
    void setCrossroadId(std::int32_t id) override { m_crossroadId = id; }

    /** Where it stands in the constructions manager's grid, told of its every move. */
    cGridPlace& getGridPlace() { return m_gridPlace; }
    /** The share of a vehicle's maximum health its destruction costs, by the vehicle's enemy class. */
    float getDamageFor(std::uint32_t enemyClass) const;
    /** Hit points lost per second while pushed; the manager counts the hedgehogs being pushed. */
    void setPushSpeed(float speed);
    float getPushSpeed() const { return m_pushSpeed; }
    /** Whether its radius covers the manager's stop point, where a pushed hedgehog comes to rest. */
    bool touchesStopPoint() const;
    float getHealthPercent() const { return m_hitPoints / m_maxHitPoints * 100.0f; }
    float getHitPoints() const { return m_hitPoints; }
    float getMaxHitPoints() const { return m_maxHitPoints; }
    float getResistance() const { return m_resistance; }
    std::uint32_t getLivingDistance() const { return m_livingDistance; }
    float getLivingTime() const { return m_livingTime; }
    const Engine::cVector2& getOffset() const { return m_offset; }
    float getExplodeChance() const { return m_explodeChance; }
    float getExplodeDamage() const { return m_explodeDamage; }
    const cArray<float, 8>& getExplosionCoefficients() const { return m_explosionCoefficients; }
    const cEmitter* getContactEffect() const { return m_contactEffect.get(); }

    static constexpr const char* kContactEffect = "hedgehogVStecnics";
    static constexpr const char* kExplosionEffect = "hit_ground";

private:
    /** Where the vehicle touches it: its radius behind it on the path. */
    void placeContactEffect();

    float m_damage = 1.0f;
    float m_explodeDamage = 0.0f;
    Engine::cVector2 m_offset;
    float m_hitPoints = 500.0f;
    float m_maxHitPoints = 500.0f;
    float m_resistance = 1.0f;
    std::uint32_t m_livingDistance = 50;
    float m_livingTime = 7.0f;
    const cNode* m_engineerNode = nullptr;
    float m_speed = 0.0f;
    float m_selfRadius = 0.0f;
    float m_pushSpeed = 0.0f;
    bool m_moving = true;
    cPath* m_path;
    float m_distance = 0.0f;
    std::int32_t m_crossroadId = 0;
    float m_explodeChance = 0.0f;
    cArray<float, 8> m_explosionCoefficients;
    std::uint32_t m_engineerLevel = 0;
    std::unique_ptr<cEmitter> m_contactEffect;
    cGridPlace m_gridPlace;
};

/** A hedgehog wrapped in barbed wire: vehicles push it, troopers crossing it are slowed and hurt. */
class cBarbHedgehog : public cHedgehog, public cBaseBarbWire {
public:
    cBarbHedgehog(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer, cPath* path);

    std::uint32_t getType() const override { return kConstructionObstacle | kConstructionWire; }
    /** The wire's turned rectangle, not the hedgehog's circle. */
    bool intersects(float x, float y, float r) const override;
    float getRectangleRadius() const { return m_rectangleRadius; }

private:
    float m_rectangleRadius = 0.0f;
};
