#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/herotowerproperties.h"

namespace Engine {
class cProfile;
class iXML;
} // namespace Engine

class cNotification;
class cTowersBarV1;
class cTutorialManager;

/**
 * The player's progress and the values of the running mission: difficulty
 * and its factor rows, the balances, the current world, mission and wave, the
 * play flags, the hero deck and collection, the world scores and the mission
 * score ranges. It owns the notice board and the tutorial manager and keeps
 * everything in the current player profile.
 *
 * Money, stars and coins change only through one rule: a result below 1
 * stores 0, and the operation reports whether the result was 0 or more.
 */
class cGameState {
public:
    /** Counts read from a profile are cut to this, and world numbers at or past it are refused. */
    static constexpr int32_t kMaxStoredCount = 1000;
    static constexpr int kScoreRangeCount = 5;
    static constexpr const char* kComplexityFile = "game/complexity.xml";
    static constexpr const char* kScoreRangesFile = "game/mission_score_ranges.xml";

    struct sScoreRange {
        int32_t value_min = 0;
        int32_t value_max = 0;
    };

    /** Reads the data files, creates the game configuration and the world
        list and registers the new-profile handler; becomes g_gameState when
        there is none yet. */
    cGameState();
    virtual ~cGameState();

    // Balances.
    bool setMoney(int value);
    bool setStars(int value);
    bool setCoins(int value);
    bool changeStars(const int& amount);
    bool changeCoins(const int& amount);
    int getMoney() const { return m_money; }
    int getStars() const { return m_stars; }
    int getCoins() const { return m_coins; }
    /** changeStars on g_gameState, then saves the game; false without a game state. */
    static bool addStars(int amount);
    /** Type 1 stars, 2 coins; any other type changes nothing and answers false. */
    static bool addCurrency(const int& type, const int& amount);

    void setPaused(bool paused);

    /** 0 for a world number not stored yet (the list grows to it) and for one
        at or past kMaxStoredCount (refused). */
    int getWorldScore(unsigned worldNumber);
    void setWorldScore(unsigned worldNumber, int score);
    const std::vector<int32_t>& getWorldScores() const { return m_worldScores; }

    /** The first of the five ranges whose value_max is at least the score, else 4. */
    int getScoreRangeIndex(int score) const;
    /** Widths of ranges 1 and 2, and of range 3 plus one. */
    void getScoreRangeSizes(int out[3]) const;
    const std::vector<sScoreRange>& getScoreRanges() const { return m_scoreRanges; }

    /** The difficulty factor row of the difficulty index: health, hit power,
        attack speed, movement speed. */
    const float* getDifficultyFactors() const { return m_complexity == 1 ? m_hardFactors : m_easyFactors; }

    // Hero deck (slot ids from 1) and collection.
    cHeroTowerProperties* getHeroTower(int slotId);
    cHeroTowerProperties replaceHeroTower(int slotId, const cHeroTowerProperties& record);
    int countAssignedHeroTowers() const;
    const std::map<int32_t, cHeroTowerProperties>& getHeroDeck() const { return m_heroDeck; }
    cHeroTowerProperties* getCollectionHeroTower(unsigned index);
    void insertCollectionHeroTower(unsigned index, const cHeroTowerProperties& record);
    void removeCollectionHeroTower(const unsigned& index);
    size_t getCollectionSize() const { return m_heroCollection.size(); }

    /** Lowers value to the profile's "world_%d_missions_count" of the world when one is stored. */
    void limitByWorldMissionsCount(int worldNumber, int& value) const;
    bool isWorldComingSoon(unsigned worldIndex) const;
    /** Number of world records of the game configuration; 0 without one. */
    static int getWorldsCount();
    /** The towers bar of the running mission; null while no mission is loaded. */
    static cTowersBarV1* getTowersBar();
    /** Reads the four factor attributes into row[0..3]; an absent one keeps its value. */
    static void readComplexityFactors(const Engine::iXML& node, float row[4]);

    cNotification* getNotifications() const { return m_notifications.get(); }
    cTutorialManager* getTutorialManager() const { return m_tutorial.get(); }

    // Persistence in the current player profile.
    /** The profile object of the current user, created when needed; null without a current user. */
    Engine::cProfile* openProfile();
    void load();
    void saveGame();
    /**
     * Writes the player's values when a lesson was finished since they were
     * last written (or their write was refused): called before a mid-mission
     * save, so that no save on disk is newer than the lessons done before it.
     */
    void saveLessonsDone();
    void createNewProfile();
    /** Starts the current profile's progress anew (a profile of the name
        "user" when none is open); false when the disk refused the list. */
    bool resetUserProfile(std::int32_t complexity = 0);
    static void incrementProfileInt(const std::string& key, int delta);
    static void setAdditionalSlotBought(const unsigned& index, const unsigned& count);
    /** Writes the hero slot records of the towers bar as the deck, slot ids from 1. */
    static void saveHeroSlotRecords(const std::vector<cHeroTowerProperties>& records);

    int32_t m_complexity = 0;
    float m_easyFactors[4] = {};
    float m_hardFactors[4] = {};

private:
    int32_t m_money = 0;
    int32_t m_stars = 0;
    int32_t m_coins = 0;

public:
    int32_t m_lives = 0;
    int32_t m_currentWorld = 0;
    int32_t m_currentMission = 0;
    int32_t m_currentWave = 0;
    int32_t m_speedUpFactor = 0;
    bool m_speedUp = false;
    bool m_paused = false;
    bool m_hudBlocked = false;
    /** 0 after a tower slot, minus the deck slot id after a hero slot. */
    int32_t m_lastPress = 0;
    /** While set, a wave start does not write the mid-mission save. */
    bool m_restoring = true;

private:
    std::map<int32_t, cHeroTowerProperties> m_heroDeck;
    std::vector<cHeroTowerProperties> m_heroCollection;

public:
    int32_t m_enemiesKilled = 0;
    int32_t m_moneySpent = 0;

private:
    void readScoreRanges();
    void writeWorldMissionCounts() const;
    void loadWorldScores();
    void loadHeroDeck();
    void loadHeroCollection();
    /** The tutorial's masks and the hints' shown flags of the current profile. */
    void loadProgressFlags();
    void saveHeroDeck() const;

    std::unique_ptr<cNotification> m_notifications;
    std::unique_ptr<cTutorialManager> m_tutorial;
    /** The lessons done as the player's values file holds them: those read, or those of the last write that worked. */
    std::uint32_t m_lessonsWritten = 0;
    std::vector<int32_t> m_worldScores;
    std::vector<sScoreRange> m_scoreRanges;

public:
    cGameState(const cGameState&) = delete;
    cGameState& operator=(const cGameState&) = delete;
};

/** The game state; null until the start-up creates it. */
extern cGameState* g_gameState;

/** The new-profile handler: the defaults of a new profile, on g_gameState. */
void onNewProfile();

/** The game state's notice board, null without a game state. */
cNotification* getNotifications();
/** The game state's tutorial manager, null without a game state. */
cTutorialManager* getTutorialManager();

/** Result callback of the notification pop-ups' dialogs (kind 2: mail and support). */
void handleDialogResult(int kind, int value);
