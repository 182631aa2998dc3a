#pragma once

/**
 * The multipliers a wave entry hands every enemy it spawns, as one record:
 * the enemy scales its speed, health and reward with them and passes the
 * attack and hit-power factors on to its cannons. The perk factor is only
 * carried along.
 */
class cEnemyModifiers {
public:
    float m_speedMove = 1.0f;
    float m_speedAttack = 1.0f;
    float m_hitPower = 1.0f;
    float m_health = 1.0f;
    float m_perk = 1.0f;
    float m_money = 1.0f;
    bool m_boss = false;
};
