#pragma once

#include <cstdint>

#include "vector2.h"

/** What a target is; bullets of enemy weapons and searches tell targets apart by it. */
constexpr int32_t kTargetGroundEnemy = 0; ///< troopers, tanks, motorcycles
constexpr int32_t kTargetAircraft = 1;
constexpr int32_t kTargetTower = 2;
constexpr int32_t kTargetInterceptor = 3;

/** Kinds of hit handed to iTarget::onHit. */
constexpr int32_t kHitOrdinary = 0; ///< bullets, area damage, the strike around the base
constexpr int32_t kHitBarbedWire = 1;
constexpr int32_t kHitFire = 2;

/**
 * Everything that can be aimed at and hit: enemies, towers and interceptors.
 * Aimers and bullets refer to targets and never own them.
 */
class iTarget {
public:
    /** Health × 100 / maximum health, rounded up: any health left shows at least 1. */
    virtual int32_t getHealthPercent() const = 0;
    /** Own radius in level units; searches and damage ranges add it to their reach. */
    virtual float getSelfRadius() const = 0;
    /**
     * The current position. By value: an enemy works its position out on
     * request, and callers often hold two targets' positions at once.
     */
    virtual Engine::cVector2 getPosition() const = 0;
    /**
     * Applies a hit of one of the kHit kinds. position is the point of impact
     * for area damage and (0, 0) for every other caller.
     */
    virtual void onHit(const float& damage, const Engine::cVector2& position, const int32_t& kind) = 0;
    /** One of the kTarget codes. */
    virtual int32_t getTargetType() const = 0;

protected:
    // Targets are owned and deleted by their managers as their own classes.
    ~iTarget() = default;
};
