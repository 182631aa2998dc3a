#pragma once

#include "game/weapons/gun.h"

/**
 * The control tower's gun: it never fires. Its head sweeps a small sector
 * and then a big one, over and over, each sweep in a freshly drawn
 * direction; when it is given an aircraft that none of the tower's
 * interceptors chases yet, it sends a free interceptor after it.
 */
class cControlTowerGun : public cGun {
public:
    cControlTowerGun(cTowerBase* tower, const Engine::iXML& node);
    ~cControlTowerGun() override;

    /** Only while the mission has an interceptors manager; otherwise the target is not even kept. */
    void setTarget(cEnemyBase* target) override;
    /** The enemy manager's pick among aircraft. */
    cEnemyBase* findTarget(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                           const cNode* node, const std::vector<cEnemyBase*>& taken) override;
    /** One step of the sweep at "rotation_speed" degrees per second, paused or not. */
    float update(float dt) override;

    bool isBigSectorPhase() const { return m_bigSectorPhase; }
    float getSweptAngle() const { return m_sweptAngle; }
    bool isSweepingUp() const { return m_sweepUp; }

private:
    cTowerBase* m_controlTower;
    float m_bigSector = 0.0f;
    float m_smallSector = 0.0f;
    bool m_bigSectorPhase = false;
    float m_sweptAngle = 0.0f;
    bool m_sweepUp = false;
};
