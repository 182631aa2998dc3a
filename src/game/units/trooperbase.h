#pragma once

#include <cstdint>

#include "game/units/enemybase.h"

/**
 * A foot soldier: an enemy with a random sideways deviation that walks its
 * main path. Barbed wire under it slows and hurts it. Every 0.8 s it looks
 * along its road: when a vehicle or hedgehog blocks the way it walks
 * straight onto an alternative route (a satellite of its main path), and
 * from there back to its main path once the way is clear; the timers of
 * both checks run from its spawn.
 */
class cTrooperBase : public cEnemyBase {
public:
    static constexpr float kRoutePeriod = 0.8f;
    static constexpr float kWirePeriod = 0.1f;
    /** How far ahead (in samples) it looks for a blocked way, and where a detour lands. */
    static constexpr float kLookAhead = 80.0f;
    static constexpr float kLookBehind = 30.0f;

    /** Draws the route and wire timers, after the enemy's deviation. */
    cTrooperBase(const Engine::iXML& description, std::int32_t classIndex);
    ~cTrooperBase() override;

    /** The enemy's step, then its timers, the wire under it and its route. */
    std::int32_t update(float dt) override;
    /** The enemy's, then the path becomes its main path. */
    void setPath(cPath* path, float distance) override;
    /** Its main path, even while it walks a satellite. */
    cPath* getPath() const override { return m_mainPath; }
    std::int32_t getKind() const override { return 0; }
    /** Along its path slowed by the wire, or straight towards the point of a transfer. */
    std::int32_t onReachBase(float dt) override;
    /** The enemy's, then turned to the transfer's heading while it walks one. */
    void placeOnPath(float dt) override;

    bool isTransferring() const { return m_transferring; }
    /** The path it walks: its main path or a satellite. */
    cPath* getWalkedPath() const { return m_path; }
    float getWireSlowFactor() const { return m_wireSlowFactor; }
    float getWireDamagePerSecond() const { return m_wireDamagePerSecond; }
    float getWireSlowTimeLeft() const { return m_wireSlowTimeLeft; }
    float getRouteTimer() const { return m_routeTimer; }
    float getWireTimer() const { return m_wireTimer; }
    float getTransferHeading() const { return m_transferHeading; }

private:
    void checkWire();
    void checkRoute();
    void checkRouteOnMainPath();
    void checkRouteOnSatellite();
    /** Whether the first registered object near the point blocks it; with sameLevel only one on its own bridge level. */
    bool isBlockedAt(const Engine::cVector2& point, bool sameLevel) const;
    /** Walks straight onto the path at the distance (at most its last sample). */
    void startTransfer(cPath* path, float distance);
    /** Back to the main path at its place nearest to the trooper, ahead by skip samples. */
    void transferToMainPath(float skip);

    bool m_transferring = false;
    float m_wireSlowFactor = 1.0f;
    cPath* m_mainPath = nullptr;
    float m_routeTimer;
    float m_wireTimer;
    float m_wireDamagePerSecond = 0.0f;
    float m_wireSlowTimeLeft = 0.0f;
    float m_transferHeading = 0.0f;
};
