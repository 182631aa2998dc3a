/*
 * Writes a test player's profile the way the game would build it. writePlayer opens a fresh
 * cGameState and the named profile, then sets difficulty, currency, heroes and tutorials.
 * writeProgress then records missions, tower upgrades, supplies and extra hero slots, after which
 * the game is saved and the profile closed. Tower upgrades go through cLevelWriter, which walks a
 * tower's upgrade tree along a path of '0' and '1' digits. Bad input throws std::runtime_error.
 * hero builds a hero record, and readProfileValue returns a stored value as text.
 */
#include "common/player_profile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "menus/profileswitch.h"
#include "menus/tutorialmanager.h"
#include "profile.h"

namespace playertest {

namespace {

using Engine::cProfile;

// The shop only ever raises a level's stored value.
void raise(const std::string& key, std::int32_t value)
{
    // An absent key reads as -1, so any value from 0 up is stored the first time.
    cProfile::setInt(key, std::max(cProfile::getInt(key, -1), value));
}

// Counts the node and all of its descendants through both children; for example, a node with two
// leaf children gives 3.
std::int32_t subtreeSize(const cNode& node)
{
    std::int32_t size = 1;
    for (unsigned i = 0; i < 2; ++i)
        if (const cNode* child = node.getChild(i))
            size += subtreeSize(*child);
    return size;
}

// Levels are numbered in the shop's order: the level, then its first
// branch's whole tree, then its second's.
class cLevelWriter {
public:
    cLevelWriter(const sUpgrade& upgrade) : m_upgrade(upgrade)
    {
        const cTowersHierarchy* table = getTowersHierarchy(upgrade.world);
        // A missing world table or tower leaves m_node null, and the constructor then throws.
        m_node = table != nullptr ? table->getTower(static_cast<unsigned>(upgrade.tower)) : nullptr;
        if (m_node == nullptr)
            throw std::runtime_error("no tower " + std::to_string(upgrade.tower) + " in world " + std::to_string(upgrade.world));
    }

    void write()
    {
        for (const char digit : m_upgrade.path) {
            // Every level on the path is bought complete, which opens its branches before the walk
            // moves into one of them.
            buy(m_node->getLastSubLevel() + 1);
            const unsigned branch = static_cast<unsigned>(digit - '0');
            // Only '0' and '1' are accepted; any other character, or a branch the node lacks,
            // throws.
            const cNode* child = digit == '0' || digit == '1' ? m_node->getChild(branch) : nullptr;
            if (child == nullptr)
                throw std::runtime_error("no branch '" + m_upgrade.path + "' of tower " + std::to_string(m_upgrade.tower));
            // Branch 0 is the next index; branch 1 skips branch 0's whole subtree. From index 0
            // with a branch-0 subtree of 3 levels, '0' leads to 1 and '1' leads to 4.
            m_index += 1 + (branch == 1 && m_node->getChild(0) != nullptr ? subtreeSize(*m_node->getChild(0)) : 0);
            m_node = child;
        }
        // The last level on the path gets the requested sub-levels, or is made complete for
        // kAllSubLevels.
        buy(m_upgrade.subLevels == kAllSubLevels ? m_node->getLastSubLevel() + 1 : m_upgrade.subLevels);
    }

private:
    void buy(std::int32_t value)
    {
        raise(key(m_index), value);
        // A value up to the last sub-level is partial, so only a value past it opens branches.
        if (value <= m_node->getLastSubLevel())
            return;
        // A complete level opens its branches.
        std::int32_t child = m_index + 1;
        for (unsigned i = 0; i < 2; ++i) {
            if (const cNode* branch = m_node->getChild(i)) {
                // Each existing branch is opened at sub-level 0, at the same depth-first index
                // that write computes.
                raise(key(child), 0);
                child += subtreeSize(*branch);
            }
        }
    }

    std::string key(std::int32_t level) const
    {
        return formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, m_upgrade.world, m_upgrade.tower, level);
    }

    const sUpgrade& m_upgrade;
    const cNode* m_node = nullptr;
    std::int32_t m_index = 0;
};

// Mission states of the profile.
constexpr std::int32_t kStateLocked = 0;
constexpr std::int32_t kStateOpen = 1;
constexpr std::int32_t kStateBronze = 2;

// As a victory leaves it: the mission after a won one is open, the first of
// the next world after a world's last, and that world is unlocked.
void openNextMission(std::int32_t world, std::int32_t mission)
{
    // The finish counter goes up even when no next mission exists to open.
    cGameState::incrementProfileInt(getProfileKey(kKeyFinishMissionsCount), 1);
    std::int32_t next = mission + 1;
    // A mission past the world's mission count leads to mission 0 of the next world; if that world
    // has no stored count, nothing more is opened.
    if (next >= cProfile::getInt(formatProfileKey1(kKeyWorldMissionsCount, world), 0)) {
        ++world;
        next = 0;
        if (!cProfile::hasInt(formatProfileKey1(kKeyWorldMissionsCount, world)))
            return;
        const std::string unlocked = getProfileKey(kKeyUnlockedWorlds);
        // Unlocked worlds only ever rise, to one past the world just reached.
        cProfile::setInt(unlocked, std::max(cProfile::getInt(unlocked, 0), world + 1));
    }
    const std::string key = formatProfileKey2(kKeyWorldMissionState, world, next);
    // Only a locked mission becomes open, so a mission that is already open or won keeps its
    // state.
    if (cProfile::getInt(key, kStateLocked) == kStateLocked)
        cProfile::setInt(key, kStateOpen);
}

bool isSupplyKey(const std::string& name)
{
    // Supplies are exactly the key range from kKeyAutorepairs through kKeyEliteChest.
    for (int key = kKeyAutorepairs; key <= kKeyEliteChest; ++key)
        if (name == getProfileKey(key))
            return true;
    return false;
}

void writeProgress(const sPlayer& player)
{
    if (player.played) {
        // What the first play leaves behind.
        cProfile::setInt(getProfileKey(kKeyNotFirstTimeGameStarted), 1);
        cProfile::setInt(formatProfileKey2(kKeyWorldMissionReplay, 0, 0), 1);
        cProfile::setBool("comics_shown", true);
    }
    cProfile::setInt(getProfileKey(kKeyUnlockedWorlds), player.unlockedWorlds);
    // World 0's first mission starts open; an entry for it in player.missions then overwrites
    // this.
    cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, 0, 0), 1);
    for (const sMission& mission : player.missions) {
        cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, mission.world, mission.mission), mission.state);
        cProfile::setInt(formatProfileKey2(kKeyWorldMissionStars, mission.world, mission.mission), mission.stars);
        // World stars add up over that world's missions.
        cGameState::incrementProfileInt(formatProfileKey1(kKeyWorldStars, mission.world), mission.stars);
        // Bronze or better counts as a victory and opens the following mission.
        if (mission.state >= kStateBronze)
            openNextMission(mission.world, mission.mission);
    }
    for (const sUpgrade& upgrade : player.upgrades)
        cLevelWriter(upgrade).write();
    for (const auto& [name, count] : player.supplies) {
        if (!isSupplyKey(name))
            throw std::runtime_error("'" + name + "' is no supply");
        cProfile::setInt(name, count);
    }
    // Each set flag marks slot i bought, given the total number of slots in the list.
    for (std::size_t i = 0; i < player.extraSlots.size(); ++i)
        if (player.extraSlots[i])
            cGameState::setAdditionalSlotBought(static_cast<unsigned>(i), static_cast<unsigned>(player.extraSlots.size()));
}

} // namespace

// Each path digit becomes that depth's branch, so the path length is the level count: "01" gives
// branch 0 at depth 0 and branch 1 at depth 1.
cHeroTowerProperties hero(std::int32_t type, const std::string& path, std::int32_t subLevel, float experience, std::uint32_t world)
{
    cHeroTowerProperties record(type, experience, static_cast<std::int32_t>(path.size()), subLevel);
    for (std::size_t depth = 0; depth < path.size(); ++depth)
        record.setLevel(static_cast<unsigned>(depth), static_cast<unsigned char>(path[depth] - '0'));
    record.m_world = world;
    return record;
}

void writePlayer(const sPlayer& player)
{
    // Needs a clean start, because the game state and profile it opens are closed again before it
    // returns.
    if (g_gameState != nullptr || cProfile::s_instance != nullptr)
        throw std::runtime_error("a player is written with no game state and no profile open");
    auto state = std::make_unique<cGameState>();
    // As the profile creation dialog makes a player.
    if (!replaceCurrentProfile(player.name))
        throw std::runtime_error("the profile '" + player.name + "' could not be opened");
    // The profile is reset and loaded before any value is set, so the values written afterwards
    // are the ones that stay.
    state->resetUserProfile();
    state->load();
    state->m_complexity = player.complexity;
    state->setStars(player.stars);
    state->setCoins(player.coins);
    state->m_currentWorld = player.lastWorld;
    state->m_currentMission = player.lastMission;
    for (const auto& [slot, record] : player.deck)
        state->replaceHeroTower(slot, record);
    for (const cHeroTowerProperties& record : player.collection)
        state->insertCollectionHeroTower(static_cast<unsigned>(state->getCollectionSize()), record);
    // The collection page counts the heroes put into it.
    cProfile::setInt(getProfileKey(kKeyHeroTowersInCollectionAdditional), static_cast<std::int32_t>(player.collection.size()));
    if (player.lessonsDone)
        for (std::uint32_t kind = 0; kind < cTutorialManager::kKinds; ++kind)
            state->getTutorialManager()->markCompleted(kind);
    try {
        writeProgress(player);
    } catch (...) {
        // On failure the profile is dropped without saving and the tower tables are cleared before
        // the error is passed on.
        cProfile::s_instance->setSaveSuppressed(true);
        delete cProfile::s_instance;
        g_towersHierarchies.clear();
        throw;
    }
    // Saves the game and then closes the profile, leaving no game state or profile open, so
    // writePlayer can run again.
    state->saveGame();
    delete cProfile::s_instance;
    g_towersHierarchies.clear();
    cProfile::clearValues();
}

std::string readProfileValue(const std::string& name)
{
    // Looks for an int, then a string, then a float, and the first match wins; a missing name
    // gives an empty string.
    if (cProfile::hasInt(name))
        return std::to_string(cProfile::getInt(name, 0));
    if (cProfile::hasString(name))
        return cProfile::getString(name, std::string());
    if (cProfile::hasFloat(name)) {
        char text[32];
        // %g prints a float such as 0.5 as "0.5" and 2.0 as "2".
        std::snprintf(text, sizeof text, "%g", static_cast<double>(cProfile::getFloat(name, 0.0f)));
        return text;
    }
    return {};
}

} // namespace playertest
