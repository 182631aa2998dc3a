#pragma once

#include <cstdint>

#include "game/constructions/construction.h"

class cNode;

/** The values troopers feel in barbed wire, at the engineer's level. */
class cBaseBarbWire {
public:
    /** "damage_sec" (1.0), "slow_coof" (1.0), "slow_time" (3.0), each at the level modulo 3. */
    cBaseBarbWire(const Engine::iXML& description, std::uint32_t level);

    /**
     * Whether a circle at (x, y) of radius r overlaps the construction's
     * sprite rectangle, turned by its angle and centred on its position;
     * radius is the rectangle's half diagonal, for a quick first test.
     */
    /** Half the diagonal of the construction's sprite, scaled, in whole pixels. */
    static float rectangleRadius(const cEngineeringConstruction& construction);
    static bool intersectsRectangle(const cEngineeringConstruction& construction, float radius, float x, float y,
                                    float r);

    float m_damagePerSecond = 1.0f;
    float m_slowFactor = 1.0f;
    float m_slowTime = 3.0f;
};

/**
 * Plain barbed wire: an area on the road that slows and hurts the troopers
 * walking over it. A vehicle leading its group crushes it, losing a share of
 * its health.
 */
class cBarbWire : public cEngineeringConstruction, public cBaseBarbWire {
public:
    /** The path (not null) tells whether the wire lies on a bridge. */
    cBarbWire(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer, cPath* path);

    /** Every 2 s the damage dealt to troopers goes to the engineer; then the flight. */
    void update(float dt) override;
    bool isOffBridge() const override { return m_offBridge; }
    std::uint32_t getType() const override { return kConstructionWire; }
    bool intersects(float x, float y, float r) const override;

    /** The share of a vehicle's maximum health that crushing the wire costs it, by the vehicle's enemy class. */
    float getDamageFor(std::uint32_t enemyClass) const;
    float getRadius() const { return m_radius; }
    float getReportTimer() const { return m_reportTimer; }

private:
    static constexpr float kReportPeriod = 2.0f;

    float m_reportTimer = 0.0f;
    bool m_offBridge = true;
    float m_radius = 0.0f;
    float m_damage = 10.0f;
    const cNode* m_engineerNode = nullptr;
    std::uint32_t m_engineerLevel = 0;
};
