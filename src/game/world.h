#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/serializable.h"
#include "game/wave.h"
#include "gfx/types.h"
#include "vector2.h"

namespace Engine {
class cSound;
class iResource;
class iXML;
} // namespace Engine
class cGlow;
class cMissionManager;
class cPath;
class gfxAnimation2;
class gfxSprite;

/**
 * The level of the running mission, and the world tables that the menus read
 * before any mission exists. A world has an index (its place among the game
 * configuration's records) and a number (that record's "world_number");
 * profile keys and level files go by number.
 *
 * The game object owns one while its screen is loaded: a mission start
 * selects a world (selectWorld) and loads one of its missions (loadLevel).
 * Level positions are frame coordinates: the loader adds the level offset,
 * which centres a 1024 x 768 frame in a larger background.
 */
class cWorld : public iSerializable {
public:
    static constexpr const char* kWorldsFile = "game/worlds.xml";

    /** One mission's icon on the mission selection. */
    struct sMissionIconConfig {
        std::shared_ptr<gfxAnimation2> m_icon;
        /** Whether the mission button over the icon shows the mission's number. */
        bool m_needShowIndex = false;
    };

    // ---- World tables (static; the menus use them without a world).
    /** Fills the world tables from "game/worlds.xml" and the game configuration. */
    static void loadWorldList();
    /** The entry under "worlds" of the document whose "world_number" is that of
        the world index; null without a document, "worlds", a table entry or a match. */
    static Engine::iXML* findWorldNode(const Engine::iXML* document, const int& worldIndex);
    /** The first index of the world number; -1 when none. */
    static int getWorldIndex(const int& worldNumber);
    /** The number of the world index; past the end the last world's; -1 for a negative index or an empty table. */
    static int getWorldNumber(const int& worldIndex);
    /** "holiday_world" of the index (past the end: the last world's); 0 for an empty table. */
    static std::uint32_t isHolidayWorld(std::int32_t worldIndex);
    /** "weather_name" of the index; empty past the end. */
    static std::string getWeatherName(std::int32_t worldIndex);
    /** Reads "world_size" once (0 x 0 without it). */
    static void loadWorldSize();
    /** The icon configuration of a mission, kept alive until clearMissionIcons. */
    static std::shared_ptr<sMissionIconConfig>& loadMissionIcon(const int& worldIndex, const int& missionIndex);
    static void clearMissionIcons();

    cWorld();
    ~cWorld() override;

    // ---- World selection.
    /** Selects the world and opens its level file; false for an index that is not a playable world. */
    bool selectWorld(int worldIndex, bool force);
    /** Missions of the level file; 0 without one. */
    int getMissionCount() const;
    /** getMissionCount lowered to the world's configured mission count. */
    int getAvailableMissionCount() const;
    /** The number of the world after this one; -1 after the last, the first world's for an unknown one. */
    int getNextWorldNumber() const;
    /** Reads the current world's level file from disk again and selects the game state's world. */
    void reloadLevel();

    // ---- Level loading.
    /** Loads mission n of the selected world; false without a level file or such a mission. */
    bool loadLevel(int missionIndex);
    /** The offset that centres the frame in the background; (0, 0) without a background. */
    void getLevelOffset(Engine::cVector2& out) const;
    int getFrameWidth() const;
    int getFrameHeight() const;
    /** The background's size; the frame size without a background. */
    int getLevelWidth() const;
    int getLevelHeight() const;
    /** The first main path of that id; null (with a trace) when none. */
    cPath* findPath(int pathId) const;
    cPath* findPathSilent(int pathId) const;
    /** The level file's points of the main path of that id; empty when there is none. */
    void getPathPoints(int pathId, std::vector<Engine::cVector2>& out) const;
    /** The main path with a sample strictly nearer than maxDistance to (x, y), the nearest winning. */
    cPath* findNearestPath(float x, float y, unsigned& outIndex, float maxDistance) const;
    const std::vector<Engine::cVector2>& getExtraTowerPlaces() const { return m_extraTowerPlaces; }

    // ---- Finish rewards (in stars) by score range index 0..4.
    int getFinishReward(int scoreRange) const;
    int getReplayReward() const;
    int getDefeatReward() const;
    int getMaxFinishReward() const;
    /** Fills the three medal tiers from the first value on, written in reverse order. */
    void splitFinishReward(int out[3], int amount) const;
    /** Takes the amount from in[0] first, then in[1], then in[2] (floored at 0). */
    static void subtractFinishReward(int out[3], const int in[3], int amount);

    // ---- Build grid.
    /** The build-mask value at the point: 1 on an extra tower place, 0 outside the grid and the frame. */
    std::uint8_t canBuildAt(const Engine::cVector2& point) const;
    /** Moves the point onto the extra tower place that holds it, else onto the centre of its grid cell (no bounds test). */
    void snapToTowerPlace(Engine::cVector2& point) const;
    /** The centres of the cells of that value, row by row; for value 1 the extra places, moved by half a cell, follow. */
    void getCellCentres(std::uint8_t value, std::vector<Engine::cVector2>& out) const;

    // ---- Drawing and the mid-mission save.
    /** The background, then the path-point sprite on every sample of every main path. */
    void drawBackground();
    /**
     * The mission's objects and the bridges (first call only), then the grid
     * cells: while nothing is placed the first call shows the buildable
     * cells; while a tower is placed the first call shows the occupied cells
     * and the second the free ones and the free extra places.
     */
    void drawLayer(bool first);
    /** The defeat tint on the ground, the objects and the base, or opaque white. */
    void setTint(bool defeat);

    // ---- Play hooks.
    /** An enemy reached the base: a hit while lives are left, else the base explodes. */
    void onBaseHit();
    /** Makes the wave current, warns of aircraft in the next one and counts the auto-repair down. */
    void startWave(std::uint32_t index);
    /** One play step: the anti-tank lesson, then the waves; true when the current wave has sent everything. */
    bool update(float dt);
    /** Advances the highlight of the heavy-tower cells. */
    void updateGlow(float dt);
    /** The auto-repair supply was used: it covers this wave and the next (only this one in the last wave). */
    void resetSupplyCountdown();
    /** True once when the auto-repair supply has just run out. */
    bool takeSupplyExpired();
    bool isSupplyCounting() const { return m_supplyCountdown != 0; }
    std::uint32_t getCurrentWave() const;
    std::uint32_t getWaveCount() const;
    void collectWavePathGroups(tWavePathGroups& groups) const;
    bool isKindInCurrentWave(std::int32_t kind) const;
    bool isKindInNextWave(std::int32_t kind) const;
    /** The auto-repair countdown, then the mission manager's part. */
    void save(Engine::iFile* stream) const override;
    void load(Engine::iFile* stream) override { loadState(stream); }
    void loadState(Engine::iFile* stream);

    // ---- Read by the rest of the mission.
    int getWorldNumberSelected() const { return m_worldNumber; }
    int getWorldIndexSelected() const { return m_worldIndex; }
    const std::wstring& getTitle() const { return m_title; }
    cMissionManager* getMissionManager() const { return m_missionManager; }
    gfxSprite* getBackground() const { return m_background; }
    gfxAnimation2* getCell() const { return m_cell; }
    gfxSprite* getPathPoint() const { return m_pathPoint; }
    const std::vector<cPath*>& getPaths() const { return m_paths; }
    const std::list<std::shared_ptr<gfxSprite>>& getBridges() const { return m_bridges; }
    const std::vector<std::uint8_t>& getMask() const { return m_mask; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    int getCellSize() const { return m_cellSize; }
    float getCellScale() const { return m_cellScale; }
    const Engine::cVector2& getGridOrigin() const { return m_gridOrigin; }
    const Engine::cVector2& getBoxExplodingPos() const { return m_boxExplodingPos; }
    int getMaxLives() const { return m_maxLives; }
    std::uint32_t getGameOverColor() const { return m_gameOverColor; }
    const Engine::iXML* getLevelXml() const { return m_levelXml; }
    Engine::cSound* getSound() const { return m_sound; }
    std::int32_t getSupplyCountdown() const { return m_supplyCountdown; }
    const cGlow& getGlow() const { return *m_glow; }

    std::int32_t m_worldNumber = -1;
    std::int32_t m_worldIndex = -1;
    /** Type of the tower being placed (0 none); written by the towers manager. */
    std::int32_t m_placementType = 0;

    cWorld(const cWorld&) = delete;
    cWorld& operator=(const cWorld&) = delete;

private:
    void releaseLevelXml();
    /** The "path" of the selected world's entry; empty without one. */
    std::string levelFileName() const;
    void computeGrid(const Engine::cVector2& offset);
    void loadMask(const std::string& name);
    void loadPaths(const Engine::iXML& background, const Engine::cVector2& offset);
    void loadBridges(const Engine::iXML& background, const Engine::cVector2& offset);
    void loadCrossroads(const Engine::iXML& background, const Engine::cVector2& offset);
    void loadExtraTowerPlaces(const Engine::iXML& background, const Engine::cVector2& offset);
    void loadWaves(const Engine::iXML& mission);
    void deletePaths();
    /** The extra tower place within half a cell of the point on both axes, or null. */
    const Engine::cVector2* findExtraTowerPlace(const Engine::cVector2& point) const;
    /** The cell's centre offset from the grid origin. */
    Engine::cVector2 cellCentre(float column, float row) const;
    void drawCells(bool first);
    /** Shows a frame of the cell sprite at the sprite's reduced size. */
    void setCellFrame(std::int32_t frame);
    /** Moves the anti-tank lesson on by its time. */
    void updateAntitankTutorial();

    Engine::iXML* m_worldsXml = nullptr;
    Engine::iXML* m_levelXml = nullptr;
    std::string m_levelXmlName;
    std::uint32_t m_gameOverColor = 0xFFFFFFFFu;
    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    std::int32_t m_cellSize = 0;
    float m_cellScale = 0.0f;
    std::int32_t m_maxLives = 0;
    /** "money_finish": F0..F4. */
    std::array<std::int32_t, 5> m_moneyFinish{};
    gfxSprite* m_background = nullptr;
    cMissionManager* m_missionManager = nullptr;
    std::vector<Engine::cVector2> m_extraTowerPlaces;
    Engine::cVector2 m_boxExplodingPos;
    gfxSprite* m_pathPoint = nullptr;
    gfxAnimation2* m_cell = nullptr;
    /** The cell sprite's rectangle as read: its frames step by this size, and each is shown 2 pixels smaller. */
    gfxRect m_cellFrameRect;
    Engine::cVector2 m_gridOrigin;
    std::vector<std::uint8_t> m_mask;
    std::vector<cPath*> m_paths;
    /** Satellites belong to the level beside their main paths, which only refer to them. */
    std::vector<cPath*> m_satellites;
    std::wstring m_title;
    Engine::cSound* m_sound = nullptr;
    std::list<std::shared_ptr<gfxSprite>> m_bridges;
    std::int32_t m_supplyCountdown = 0;
    cGlow* m_glow = nullptr;
};

/** Number of playable worlds. */
extern std::int32_t g_worldCount;
/** World number of each world index. */
extern std::vector<std::int32_t> g_worldNumbers;
/** "holiday_world" of each world index; non-zero for a holiday world. */
extern std::vector<std::uint32_t> g_worldHoliday;
/** "weather_name" of each world index; empty for a world without one. */
extern std::vector<std::string> g_worldWeather;
/** Keeps every icon configuration handed out by loadMissionIcon alive. */
extern std::list<std::shared_ptr<cWorld::sMissionIconConfig>> g_missionIconConfigs;
/** The frame size of the levels, read once from "world_size"; 1024 x 768 until read. */
extern std::int32_t g_worldSize[2];
extern bool g_worldSizeLoaded;
