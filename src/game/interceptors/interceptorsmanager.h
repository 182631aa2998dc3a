#pragma once

#include <vector>

class cEnemyBase;
class iTarget;
class cInterceptor;
class cTowerBase;

/**
 * Keeps the interceptor aircraft of the running mission, each filed under
 * the control tower it belongs to, and answers the control towers' guns,
 * which send interceptors against enemy aircraft.
 *
 * This form holds no interceptor yet: no tower has one to send.
 */
class cInterceptorsManager {
public:
    cInterceptorsManager() = default;
    virtual ~cInterceptorsManager() = default;

    /** A control tower placed on the level gets its interceptor (none is made yet). */
    void addInterceptor(cTowerBase* tower, bool blocked);
    /** The tower goes: its interceptors go with it. */
    void removeTower(const cTowerBase* tower);
    /** Steps the interceptors in flight. */
    void update(float dt);
    /** Forgets every interceptor (a mission ends or restarts). */
    void clear();
    void draw();
    /** Appends the live interceptors, which enemy guns may aim at. */
    void collectTargets(std::vector<iTarget*>& out) const;

    /** The first interceptor of the tower that chases the target; null when none does. */
    cInterceptor* findAttacker(const cTowerBase* tower, const cEnemyBase* target) const;
    /** Whether the tower has an interceptor without a target that may take off. */
    bool hasFreeInterceptor(const cTowerBase* tower) const;
    /** Sends a free interceptor of the tower after the aircraft, or with release calls its chasers back. */
    void attackTarget(cTowerBase* tower, cEnemyBase* target, const bool& release);

    cInterceptorsManager(const cInterceptorsManager&) = delete;
    cInterceptorsManager& operator=(const cInterceptorsManager&) = delete;
};
