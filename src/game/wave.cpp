/*
 * Loads a wave's entries from XML and spawns them on the wave clock. load reads each entry once
 * and scales four of its factors by the difficulty in force then. update walks every entry each
 * step, and spawn sends at most one due enemy per entry, holding a tank or motorcycle back while
 * something covers its path start. When an entry's last enemy is spent, the wave markers are told
 * so its icon can go. spawn uses up the counts and start times that load wrote, and only
 * resetWaveSchedule restores them and fills the kind flags, so hasKind reports nothing before the
 * first reset.
 */
#include "game/wave.h"

#include <algorithm>
#include <string>

#include "app/gamestate.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/wavemarkers.h"
#include "game/wavetrails.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Kind numbers of the two vehicles, the only kinds isSpawnBlocked can hold back.
constexpr std::int32_t kTank = 1;
constexpr std::int32_t kMotorcycle = 3;

// The first sample of the entry's path, (0, 0) when the level has no such path.
Engine::cVector2 spawnPoint(const cEnemyManager& enemies, std::int32_t pathId)
{
    // The origin is the fallback when no path has the id; the first path with a matching id wins.
    Engine::cVector2 point(0.0f, 0.0f);
    for (const cPath* path : enemies.getPaths()) {
        if (path != nullptr && path->getId() == pathId) {
            path->getPoint(0, point);
            break;
        }
    }
    return point;
}

// A vehicle would drive into whatever stands on the path start already.
bool isSpawnBlocked(std::int32_t kind, const Engine::cVector2& at)
{
    // Troopers, aircraft and any unknown kind spawn whatever stands at the start.
    if (kind != kTank && kind != kMotorcycle)
        return false;
    const cConstructionsManager* constructions = getConstructionsManager();
    // Without a constructions manager nothing blocks; otherwise any object found within
    // kSpawnClearance of the start does.
    return constructions != nullptr && !constructions->findObjectsNear(at.x, at.y, cWave::kSpawnClearance, nullptr, true).empty();
}

} // namespace

cWave::cWave() = default;

cWave::~cWave() = default;

void cWave::load(const Engine::iXML& wave)
{
    Engine::iXML* enemies = nullptr;
    // A wave without "enemies" keeps no entries, so update reports it finished at once.
    if (!wave.getChild("enemies", enemies) || enemies == nullptr)
        return;
    const auto& ids = cEnemyManager::getUnitIds();
    Engine::iXML* node = nullptr;
    // The loop ends at the first index getChildAt refuses; a null child is skipped without ending
    // it.
    for (size_t i = 0; enemies->getChildAt(i, node); ++i) {
        if (node == nullptr)
            continue;
        std::string name;
        gfxReadString(*node, L"enemy_id", name);
        const auto unit = ids.find(name);
        if (unit != ids.end())
            readEntry(*node, unit->second);
    }
}

void cWave::readEntry(const Engine::iXML& node, std::int32_t unitId)
{
    cWaveEntry entry;
    entry.m_unitId = unitId;
    gfxReadInt(node, L"order", entry.m_order);
    const std::wstring& color = gfxAttribute(node, L"color");
    if (!color.empty())
        entry.m_color = gfxParseColor(color, 1.0f);
    gfxReadInt(node, L"path_id", entry.m_pathId);
    gfxReadInt(node, L"boss", entry.m_bossNotification);
    // Any nonzero "boss" makes the unit a boss, while m_bossNotification keeps the raw value so
    // spawn can tell 1, which plays the notification sound, from other values.
    entry.m_modifiers.m_boss = entry.m_bossNotification != 0;
    gfxReadFloat(node, L"start_time", entry.m_nextSpawnTime);
    // Kept so resetWaveSchedule can undo the advances spawn makes to m_nextSpawnTime.
    entry.m_loadedStartTime = entry.m_nextSpawnTime;
    gfxReadInt(node, L"count", entry.m_remainingCount);
    // Only a count of exactly 0 ends an entry: a negative one would spawn for ever.
    entry.m_remainingCount = std::max(entry.m_remainingCount, 0);
    // The clamped count is stored, so a reset never restores a negative one.
    entry.m_loadedCount = entry.m_remainingCount;
    gfxReadFloat(node, L"delta_time", entry.m_deltaTime);
    cEnemyModifiers& factors = entry.m_modifiers;
    gfxReadFloat(node, L"factor_money", factors.m_money);
    gfxReadFloat(node, L"factor_speed_move", factors.m_speedMove);
    gfxReadFloat(node, L"factor_speed_attack", factors.m_speedAttack);
    gfxReadFloat(node, L"factor_hit_power", factors.m_hitPower);
    gfxReadFloat(node, L"factor_health", factors.m_health);
    gfxReadFloat(node, L"factor_perk", factors.m_perk);
    // The difficulty of the loading time stays with the level.
    if (g_gameState != nullptr) {
        // The row's first four values scale health, hit power, attack speed and move speed in that
        // order; a health factor of 1.5 with row[0] at 2.0 becomes 3.0.
        const float* row = g_gameState->getDifficultyFactors();
        factors.m_health *= row[0];
        factors.m_hitPower *= row[1];
        factors.m_speedAttack *= row[2];
        factors.m_speedMove *= row[3];
    }
    m_entries.push_back(entry);
}

void cWave::resetWaveSchedule()
{
    // Cleared first so that only kinds of the entries held now are flagged.
    m_kindFlags.fill(false);
    for (cWaveEntry& entry : m_entries) {
        entry.m_remainingCount = entry.m_loadedCount;
        entry.m_nextSpawnTime = entry.m_loadedStartTime;
        const std::int32_t kind = cEnemyManager::getUnitKind(entry.m_unitId);
        // A kind outside 0 to 3 sets no flag.
        if (kind >= 0 && kind < kUnitKinds)
            m_kindFlags[static_cast<size_t>(kind)] = true;
    }
}

bool cWave::hasKind(std::int32_t kind) const
{
    return kind >= 0 && kind < kUnitKinds && m_kindFlags[static_cast<size_t>(kind)];
}

bool cWave::update(float t)
{
    cEnemyManager* enemies = getEnemyManager();
    if (g_game == nullptr || enemies == nullptr)
        return false;
    bool done = true;
    for (cWaveEntry& entry : m_entries) {
        if (entry.m_remainingCount == 0)
            continue;
        // An entry with enemies left keeps the wave open whether or not it is due, so the step
        // that spends the last enemy still returns false and true comes on the next step.
        done = false;
        if (t < entry.m_nextSpawnTime)
            continue;
        // One enemy per call: with delta 0.5, next time 1.0 and t jumping to 2.2, this call spawns
        // and sets 1.5, and the backlog drains over the following calls.
        spawn(entry, *enemies);
    }
    return done;
}

// One spawn of a due entry. A backlog is paid one enemy per update, so an
// entry never floods its path start.
void cWave::spawn(cWaveEntry& entry, cEnemyManager& enemies)
{
    const Engine::cVector2 at = spawnPoint(enemies, entry.m_pathId);
    if (isSpawnBlocked(cEnemyManager::getUnitKind(entry.m_unitId), at)) {
        // A blocked vehicle spends none of the count; the same enemy is tried one delta later, or
        // on the next update when delta is 0.
        entry.m_nextSpawnTime += entry.m_deltaTime;
        return;
    }
    if (entry.m_bossNotification != 0) {
        if (entry.m_bossNotification == 1 && g_gameSoundManager != nullptr)
            g_gameSoundManager->play("wave_boss_notification", false);
        // Cleared on the first spawn past the block, whether or not the manager returns a unit, so
        // the notice comes once per entry.
        entry.m_bossNotification = 0;
    }
    // spawnEnemy can return null; then order and modifiers go nowhere, but the count below still
    // drops.
    if (cEnemyBase* enemy = enemies.spawnEnemy(entry.m_unitId, entry.m_color, entry.m_pathId, 0.0f)) {
        enemy->m_order = entry.m_order;
        enemy->applyModifiers(entry.m_modifiers);
    }
    // A refused spawn still uses up one of the entry's enemies.
    entry.m_remainingCount -= 1;
    entry.m_nextSpawnTime += entry.m_deltaTime;
    // Only the last spawn of an entry reports, with the loaded start time; while the schedule is
    // fresh from a reset, that equals the start time collectPathGroups hands the markers.
    if (entry.m_remainingCount == 0 && g_game->m_waveMarkers != nullptr)
        g_game->m_waveMarkers->onEntrySpawned(entry.m_pathId, entry, entry.m_loadedStartTime);
}

namespace {

// The game's wave trails, when it has them, run along the wave's paths in the
// order the enemy manager holds them.
void showTrails(const std::vector<std::int32_t>& pathIds)
{
    const cEnemyManager* enemies = getEnemyManager();
    // Nothing to do when the game has no trails.
    if (g_game == nullptr || !g_game->m_waveTrails || enemies == nullptr)
        return;
    std::vector<cPath*> paths;
    // The paths keep the manager's order, not the order of pathIds; an id no path has is dropped.
    for (cPath* path : enemies->getPaths())
        if (path != nullptr && std::find(pathIds.begin(), pathIds.end(), path->getId()) != pathIds.end())
            paths.push_back(path);
    g_game->m_waveTrails->setPaths(std::move(paths));
}

} // namespace

void cWave::collectPathGroups(tWavePathGroups& groups) const
{
    std::vector<std::int32_t> pathIds;
    // Distinct path ids in order of first appearance.
    for (const cWaveEntry& entry : m_entries)
        if (std::find(pathIds.begin(), pathIds.end(), entry.m_pathId) == pathIds.end())
            pathIds.push_back(entry.m_pathId);
    showTrails(pathIds);
    for (const std::int32_t pathId : pathIds) {
        std::vector<const cWaveEntry*> onPath;
        for (const cWaveEntry& entry : m_entries)
            if (entry.m_pathId == pathId)
                onPath.push_back(&entry);
        // Soonest first, and the higher health factor first at equal times; a stable sort keeps
        // file order for full ties. Entries at 5 s with health 1.0 and 2.0 and one at 3 s come out
        // as 3 s, then 2.0, then 1.0.
        std::stable_sort(onPath.begin(), onPath.end(), [](const cWaveEntry* a, const cWaveEntry* b) {
            if (a->m_nextSpawnTime != b->m_nextSpawnTime)
                return a->m_nextSpawnTime < b->m_nextSpawnTime;
            return a->m_modifiers.m_health > b->m_modifiers.m_health;
        });
        // operator[] creates a missing list; lists of paths this wave does not use stay as they
        // were in groups.
        std::vector<cWaveGroupItem>& items = groups[pathId];
        items.clear();
        for (const cWaveEntry* entry : onPath)
            items.push_back({entry->m_nextSpawnTime, entry->m_modifiers.m_health, cEnemyManager::getUnitKind(entry->m_unitId)});
    }
}
