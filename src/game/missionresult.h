#pragma once

#include <cstdint>
#include <string>

/**
 * A finished mission as the game object fills it and the mission-over panel
 * plays it. Fields a path leaves alone stay 0.
 */
struct cMissionResult {
    std::int32_t lives = 0;
    /** A victory's score: the lives it was won with. */
    std::int32_t missionScore = 0;
    /** The world's score after a victory. */
    std::int32_t worldScore = 0;
    std::int32_t reserved = 0;
    /** Stars still to be won per medal tier before this run: bronze, silver, gold. */
    std::int32_t starsLeft[3] = {0, 0, 0};
    /** The same after this run's reward was taken from them. */
    std::int32_t starsLeftAfter[3] = {0, 0, 0};
    std::int32_t starsReward = 0;
    /** The mission's state before this run (1 open, 2 to 4 medals, 5 played). */
    std::int32_t previousState = 0;
    /** Score range of the lives left (victory only). */
    std::int32_t scoreRange = 0;
    /** Mission index + 1. */
    std::int32_t missionNumber = 0;
    std::string worldTitle;
};
