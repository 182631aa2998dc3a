#pragma once

#include <cstdint>

#include "game/units/target.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cNode;

/**
 * The common base of every tower: where it stands and how much health it
 * has left. The towers manager owns the towers.
 */
class cTowerBase : public iTarget {
public:
    cTowerBase();
    /** A tower of a type at a node of its world's towers table; the least tower takes neither yet. */
    cTowerBase(const Engine::iXML* worldNode, std::int32_t type, cNode* node);
    virtual ~cTowerBase();

    /** The platform. */
    virtual void draw(float scale);
    /** One drawing layer; layer 5 is the whole tower at once. */
    virtual void drawLayer(std::int32_t layer, float scale);
    /** One step of play; true once the tower is destroyed. Weapons fire only with canFire. */
    virtual bool update(float dt, bool canFire);

    std::int32_t getHealthPercent() const override;
    float getSelfRadius() const override { return m_selfRadius; }
    Engine::cVector2 getPosition() const override { return m_position; }
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t getTargetType() const override { return kTargetTower; }

    virtual void setPosition(const Engine::cVector2& position) { m_position = position; }

    cTowerBase(const cTowerBase&) = delete;
    cTowerBase& operator=(const cTowerBase&) = delete;

private:
    Engine::cVector2 m_position;
    float m_selfRadius = 1.0f;
    float m_health = 1.0f;
    float m_maxHealth = 1.0f;
};
