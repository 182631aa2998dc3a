#pragma once

#include <cstdint>

#include "game/units/enemybase.h"

/**
 * A foot soldier: an enemy with a random sideways deviation that walks its
 * main path. Barbed wire slows and hurts it, and it steps aside onto a
 * satellite path when the way is blocked; the timers of both checks run from
 * its spawn.
 */
class cTrooperBase : public cEnemyBase {
public:
    /** Draws the route and wire timers, after the enemy's deviation. */
    cTrooperBase(const Engine::iXML& description, std::int32_t classIndex);
    ~cTrooperBase() override;

    std::int32_t update(float dt) override;
    /** The enemy's, then the path becomes its main path. */
    void setPath(cPath* path, float distance) override;
    /** Its main path, even while it walks a satellite. */
    cPath* getPath() const override { return m_mainPath; }
    std::int32_t getKind() const override { return 0; }
    /** The enemy's step, slowed by the wire it stands in. */
    std::int32_t onReachBase(float dt) override;

    bool isTransferring() const { return m_transferring; }
    float getWireSlowFactor() const { return m_wireSlowFactor; }
    float getRouteTimer() const { return m_routeTimer; }
    float getWireTimer() const { return m_wireTimer; }

private:
    bool m_transferring = false;
    float m_wireSlowFactor = 1.0f;
    cPath* m_mainPath = nullptr;
    float m_routeTimer;
    float m_wireTimer;
    float m_wireDamagePerSecond = 0.0f;
    float m_wireSlowTimeLeft = 0.0f;
    float m_transferHeading = 0.0f;
};
