#pragma once

#include <cstdint>

#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"

/**
 * A tank: an enemy that is also a collision object of the constructions
 * manager, which rules how it pushes hedgehogs along its path and waits at
 * crossroads. It drives exactly on its path, without deviation.
 */
class cTankBase : public iCollisionObject, public cEnemyBase {
public:
    /** Reads "pressure" (1.0 when absent, 0 or less, or not a number) and sets the path deviation to none. */
    cTankBase(const Engine::iXML& description, std::int32_t classIndex);
    ~cTankBase() override;

    // ---- iCollisionObject (and the enemy's operations of the same names).
    float getSelfRadius() const override { return m_selfRadius; }
    Engine::cVector2 getPosition() const override { return getPositionAt(0.0f); }
    float getDistance() const override { return m_distance; }
    cPath* getPath() const override { return m_path; }
    /** Onto the path's sample nearest to the current position; nothing for null. */
    void moveToPath(cPath* path) override;
    /** Not held by its weapons, and allowed to move. */
    bool isMoving() const override { return !m_stopped && m_moving; }
    void setSpeed(float speed) override { m_currentSpeed = speed; }
    float getSpeed() const override { return m_currentSpeed; }
    float getBaseSpeed() const override { return m_baseSpeed; }
    bool isOffBridge() const override { return cEnemyBase::isOffBridge(); }
    std::int32_t getCollisionType() const override { return kCollisionVehicle; }
    std::int32_t getCrossroadId() const override { return m_crossroadId; }
    void setCrossroadId(std::int32_t id) override { m_crossroadId = id; }
    /** How hard it pushes hedgehogs. */
    virtual float getPressure() const { return m_pressure; }

    // ---- cEnemyBase.
    /**
     * The enemy's step, its group pushed again when the freeze starts or ends;
     * then every crossroad decides whether it may move (its group is pushed
     * again when that changes), and it runs its collision step.
     */
    std::int32_t update(float dt) override;
    std::int32_t getKind() const override { return 1; }
    void applyPathDeviation() override;
    /** The enemy's step; at the end of the path it also leaves the constructions manager. */
    std::int32_t onReachBase(float dt) override;

    /** What the crossroads and its weapons said at its last update. */
    bool isMovingAllowed() const { return m_moving; }

private:
    bool m_moving = true;
    float m_pressure = 1.0f;
    std::int32_t m_crossroadId = 0;
};
