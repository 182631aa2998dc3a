#pragma once

#include <cmath>

/**
 * @file
 * The run that animated numbers and bars share: a new target is reached in
 * `speed` seconds counted from the shown value (the running value rounded
 * up), at a constant rate, and the run stops exactly on the target.
 */

/**
 * The rate (units per second) of a run from ceil(current) to target in
 * `speed` seconds. A speed of 0 or less has no run: the caller shows the
 * target at once instead.
 */
inline float guiRunRate(float current, float target, float speed) { return (target - std::ceil(current)) / speed; }

/** Whether a run of that speed can be animated at all. */
inline bool guiRunAnimates(float speed) { return speed > 0.0f; }

/**
 * Advances a run by dt. Once current reaches or passes the target in the
 * run's direction, current becomes the target and the rate 0. Returns
 * whether a run was under way (the caller then shows the new value).
 */
inline bool guiRunStep(float& current, float& rate, float target, float dt)
{
    if (rate == 0.0f)
        return false;
    current += rate * dt;
    if ((rate > 0.0f && current >= target) || (rate < 0.0f && current <= target)) {
        rate = 0.0f;
        current = target;
    }
    return true;
}
