#pragma once

#include <cstdint>

/**
 * The player's progress and the values of the running mission. For now it
 * holds what the particle effects read: the current world and the speed-up
 * and pause of the play.
 */
class cGameState {
public:
    cGameState() = default;
    virtual ~cGameState() = default;

    /** Index of the current world in the world list. */
    std::int32_t m_currentWorld = 0;
    /** How many times faster the play runs while the speed-up is on. */
    std::int32_t m_speedUpFactor = 0;
    bool m_speedUp = false;
    bool m_paused = false;

    cGameState(const cGameState&) = delete;
    cGameState& operator=(const cGameState&) = delete;
};

/** The one game state; null until the start-up builds it. */
extern cGameState* g_gameState;
