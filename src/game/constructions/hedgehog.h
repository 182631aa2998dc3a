#pragma once

#include <cstdint>

#include "game/constructions/construction.h"
#include "game/units/collisionobject.h"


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
    /** Has a path and does not stand on one of its bridge stretches. */
    bool isOffBridge() const override;
    std::uint32_t getType() const override { return kConstructionObstacle; }
    /** A circle of its own radius. */
    bool intersects(float x, float y, float r) const override;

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

private:
    Engine::cVector2 m_offset;
    float m_hitPoints = 500.0f;
    float m_maxHitPoints = 500.0f;
    float m_resistance = 1.0f;
    std::uint32_t m_livingDistance = 50;
    float m_livingTime = 7.0f;
    float m_speed = 0.0f;
    float m_selfRadius = 0.0f;
    float m_pushSpeed = 0.0f;
    bool m_moving = true;
    cPath* m_path;
    float m_distance = 0.0f;
    std::int32_t m_crossroadId = 0;
    std::uint32_t m_engineerLevel = 0;
};
