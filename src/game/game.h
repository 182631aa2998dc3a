#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resourceloader.h"
#include "game/missionresult.h"
#include "game/serializable.h"
#include "vector2.h"

class cBulletsManager;
class cCollectHeroTowers;
class cConstructionsManager;
class cDialog;
class cDissolvingManager;
class cEditorHost;
class cEmitter;
class cEnemyManager;
class cExplodingManager;
class cFloatingText;
class cGlowCheckBox;
class cInGameMenu;
class cInterceptorsManager;
class cMissionOver;
class cNotification;
class cPackButton;
class cPanZoom;
class cStatistic;
class cTowersBarV1;
class cTowersManager;
class cWaveInfoEffect;
class cWaveMarkers;
class cWaveTrails;
class cWorld;
class gfxSprite;
class guiManager;
class iTarget;
namespace Engine {
class iXML;
}

/**
 * The screen of mode 3 and, while a mission is loaded, the running mission.
 * One object exists for the whole program (g_gameScreen); g_game points to it
 * only while a mission is loaded: from the end of its loading until its
 * unloading, or its deletion. Every part of the mission reaches the combat
 * managers through it (see game/units/combatmanagers.h).
 *
 * Its update runs the HUD (back, pause, speed-up), the play state and, while
 * playing, the battle in fixed slices of at most 1/60 s; its render draws the
 * battle in layers from the ground up, then the overlay and the HUD.
 *
 * The mission's parts are plain pointers so that tests can lend a game parts
 * of their own; the parts that loadPending builds are this object's own, and
 * unloadResources (or the destructor) deletes them.
 */
class cGame : public cResourceLoader, public iSerializable {
public:
    static constexpr const char* kFileName = "game/game.xml";

    /** Exit requests of update. */
    static constexpr std::int32_t kExitNone = 0;
    static constexpr std::int32_t kExitShop = 1;
    static constexpr std::int32_t kExitShopNextMission = 2;
    static constexpr std::int32_t kExitMissionSelection = 3;
    static constexpr std::int32_t kExitOptions = 4;
    static constexpr std::int32_t kExitMainMenu = 5;

    /** Play states of m_state. */
    static constexpr std::int32_t kPlaying = 0;
    static constexpr std::int32_t kInGameMenu = 1;
    static constexpr std::int32_t kWaveCleared = 2;
    static constexpr std::int32_t kWon = 4;
    static constexpr std::int32_t kLost = 5;
    static constexpr std::int32_t kMissionOver = 7;
    /** Results of endMission. */
    static constexpr std::int32_t kResultLost = 6;
    static constexpr std::int32_t kResultWon = 7;

    /** HUD widget ids: the ids the HUD's update reports for a click. */
    static constexpr std::int32_t kHudBack = 1;
    static constexpr std::int32_t kHudPauseTitle = 2;
    static constexpr std::int32_t kHudPause = 3;
    static constexpr std::int32_t kHudSpeedUp = 4;
    /** Supply buttons: automatic repair, security strike, god hand, freeze. */
    static constexpr std::int32_t kHudAutorepair = 6;
    static constexpr std::int32_t kHudSecurityStrike = 7;
    static constexpr std::int32_t kHudGodHand = 8;
    static constexpr std::int32_t kHudFreeze = 9;
    /** Supply items: the indexes of their counts' profile keys. */
    static constexpr std::int32_t kItemAutorepair = 28;
    static constexpr std::int32_t kItemResurrection = 29;
    static constexpr std::int32_t kItemSecurityStrike = 30;
    static constexpr std::int32_t kItemGodHand = 31;
    static constexpr std::int32_t kItemFreeze = 32;
    static constexpr std::int32_t kItemLevelUpToMax = 33;
    /** Tooltip hints of the glowing pause and speed-up buttons. */
    static constexpr std::int32_t kPauseHint = 2;
    static constexpr std::int32_t kSpeedUpHint = 9;

    /** Key codes polled in the playing state. */
    static constexpr std::uint32_t kKeySpace = 0x39;
    static constexpr std::uint32_t kKey1 = 0x02;
    static constexpr std::uint32_t kKeyPad1 = 0x4F;
    static constexpr std::uint32_t kKey2 = 0x03;
    static constexpr std::uint32_t kKeyPad2 = 0x50;

    /** While the freeze supply acts, the waves' clock and the enemies run at this share of the play. */
    static constexpr float kFreezeClockFactor = 0.3f;
    /** The longest slice of play: a frame's play time is cut into slices of at most this. */
    static constexpr float kPlayStep = 1.0f / 60.0f;

    /** Reads the precache section "game". */
    cGame();
    /** Deletes a mission still loaded; g_game no longer points to it. */
    ~cGame() override;

    void precache() override;
    /** The base, then the mission: the HUD, the parts, g_game and the mission start. */
    bool loadPending() override;
    /** The base, then the mission's parts go, g_game is cleared and the game state saved. */
    void unloadResources() override;
    /** One frame of the mission; the exit request to the application (0 none). */
    std::int32_t update(float dt);
    /** The battle in layers, the overlay, then the HUD and the panels. */
    void render();
    /**
     * Advances the battle by the frame's play time in slices of at most
     * kPlayStep. Each slice first runs the towers bar and the towers' input
     * (paused or not; once the lives are gone it destroys the towers on the
     * extra tower places instead and waits for the last effect to lose), then,
     * unless the game is paused, the combat managers and the world with its
     * waves; a wave whose last enemy and effect are gone is cleared.
     */
    void playStep(float step);

    /** Writes the towers bar's hero slots into the game state. */
    void storeHeroSlots();
    /**
     * Takes the mission's parts set from outside (a headless mission's world,
     * managers and towers bar, made with new) as its own, as it owns those it
     * makes when loading: unloading or destroying it deletes them in the
     * unloading order.
     */
    void adoptParts() { m_ownsParts = true; }
    /** The window lost the focus: the tower being placed is dropped, and the game pauses unless the HUD is blocked. */
    void pauseOnDeactivate();

    // ---- HUD.
    /** Checks the pause button and applies it; a pause also ends the speed-up. */
    void setPaused(bool paused);
    /** The pause button's state becomes the game's: the caption, the enemies' and the constructions' sounds follow. */
    bool applyPauseState();
    /** Lights the pause (speed-up) button and points the tooltip's hint at it. */
    void highlightPauseButton(bool on);
    void highlightSpeedupButton(bool on);
    /** The mission-over panel or the in-game menu is up, or a modal or the completion dialog exists. */
    bool isDialogShown() const;
    /** Kind 2: every live tower; kind 3: every interceptor; any other kind: none. */
    std::vector<iTarget*> getTargets(std::int32_t kind) const;

    /**
     * An amount of one currency in another, rounded up: kinds 0 money, 1
     * stars, 2 coins. Stars to money and coins to stars multiply by their
     * rate; the reverse divides and gives at least 1. -1 for any other pair.
     */
    static std::int32_t convertCurrency(const std::int32_t& from, const std::int32_t& to, const std::int32_t& amount);

    // ---- Missions and waves.
    /** Selects the world, its weather and new enemy and constructions managers, then loads the mission. */
    bool startMission(std::int32_t worldIndex, std::int32_t missionIndex);
    /** Loads a mission of the selected world, paused, and starts its first wave. */
    bool loadMission(std::int32_t missionIndex);
    /** Starts the wave: the counters and the big number show it. False past the last wave (only the state becomes 0). */
    bool startWave(std::int32_t index);
    /** Stops the battle and starts the end banners: result kResultLost or kResultWon. */
    void endMission(std::int32_t result);
    /** Ends the banners and shows the result; without the result panel the mission selection follows. */
    static void showResult(void* game);
    /** Back to the battle from the in-game menu or a confirmation. */
    static void onContinue(void* game);
    /** The in-game menu's left button: asks before the mission is left for the main menu. */
    static void showExitConfirmation(void* game);
    /** The hero slots written back, then the main menu. */
    static void quitToMainMenu(void* game);
    /**
     * The mid-mission save of the current profile: the profiles folder, the
     * profile's id and ".save", lower-cased; empty without a current profile.
     */
    static std::string getSavePath();
    /** Whether the file index holds the current profile's mid-mission save. */
    static bool hasSaveFile();
    /** Deletes the current profile's mid-mission save from the per-user
        folder; a save still to be written goes too. */
    static void removeSaveFile();
    /**
     * Writes the running mission's save: the head, this object's block, the
     * statistic and the hero slots, into a new file that replaces the old
     * one only once complete. Without a running mission it only traces.
     * False when the disk refused it: the old save stays, and the new one is
     * kept to be written again at the next save point (the next wave's start,
     * leaving the mission, the exit: writePendingSave).
     */
    bool writeSave();
    /** Writes the save that the disk refused again; true when none waits. */
    static bool writePendingSave();
    /**
     * Forgets the save still to be written: the game it holds is no longer
     * the one played (a mission loads, resumed or not, or a player is
     * opened), and written later it would replace that game's save.
     */
    static void dropPendingSave();
    /** The head of the save: world number and mission; false when the file cannot be opened or is shorter. */
    static bool readSaveHeader(std::int32_t& worldNumber, std::int32_t& mission);
    /** Whether the save's head can be read and names this world number and mission. */
    static bool saveMatches(const std::int32_t& worldNumber, const std::int32_t& mission);
    /** Told when a mid-mission save could not be restored and was removed. */
    static constexpr const char* kSaveRefusedFile = "common/save_refused.xml";
    /** What a look at the mid-mission save found. */
    enum class eSaveState {
        None,     ///< no save, or one that cannot be opened: nothing to resume
        Whole,    ///< a save that reads whole and holds what a resume needs
        Refused,  ///< a save that cannot be restored: the player is to be told
    };
    /**
     * Reads the save whole and checks it as far as it can be checked without
     * its mission loaded: a configured world, every count, tower and record;
     * the mission's load checks its waves and hero slots. The head's world
     * number and mission are given back for a whole save. Never throws.
     */
    static eSaveState inspectSave(std::int32_t& worldNumber, std::int32_t& mission);
    /**
     * Restores the loaded mission from the save. The file is read once and
     * checked whole first; false (traced, nothing applied) when it cannot be
     * restored, and also when the towers manager refuses a tower after the
     * wave was restarted: the caller then loads the mission afresh.
     */
    bool loadSaveBody();
    /** Play state, wave, the world's block, the towers and the supply timers. */
    void save(Engine::iFile* stream) const override;
    void load(Engine::iFile* stream) override { loadState(stream); }
    /** Reads back what save wrote and restarts the saved wave; the stream must have been checked. */
    void loadState(Engine::iFile* stream);

    // ---- Supplies (gamesupplies.cpp).
    /** The count of a supply item 28 to 33; 0 for any other item or without a game state. */
    static std::int32_t getItemCount(const std::int32_t& item);
    /** Takes the amount off an item 28 to 33 and reports the use. */
    static void consumeItem(const std::int32_t& item, const std::int32_t& amount);
    /** A destroyed tower came back: the sound, one resurrection used, the game state saved. */
    void useResurrection();
    /** The supply buttons' looks from the counts, then all four hidden. */
    void updateSupplyButtons();
    /** The handler of supply button 6 to 9; true when the shop must open at once (exit request 1). */
    bool onSupplyButton(std::int32_t id);
    /** The repair supply ran out at a wave start: its button is usable again, grayed without items. */
    void onAutorepairExpired();
    /** Grows the security-strike circle and destroys the enemies inside it. */
    void updateBaseStrike(float dt);

    /** Remaining and full time of a timed supply. */
    struct sSupplyTimer {
        float remaining = -1.0f;
        float duration = 1.0f;
    };
    /** The security strike's circle around the base. */
    struct sBaseStrike {
        float maxRadius = 0.0f;
        float growth = 0.0f;
        float radius = 0.0f;
        bool active = false;
        bool speedUpWasOn = false;
    };
    static constexpr std::size_t kGodHandTimer = 0;
    static constexpr std::size_t kFreezeTimer = 1;
    sSupplyTimer m_supplyTimers[2];
    sBaseStrike m_baseStrike;

    // ---- The end of a mission: rewards and the ways on (gamerewards.cpp, gamedialogs.cpp).
    using Callback = void (*)(void* context);
    /** The mission's stars, state and the balance into the profile; the game state is saved. */
    void grantMissionRewards();
    /** Opens the following mission, or the next world's first one after the last. */
    void unlockNextMission();
    /** The collection again: the battle is cleared again, the banners do not play again. */
    static void resumeCollection(void* game);
    /** The next mission, else the next world's first one, else the completion dialog. */
    void goToNextMission();
    /** The mission-over panel's next-mission button. */
    static void onNextMission(void* game);
    /** Leaves the mission for the mission selection after the next missions were offered, the hero slots stored first. */
    void onOpenNextMissions() { leaveToMissionSelection(); }
    /** The same mission again from its first wave; the save goes first when asked. */
    static void restartMission(void* game, bool deleteSave);
    static void onRestartConfirmed(void* game);
    static void showRestartConfirmation(void* game);
    static void showMissionConfirmation(void* game);
    static void onLeaveToMissionSelection(void* game);
    /** The mission-over panel's selector, after a defeat: the rewards were already granted. */
    static void onMissionSelector(void* game);
    static void onShop(void* game);
    static void onOptions(void* game);
    /** Asks before the selected tower is sold. */
    void showSellConfirmation();
    static void onSellConfirmed(void* game);
    /**
     * The dialog for lacking a currency (0 money, 1 stars, 2 coins) at the
     * price; without a left callback, buying money upgrades the selected
     * tower once it is affordable.
     */
    void showNotEnoughDialog(const std::int32_t& kind, const std::int32_t& price, Callback left, Callback right);

    std::int32_t m_starsReward = 0;
    std::int32_t m_previousMissionStars = 0;
    std::int32_t m_resultMissionState = 0;

    /** The request update hands to the application until it acts; 0 none. */
    std::int32_t m_exitRequest = kExitNone;
    /** Play state (see the k constants). */
    std::int32_t m_state = kPlaying;

    // The mission's parts (see the class comment).
    cPanZoom* m_panZoom = nullptr;
    cWorld* m_world = nullptr;
    cWaveMarkers* m_waveMarkers = nullptr;
    /**
     * The wave trails, this object's own. Nothing in the game makes them, so
     * the slot stays empty; trails put there are handed the level's offset at
     * every mission load and each wave's paths at its start, are stepped
     * while playing and drawn after the wave markers.
     */
    std::unique_ptr<cWaveTrails> m_waveTrails;
    cTowersBarV1* m_towersBar = nullptr;
    float m_freezeClockFactor = kFreezeClockFactor;
    cDissolvingManager* m_dissolvingManager = nullptr;
    cTowersManager* m_towersManager = nullptr;
    cEnemyManager* m_enemyManager = nullptr;
    cConstructionsManager* m_constructionsManager = nullptr;
    cBulletsManager* m_bulletsManager = nullptr;
    cInterceptorsManager* m_interceptorsManager = nullptr;
    cFloatingText* m_floatingText = nullptr;

    cWaveInfoEffect* getWaveInfoEffect() const { return m_waveInfoEffect.get(); }
    cStatistic* getStatistic() const { return m_statistic.get(); }
    /** The level editor's host; none unless the developer setting asks for it. */
    cEditorHost* getEditorHost() const { return m_editorHost.get(); }
    cInGameMenu* getInGameMenu() const { return m_inGameMenu.get(); }
    cCollectHeroTowers* getCollectHeroTowers() const { return m_collectHeroTowers.get(); }
    cMissionOver* getMissionOver() const { return m_missionOver.get(); }
    cDialog* getCompletionDialog() const { return m_completionDialog.get(); }
    guiManager* getHud() const { return m_hud.get(); }
    cDialog* getModalDialog() const { return m_modalDialog.get(); }
    cEmitter* getWeatherEffect() const { return m_weatherEffect.get(); }
    gfxSprite* getOverlay() const { return m_overlay.get(); }
    const Engine::cVector2& getOverlayScale() const { return m_overlayScale; }
    float getLargestZoom() const { return m_largestZoom; }
    float getInitialZoom() const { return m_initialZoom; }

private:
    void readLayout();
    void readRates(const Engine::iXML& document);
    void readZoom(const Engine::iXML& document);
    void buildHud(const Engine::iXML& document);
    void createParts();
    /** Deletes the parts in the unloading order; each pointer is null afterwards. */
    void deleteParts();

    // Per-frame steps (gameupdate.cpp).
    /** The modal and the completion dialog: true when one is up and the frame ends with `result`. */
    bool updateModalDialogs(float dt, std::int32_t& result);
    /** The HUD's click; true when it asks for an exit request at once (`result`). */
    bool updateHud(float dt, std::int32_t& result);
    void onHudClicked(std::int32_t id);
    void updateKeys();
    /** The play state; true when the frame ends with `result`. */
    bool updateState(float dt, float playStep, std::int32_t& result);
    void updateWon(float dt);
    void onVictory(float dt);
    void onDefeat();
    /** The record of the ended mission, filled for a victory (score range r) or a defeat (r < 0). */
    cMissionResult makeResult(std::int32_t previousState, std::int32_t scoreRange) const;
    /** A victory's score (its lives left) into the record, the mission's best and the world's score. */
    void recordMissionScore(cMissionResult& result, std::int32_t world, std::int32_t mission);
    /** Completion and gold shares of the world's missions, for its two achievements. */
    void reportWorldAchievements() const;
    /** Opens the confirmation as the modal dialog; a layout that cannot be read runs the left callback at once. */
    void openConfirmation(const char* file, Callback left, Callback right);
    /** The hero slots written back, then the mission selection; the music stops. */
    void leaveToMissionSelection();

    // Layers of render (gameplay.cpp).
    void renderBattle();
    void renderOverlay();
    void renderScreenLayer();
    /** One slice of the towers bar and the towers' input. */
    void playTowers(float slice);
    /** One slice of the battle, unless paused; true when the wave is cleared. */
    bool playBattle(float slice);

    cGlowCheckBox* hudCheckBox(std::int32_t id) const;
    cPackButton* hudPackButton(std::int32_t id) const;
    /** Disables a timed supply's button and shows it active with the progress. */
    void showSupplyActive(std::int32_t id, float progress);
    /** Applies the restored supply timers and the repair countdown to the towers and the buttons. */
    void applyRestoredSupplies();
    /** Button 7 while not paused: the wave effect, the circle, one item used and the achievement's progress. */
    void startBaseStrike();
    /** Destroys every enemy inside the strike's circle. */
    void strikeEnemies();
    /** New wave markers for the loaded level in m_waveMarkers, after dropWaveMarkers. */
    void makeWaveMarkers();
    /** Clears m_waveMarkers; deletes them only when this object made them. */
    void dropWaveMarkers();
    void setSpeedUp(bool on);

    bool m_ownsParts = false;
    // The wave markers made by makeWaveMarkers: this object's to delete;
    // markers handed in through m_waveMarkers stay their owner's.
    cWaveMarkers* m_madeWaveMarkers = nullptr;
    std::unique_ptr<cWaveInfoEffect> m_waveInfoEffect;
    std::unique_ptr<cStatistic> m_statistic;
    std::unique_ptr<cMissionOver> m_missionOver;
    std::unique_ptr<cCollectHeroTowers> m_collectHeroTowers;
    std::unique_ptr<cInGameMenu> m_inGameMenu;
    std::unique_ptr<cDialog> m_modalDialog;
    std::unique_ptr<cEmitter> m_weatherEffect;
    std::unique_ptr<cDialog> m_completionDialog;
    std::unique_ptr<gfxSprite> m_overlay;
    Engine::cVector2 m_overlayScale;
    float m_largestZoom = 1.0f;
    float m_initialZoom = 1.0f;
    cExplodingManager* m_effects = nullptr;
    cNotification* m_notifications = nullptr;
    std::unique_ptr<guiManager> m_hud;
    std::unique_ptr<cEditorHost> m_editorHost;
    // The keys' last seen states: each acts on the frame its key goes down.
    bool m_spaceDown = false;
    bool m_oneDown = false;
    bool m_twoDown = false;
    /** A defeat ran within the current playStep. */
    bool m_defeatInStep = false;
    /** Set while a mission is loaded afresh after its save was refused: it is never restored twice. */
    bool m_saveRefused = false;

public:
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;
};

/** Coins to stars and stars to money: the rates of "game/game.xml". */
extern float g_coinsToStars;
extern float g_starsToMoney;
/** Set when the player must buy a supply in the shop; the game's next update opens it. */
extern bool g_openShopRequested;

/** The running mission; null outside a loaded mission. */
extern cGame* g_game;
/** The screen object of mode 3, created during the splash. */
extern cGame* g_gameScreen;

/**
 * While the mission's fixed-step play runs: its step divided by 1/60, so
 * that effects stepped from inside it keep the play's pace; 1.0 otherwise.
 */
extern float g_playStepScale;
