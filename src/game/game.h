#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resourceloader.h"

class cTowersManager;
class cEnemyManager;
class cConstructionsManager;
class cBulletsManager;
class cInterceptorsManager;
class cDissolvingManager;
class cFloatingText;
class cPanZoom;
class cTowersBarV1;
class cWaveMarkers;
class cWorld;
class gfxFont;
class iTarget;

/**
 * The screen of mode 3 and, while a mission is loaded, the running mission.
 * One object exists for the whole program (g_gameScreen); g_game points to it
 * only while a mission is loaded: from the end of its loading until its
 * unloading, or its deletion. Every part of the mission reaches the combat
 * managers through it (see game/units/combatmanagers.h).
 *
 * This form shows the caption of "game/game.xml"; a back request asks for
 * the mission selection.
 */
class cGame : public cResourceLoader {
public:
    static constexpr const char* kFileName = "game/game.xml";

    /** Exit requests of update. */
    static constexpr std::int32_t kExitNone = 0;
    static constexpr std::int32_t kExitShop = 1;
    static constexpr std::int32_t kExitShopNextMission = 2;
    static constexpr std::int32_t kExitMissionSelection = 3;
    static constexpr std::int32_t kExitOptions = 4;
    static constexpr std::int32_t kExitMainMenu = 5;

    /** Reads the precache section "game". */
    cGame();
    /** g_game no longer points to a deleted mission. */
    ~cGame() override;

    void precache() override;
    /** The base, then the mission; g_game is set once it is loaded. */
    bool loadPending() override;
    /** The base, then the mission goes and g_game is cleared. */
    void unloadResources() override;
    /** One frame of the mission; the exit request (0 none), which it then forgets. */
    std::int32_t update(float dt);
    void render();
    /** Writes the towers bar's hero slots into the game state. */
    void storeHeroSlots() {}
    /** The window lost the focus during a mission: the tower being placed is dropped. */
    void pauseOnDeactivate();

    /**
     * The mid-mission save of the current profile: the profiles folder, the
     * profile's id and ".save", lower-cased; empty without a current profile.
     */
    static std::string getSavePath();
    /** Whether the file index holds the current profile's mid-mission save. */
    static bool hasSaveFile();
    /** Deletes the current profile's mid-mission save from the per-user folder. */
    static void removeSaveFile();

    /** The request update hands to the application next; 0 none. */
    std::int32_t m_exitRequest = kExitNone;

    /** Play states of m_state. */
    static constexpr std::int32_t kPlaying = 0;
    static constexpr std::int32_t kWaveCleared = 2;

    /**
     * An amount of one currency in another, rounded up: kinds 0 money, 1
     * stars, 2 coins. Stars to money and coins to stars multiply by their
     * rate; the reverse divides and gives at least 1. -1 for any other pair.
     */
    static std::int32_t convertCurrency(const std::int32_t& from, const std::int32_t& to, const std::int32_t& amount);

    /** While the freeze supply acts, the waves' clock and the enemies run at this share of the play. */
    static constexpr float kFreezeClockFactor = 0.3f;
    /** The longest slice of play: a frame's play time is cut into slices of at most this. */
    static constexpr float kPlayStep = 1.0f / 60.0f;

    /**
     * Pauses or resumes the play (the game state's paused flag); a pause also
     * ends the speed-up.
     */
    void setPaused(bool paused);
    /**
     * Advances the battle by the frame's play time in slices of at most
     * kPlayStep. Each slice first runs the towers bar and the towers' input
     * (paused or not; once the lives are gone it destroys the towers on the
     * extra tower places instead), then, unless the game is paused, the
     * dissolve effects, the enemies, the bullets, the constructions and the
     * world with its waves.
     */
    void playStep(float step);
    /**
     * What enemy bullets of a target class can hit, as a new list: 2 every
     * live tower in the towers manager's order, 3 every interceptor (none
     * yet); any other class nothing.
     */
    std::vector<iTarget*> getTargets(std::int32_t kind) const;
    /**
     * Loads the mission of the selected world: the enemies and constructions
     * of the last one are cleared first, then the level is read. False when
     * there is no world or the level does not load.
     */
    bool loadMission(std::int32_t missionIndex);
    /** Stops the battle: the enemies and constructions are cleared (6 lost, 7 won). */
    void endMission(std::int32_t result);

    // The mission's parts, null until the mission loading creates them; that
    // loading owns them and deletes each before it replaces it.
    /** Play state: 0 playing, 2 wave cleared (see the k constants). */
    std::int32_t m_state = kPlaying;
    cPanZoom* m_panZoom = nullptr;
    cWorld* m_world = nullptr;
    cWaveMarkers* m_waveMarkers = nullptr;
    cTowersBarV1* m_towersBar = nullptr;
    float m_freezeClockFactor = kFreezeClockFactor;
    cDissolvingManager* m_dissolvingManager = nullptr;
    cTowersManager* m_towersManager = nullptr;
    cEnemyManager* m_enemyManager = nullptr;
    cConstructionsManager* m_constructionsManager = nullptr;
    cBulletsManager* m_bulletsManager = nullptr;
    cInterceptorsManager* m_interceptorsManager = nullptr;
    cFloatingText* m_floatingText = nullptr;

private:
    /** The towers bar's hand-over and the towers' input step of one slice. */
    void playTowers(float slice);

    std::unique_ptr<gfxFont> m_caption;

public:
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;
};

/** Coins to stars and stars to money: the rates of "game/game.xml". */
extern float g_coinsToStars;
extern float g_starsToMoney;

/** The running mission; null outside a loaded mission. */
extern cGame* g_game;
/** The screen object of mode 3, created during the splash. */
extern cGame* g_gameScreen;

/**
 * While the mission's fixed-step play runs: its step divided by 1/60, so
 * that effects stepped from inside it keep the play's pace; 1.0 otherwise.
 */
extern float g_playStepScale;
