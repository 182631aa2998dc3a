#pragma once

class cTowersManager;
class cEnemyManager;
class cConstructionsManager;
class cBulletsManager;
class cInterceptorsManager;
class cTowersBarV1;
class cWaveMarkers;
class cWorld;

/**
 * The running mission. It exists for the whole program; g_game points to it
 * only while a mission is loaded, and every part of the mission reaches the
 * combat managers through it (see game/units/combatmanagers.h).
 */
class cGame {
public:
    /** While the freeze supply acts, the waves' clock and the enemies run at this share of the play. */
    static constexpr float kFreezeClockFactor = 0.3f;

    cGame() = default;
    ~cGame() = default;

    /**
     * Pauses or resumes the play (the game state's paused flag); a pause also
     * ends the speed-up.
     */
    void setPaused(bool paused);

    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // The mission's parts, null until the mission loading creates them; that
    // loading owns them and deletes each before it replaces it.
    cWorld* m_world = nullptr;
    cWaveMarkers* m_waveMarkers = nullptr;
    cTowersBarV1* m_towersBar = nullptr;
    float m_freezeClockFactor = kFreezeClockFactor;
    cTowersManager* m_towersManager = nullptr;
    cEnemyManager* m_enemyManager = nullptr;
    cConstructionsManager* m_constructionsManager = nullptr;
    cBulletsManager* m_bulletsManager = nullptr;
    cInterceptorsManager* m_interceptorsManager = nullptr;
};

/** The running mission; null outside a loaded mission. */
extern cGame* g_game;

/**
 * While the mission's fixed-step play runs: its step divided by 1/60, so
 * that effects stepped from inside it keep the play's pace; 1.0 otherwise.
 */
extern float g_playStepScale;
