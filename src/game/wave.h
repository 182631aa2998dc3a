#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/enemymodifiers.h"

namespace Engine {
class iXML;
}
class cEnemyManager;

/** One line of a wave: a number of enemies of one unit type sent down one path. */
class cWaveEntry {
public:
    /** Internal id (0 to 7) of the unit "enemy_id" names; -1 while not filled. */
    std::int32_t m_unitId = -1;
    /** Packed ARGB tint of the spawned units. */
    std::uint32_t m_color = 0xFFFFFFFFu;
    /** Enemies still to spawn; the entry is finished exactly when it is 0. */
    std::int32_t m_remainingCount = 0;
    std::int32_t m_pathId = 0;
    /** The raw "boss" value until the entry's first spawn that is not blocked, then 0. */
    std::int32_t m_bossNotification = 0;
    /** Seconds on the wave clock. */
    float m_nextSpawnTime = 0.0f;
    float m_deltaTime = 0.0f;
    cEnemyModifiers m_modifiers;
    std::int32_t m_order = 0;
    std::int32_t m_loadedCount = 0;
    float m_loadedStartTime = 0.0f;
};

/** What the wave entry markers show of one entry. */
class cWaveGroupItem {
public:
    float m_startTime = 0.0f;
    float m_healthFactor = 0.0f;
    std::int32_t m_unitKind = 0;
};

/** Per path id, the entries of that path in the order the markers show them. */
using tWavePathGroups = std::map<std::int32_t, std::vector<cWaveGroupItem>>;

/**
 * One wave of a mission: its entries in file order and which unit kinds it
 * sends. The mission manager owns the waves, keeps the wave clock and lets
 * the current wave spawn what is due every play step.
 */
class cWave {
public:
    /** Unit kinds: 0 trooper, 1 tank, 2 aircraft, 3 motorcycle. */
    static constexpr std::int32_t kUnitKinds = 4;
    /** A vehicle is not sent onto a path start that something nearer than this (plus its radius) covers. */
    static constexpr float kSpawnClearance = 45.0f;

    cWave();
    virtual ~cWave();

    /**
     * Reads the entries of a wave element's "enemies": an entry whose
     * "enemy_id" names no unit is dropped; the difficulty in force scales
     * four of its factors once.
     */
    void load(const Engine::iXML& wave);
    /** Every entry back to its loaded count and start time, and the kind flags set again. */
    void resetWaveSchedule();
    /**
     * Spawns at most one enemy of every entry that is due at the wave clock
     * t; true when no entry has an enemy left to send. False, and nothing
     * changes, without a running mission or its enemy manager.
     */
    bool update(float t);
    /** Replaces the caller's list of every path this wave uses by that path's entries, soonest first. */
    void collectPathGroups(tWavePathGroups& groups) const;

    /** Whether an entry sends units of that kind; false for a kind outside 0 to 3. */
    bool hasKind(std::int32_t kind) const;
    const std::vector<cWaveEntry>& getEntries() const { return m_entries; }

    cWave(const cWave&) = delete;
    cWave& operator=(const cWave&) = delete;

private:
    void readEntry(const Engine::iXML& node, std::int32_t unitId);
    void spawn(cWaveEntry& entry, cEnemyManager& enemies);

    std::array<bool, kUnitKinds> m_kindFlags{};
    std::vector<cWaveEntry> m_entries;
};
