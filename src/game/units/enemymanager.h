#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class cEnemyBase;
class cPanZoom;
class cPath;
class cWorld;

/**
 * Owns every enemy unit of the running mission and creates units of the
 * current world's unit types on the level's paths when the waves ask. The
 * unit types come from a units table shared by all managers: the "units"
 * element of the current world's units file ("units_path" of its entry in
 * "game/worlds.xml"), read when first needed.
 */
class cEnemyManager {
public:
    static constexpr std::int32_t kUnitClasses = 8;

    /** For the mission of the world; reads the current world's units table. */
    cEnemyManager(cWorld* world, cPanZoom* camera);
    virtual ~cEnemyManager();

    /** Deletes every enemy. */
    void clear();
    /**
     * A unit of that internal id, tinted, on the level path of that id at a
     * fractional sample index, added to the enemies; null when no unit can be
     * made of the id. A tank starts the anti-tank tutorial.
     */
    cEnemyBase* spawnEnemy(std::int32_t unitId, std::uint32_t color, std::int32_t pathId, float distance);
    /** A copy of the live enemies, in spawn order. */
    std::list<cEnemyBase*> getEnemies() const { return m_enemies; }
    /** The level's main paths; none without a world. */
    const std::vector<cPath*>& getPaths() const;

    /** While set, the enemies move, and the waves' clock runs, at the game's freeze factor. */
    bool isFreezeMode() const { return m_freezeMode; }
    void setFreezeMode(bool on) { m_freezeMode = on; }
    bool isGodHandsMode() const { return m_godHandsMode; }
    void setGodHandsMode(bool on) { m_godHandsMode = on; }

    /** Unit name -> internal id (0 to 7) of the current world's units, read when empty. */
    static const std::map<std::string, std::int32_t>& getUnitIds();
    /** 0 trooper, 1 tank, 2 aircraft, 3 motorcycle; -1 for an id outside 0 to 7. */
    static std::int32_t getUnitKind(std::int32_t unitId);
    /** Reads the units element of the current world when none is read yet, and the table from it. */
    static void loadUnitsTable();
    /** Forgets the table, the units file and the worlds' units paths, so that a new data set is read. */
    static void forgetUnitsTable();

    cEnemyManager(const cEnemyManager&) = delete;
    cEnemyManager& operator=(const cEnemyManager&) = delete;

private:
    /** Reads the units file of the current world; the earlier one stays when it has no "units". */
    static void readUnitsElement();
    static void buildUnitsTable();

    cWorld* m_world;
    cPanZoom* m_camera;
    bool m_godHandsMode = false;
    bool m_freezeMode = false;
    std::list<cEnemyBase*> m_enemies;

    static std::vector<std::string> s_unitsPaths;
    static bool s_unitsPathsRead;
    /** The units file whose "units" element the table comes from; empty when none was read. */
    static std::string s_unitsFile;
    static std::map<std::string, std::int32_t> s_unitIds;
    static std::array<std::int32_t, kUnitClasses> s_unitKinds;
};
