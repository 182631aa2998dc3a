#pragma once

#include <cstdint>

#include "vector2.h"

class cConstructionsManager;
class cPath;
class cPushGroup;

/** Collision types: what pushes and what is pushed along a path. */
constexpr int32_t kCollisionHedgehog = 0;
constexpr int32_t kCollisionVehicle = 1;

/**
 * Something that occupies a place on a path and can push or be pushed there:
 * ground vehicles and hedgehogs. The constructions manager and the pushing
 * and crossroad logic see them only through this interface.
 */
class iCollisionObject {
public:
    /** Deleting through the interface destroys the whole object. */
    virtual ~iCollisionObject() = default;
    virtual float getSelfRadius() const = 0;
    /** The current position, by value (see iTarget::getPosition). */
    virtual Engine::cVector2 getPosition() const = 0;
    /** Place on its path as a fractional sample index. */
    virtual float getDistance() const = 0;
    /** The path it is on; null when none. */
    virtual cPath* getPath() const = 0;
    /**
     * Moves onto another path at that path's sample nearest to the current
     * position. A hedgehog given null stays where it is.
     */
    virtual void moveToPath(cPath* path) = 0;
    /** Whether it may advance along its path now. */
    virtual bool isMoving() const = 0;
    virtual void setSpeed(float speed) = 0;
    virtual float getSpeed() const = 0;
    /** Its own speed, without pushing: 0 for a hedgehog. */
    virtual float getBaseSpeed() const = 0;
    /** Has a path and is not on one of its bridge stretches; false without a path. */
    virtual bool isOffBridge() const = 0;
    /** kCollisionVehicle or kCollisionHedgehog. */
    virtual int32_t getCollisionType() const = 0;
    /** The crossroad being passed: ids start at 1, 0 means none. */
    virtual int32_t getCrossroadId() const = 0;
    virtual void setCrossroadId(int32_t id) = 0;

private:
    friend class cConstructionsManager;

    /**
     * Its push group as the constructions manager that registered it last
     * named it, kept on the object because every collision step asks for it.
     * Stands only while `keeper` is that manager's current key. A copy is no
     * member of any group: it starts empty, and an assignment keeps its own.
     */
    struct sPushGroupSlot {
        cPushGroup* group = nullptr;
        std::uint64_t keeper = 0;

        sPushGroupSlot() = default;
        sPushGroupSlot(const sPushGroupSlot&) {}
        sPushGroupSlot& operator=(const sPushGroupSlot&) { return *this; }
    };
    mutable sPushGroupSlot m_pushGroupSlot;
};
