#pragma once

#include <vector>

class iTarget;

/**
 * Keeps the interceptor aircraft of the control towers of the running
 * mission, steps and draws them. One per loaded game screen, a member of
 * the game object. No control tower launches any yet: the map stays empty.
 */
class cInterceptorsManager {
public:
    cInterceptorsManager();
    virtual ~cInterceptorsManager();

    void update(float dt);
    /** Deletes every interceptor. */
    void clear();
    void draw();
    /** The target part of every interceptor, in map order. */
    void collectTargets(std::vector<iTarget*>& out) const;

    cInterceptorsManager(const cInterceptorsManager&) = delete;
    cInterceptorsManager& operator=(const cInterceptorsManager&) = delete;
};
