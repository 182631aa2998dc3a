#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/towers/constructionplace.h"
#include "game/units/unitgrid.h"
#include "vector2.h"

namespace Engine {
class cSound;
class iXML;
} // namespace Engine
class cEnemyBase;
class cHealthBar;
class cNode;
class cPanZoom;
class cPath;
class cTowerBase;
class iTarget;
class cWorld;

/**
 * Owns every enemy unit of the running mission. It creates units of the
 * current world's unit types on the level's paths when the waves or a troop
 * carrier ask, steps them once per play step and removes those that died or
 * reached the base, runs the god-hands supply and the engine sounds of the
 * units on the field, draws the units in three passes and answers the target
 * searches of guns, bullets and the supplies.
 *
 * The unit types come from a units table shared by all managers: the "units"
 * element of the current world's units file ("units_path" of its entry in
 * "game/worlds.xml"). Every search walks the units in creation order, so
 * among equal candidates the one spawned first wins.
 */
class cEnemyManager {
public:
    static constexpr std::int32_t kUnitClasses = 8;
    /** The kind that searches take for any kind. */
    static constexpr std::int32_t kAnyKind = 4;
    /** The unit type id that the sector search takes for any, or none excluded. */
    static constexpr std::int32_t kAnyUnit = 4;
    static constexpr std::size_t kEngineSounds = 7;

    /** For the mission of the world; reads the current world's units table and the fire kills of the profile. */
    cEnemyManager(cWorld* world, cPanZoom* camera);
    /** Writes the fire kills back into the profile, then clears. */
    virtual ~cEnemyManager();

    /** One play step: every unit's step, removals and base hits, the god hands, then the engine sounds. */
    void update(float dt);
    /** Stops the engine sounds, takes the vehicles out of the constructions and deletes every unit. */
    void clear();
    /** Stops every engine sound; the units still on the field start theirs again in the next update. */
    void stopSounds();

    /**
     * A unit of that internal id, tinted, on the level path of that id at a
     * fractional sample index, appended to the units; null when no unit can
     * be made of the id. A vehicle joins the constructions' colliders and a
     * tank starts the anti-tank tutorial.
     */
    cEnemyBase* spawnEnemy(std::int32_t unitId, std::uint32_t color, std::int32_t pathId, float distance);

    /** Units whose place is off every bridge. */
    void drawBelowBridges();
    /** Ground units on bridges, then every aircraft. */
    void drawAboveBridges();
    void drawHealthBars();

    /**
     * The unit that a tower's gun at the position should aim at: of the kind
     * (kAnyKind: any), active, hit by the tower node's coefficient at the
     * level, not taken, its edge within the two ranges; the one with the
     * fewest samples left to the base, the earliest spawned among equals.
     */
    cEnemyBase* findTargetOfKind(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                                 const cNode* node, const std::int32_t& kind, const std::int32_t& level,
                                 const std::vector<cEnemyBase*>& taken) const;
    cEnemyBase* findTarget(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                           const cNode* node, const std::int32_t& level, const std::vector<cEnemyBase*>& taken) const;
    /**
     * Of the active units of the kind (exclude: of any other kind; kAnyKind:
     * any) whose edge lies within radius of the point, the one with the fewest
     * samples left.
     */
    cEnemyBase* findEnemyNearestToBase(const Engine::cVector2& point, float radius, float unused, std::int32_t kind,
                                       bool exclude) const;
    /**
     * Appends the units of the wanted type id (kAnyUnit: any) other than the
     * excluded one (kAnyUnit: none) within radius of the origin (own radius
     * included) and at most maxAngle radians off the direction to the target.
     */
    void findEnemiesInSector(std::vector<cEnemyBase*>& out, float originX, float originY, float targetX,
                             float targetY, float radius, float maxAngle, std::int32_t excludedId,
                             std::int32_t wantedId) const;

    /**
     * The units that may stand within reach of the point, their own radius
     * added, in spawn order: every unit that does is among them, others may
     * be; `also`, when it is one of the units, is among them wherever it
     * stands. A copy, like getEnemies, for walks that hit the units.
     */
    void getEnemiesNear(const Engine::cVector2& point, float reach, const iTarget* also,
                        std::vector<cEnemyBase*>& out) const;
    /** A copy of the units, in spawn order: a unit removed meanwhile stays in the copy. */
    std::vector<cEnemyBase*> getEnemies() const;
    /** The same copy into a list the caller keeps, reusing its storage. */
    void getEnemies(std::vector<cEnemyBase*>& out) const;
    std::size_t getEnemyCount() const { return m_enemies.size(); }
    /** The next state of a listed aircraft (taken on its next update); nothing for any other unit. */
    void setAircraftState(cEnemyBase* enemy, std::int32_t state);
    /** The control tower whose interceptor engages a listed aircraft, or null; nothing for any other unit. */
    void setAttackingTower(cEnemyBase* enemy, cTowerBase* tower);
    /** The level's main paths; none without a world. */
    const std::vector<cPath*>& getPaths() const;

    /** Passes the debuff on to the unit when it is still on the field. */
    /**
     * The engineer's choice of a free place: just ahead of the leading live
     * enemy its construction fights (barbed: troopers; else vehicles), or with
     * none, the free place farthest from the base. Sets the point and the
     * path's heading there; the place's path, or null for none.
     */
    cPath* pickConstructionPlace(Engine::cVector2& point, float& angle, bool barbed,
                                 const tConstructionPlaces& places) const;

    void applySlow(cEnemyBase* enemy, float factor, float duration);
    void applyDefense(cEnemyBase* enemy, float factor, float duration);
    /** One more unit killed by fire; achievement 6 completes at 100. */
    void countFireKill();
    std::int32_t getFireKills() const { return m_fireKills; }

    /** While set, a press on the field destroys the nearest active unit within 30 units. */
    bool isGodHandsMode() const { return m_godHandsMode; }
    void setGodHandsMode(bool on) { m_godHandsMode = on; }
    /** While set, every unit moves at the game's freeze factor with its frozen look. */
    bool isFreezeMode() const { return m_freezeMode; }
    void setFreezeMode(bool on) { m_freezeMode = on; }
    /** The handle of an engine sound playing for the units on the field (order of kEngineSoundNames), or null. */
    Engine::cSound* getEngineSound(std::size_t index) const { return index < kEngineSounds ? m_engineSounds[index] : nullptr; }
    static const char* const kEngineSoundNames[kEngineSounds];

    // ---- Units table.
    /** Unit name -> internal id (0 to 7) of the current world's units, read when empty. */
    static const std::map<std::string, std::int32_t>& getUnitIds();
    /** 0 trooper, 1 tank, 2 aircraft, 3 motorcycle; -1 for an id outside 0 to 7. */
    static std::int32_t getUnitKind(std::int32_t unitId);
    /** Reads the units element of the current world when none is read yet, and the table from it. */
    static void loadUnitsTable();
    /** Forgets the table, the units file and the worlds' units paths, so that a new data set is read. */
    static void forgetUnitsTable();

    /**
     * The searches use the grid once this many units are on the field (32
     * unless set; SIZE_MAX: never). The choice never changes what they find:
     * tests play one battle both ways.
     */
    static void setSearchGridFrom(std::size_t units) { s_gridFrom = units; }

    cEnemyManager(const cEnemyManager&) = delete;
    cEnemyManager& operator=(const cEnemyManager&) = delete;

private:
    using tWantedSounds = std::array<bool, kEngineSounds>;

    /** Reads the units file of the current world; the earlier one stays when it has no "units". */
    static void readUnitsElement();
    static void readUnitsPaths();
    cEnemyBase* createUnit(std::int32_t unitId) const;
    /** Deletes the unit at the index; no bullet keeps aiming at it. */
    void removeAt(std::size_t index);
    void runGodHands(cEnemyBase* picked, bool clicked, const Engine::cVector2& click);
    void updateEngineSounds(const tWantedSounds& wanted);
    bool contains(const cEnemyBase* enemy) const;
    /**
     * The grid of the units when a search should use it: filed anew when a
     * unit moved or the list changed; while the units step, only once a
     * second search finds the field as the first left it (searches from
     * inside the units' own steps would file it for nothing). Null: walk
     * the list.
     */
    const cUnitGrid* searchGrid() const;
    /** The grid, when a search of that reach can ask it; null: walk the list. */
    const cUnitGrid* gridFor(float reach) const;
    /** The grid while no unit has moved since it was filed, for its copies; else null. */
    const cUnitGrid* currentGrid() const;
    /**
     * Positions of the units the grid files near the point (trimmed: only
     * those that may be within the reach), or false to walk the whole list.
     */
    bool collectNear(const Engine::cVector2& point, float reach, bool ascending, bool trim) const;
    /**
     * Calls consider with the list index of every unit collectNear finds and
     * the grid, or of every unit and null.
     */
    template <class Consider>
    void forEachNear(const Engine::cVector2& point, float reach, bool ascending, Consider&& consider) const;
    std::int32_t remainingDistanceOf(std::size_t index, const cUnitGrid* grid) const;

    cWorld* m_world;
    cPanZoom* m_camera;
    std::int32_t m_fireKills = 0;
    std::int32_t m_pickDistanceSquared = 900;
    bool m_godHandsMode = false;
    bool m_freezeMode = false;
    std::unique_ptr<cHealthBar> m_healthBar;
    /** In spawn order. A troop carrier may append while update walks the list, so it is walked by index. */
    std::vector<std::unique_ptr<cEnemyBase>> m_enemies;
    std::array<Engine::cSound*, kEngineSounds> m_engineSounds{};
    /** The units in m_enemies, for the checks that a unit handed in is still on the field. */
    std::unordered_set<const cEnemyBase*> m_onField;
    /** Counts spawns and removals, so the grid knows its list positions went stale. */
    std::uint64_t m_listChanges = 0;
    /** True while update steps the units, which move between one search and the next. */
    bool m_stepping = false;
    mutable cUnitGrid m_grid;
    mutable std::uint64_t m_gridMoves = ~std::uint64_t{0};
    mutable std::uint64_t m_gridListChanges = ~std::uint64_t{0};
    mutable std::uint64_t m_askedMoves = ~std::uint64_t{0};
    mutable std::uint64_t m_askedListChanges = ~std::uint64_t{0};
    /** What collectNear found; a search's own scratch, never held across a call out. */
    mutable std::vector<std::uint32_t> m_near;

    static std::vector<std::string> s_unitsPaths;
    static bool s_unitsPathsRead;
    /** The units file whose "units" element the table comes from; empty when none was read. */
    static std::string s_unitsFile;
    static Engine::iXML* s_unitsElement;
    static std::map<std::string, std::int32_t> s_unitIds;
    static std::array<std::int32_t, kUnitClasses> s_unitKinds;
    static inline std::size_t s_gridFrom = 32;
};
