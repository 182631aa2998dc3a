/*
 * Loads every world's towers table from one data file into a map keyed by world number, and sets
 * each node's unlocked sub-levels from the profile. loadTowersHierarchies fetches the document and
 * builds a cTowersHierarchy per world element, each holding up to four tower trees. It then
 * applies the stored maximum sub-levels and releases the document. Lookups go through the map, and
 * the current-world lookup needs the game state.
 */
#include "app/towershierarchy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/world.h"
#include "mathutil.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

std::map<int, std::unique_ptr<cTowersHierarchy>> g_towersHierarchies;

namespace {

constexpr size_t kMaxTowers = 4;

// The unlocked sub-levels and the current world belong to the game state.
bool hasGameState() { return g_gameState != nullptr; }

int currentWorldNumber() { return cWorld::getWorldNumber(g_gameState->m_currentWorld); }

// Gives -1 when the profile has no entry for this world, tower and node index.
int storedMaxSubLevel(int world, size_t tower, int node)
{
    return Engine::cProfile::getInt(
        formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, world, static_cast<int>(tower), node), -1);
}

// Pre-order: the node, then branch 0's subtree, then branch 1's.
void setMaxSubLevels(cNode& node, int world, size_t tower, int& counter)
{
    // counter numbers nodes in pre-order; for example, a root with two leaf branches numbers them
    // 0, 1 and 2.
    int value = storedMaxSubLevel(world, tower, counter);
    // Every tower can be built at its first sub-level; other nodes need a purchase.
    if (counter == 0 && value < 0)
        value = 1;
    node.setMaxSubLevel(value);
    ++counter;
    for (unsigned i = 0; i < 2; ++i)
        if (cNode* child = node.getChild(i))
            setMaxSubLevels(*child, world, tower, counter);
}

} // namespace

cTowersHierarchy::cTowersHierarchy(const Engine::iXML* world, cLoadWarnings* warnings)
{
    Engine::iXML* towers = nullptr;
    // A world without a towers child leaves m_towers empty and the hero coefficient at 1.
    if (world == nullptr || !world->getChild("towers", towers) || towers == nullptr)
        return;
    float sellCoefficient = 1.0f;
    float repairCoefficient = 1.0f;
    // Absent coefficients stay at 1, so prices are then unscaled.
    readTableNumber(*towers, L"sell_coefficient", sellCoefficient);
    readTableNumber(*towers, L"repair_coefficient", repairCoefficient);
    readTableNumber(*towers, L"hero_tower_price_coefficient", m_heroTowerPriceCoefficient);
    // At most four roots are kept; extra tower elements are dropped without a warning.
    const size_t count = std::min(towers->getNamedCount(), kMaxTowers);
    for (size_t i = 0; i < count; ++i) {
        Engine::iXML* root = nullptr;
        if (towers->getChildAt(i, root) && root != nullptr)
            m_towers.push_back(std::make_unique<cNode>(root, nullptr, 0, sellCoefficient, repairCoefficient, warnings));
    }
}

cTowersHierarchy::~cTowersHierarchy() = default;

cNode* cTowersHierarchy::getTower(unsigned index) const { return index < m_towers.size() ? m_towers[index].get() : nullptr; }

int cTowersHierarchy::getHeroTowerPrice(unsigned index) const
{
    const cNode* tower = getTower(index);
    if (tower == nullptr)
        return 0;
    // Rounded up from the float product: a first price of 100 with coefficient 1.25 gives 125, and
    // 101 gives ceil(126.25) = 127.
    return Engine::truncateToInt(std::ceil(static_cast<float>(tower->price[0]) * m_heroTowerPriceCoefficient));
}

void cTowersHierarchy::loadMaxSubLevels(int worldNumber)
{
    if (!hasGameState())
        return;
    for (size_t t = 0; t < m_towers.size(); ++t) {
        // Each tower numbers its nodes from 0 again.
        int counter = 0;
        setMaxSubLevels(*m_towers[t], worldNumber, t, counter);
    }
}

void loadTowersHierarchies(cLoadWarnings* warnings)
{
    Engine::iXML* document = getTableDocument(kTowersHierarchyFile);
    // Cleared before the document is checked, so a failed load leaves no stale tables and frees
    // every previous node.
    g_towersHierarchies.clear();
    if (document == nullptr)
        return;
    Engine::iXML* worlds = nullptr;
    if (document->getChild("worlds", worlds) && worlds != nullptr) {
        for (size_t i = 0, n = worlds->getNamedCount(); i < n; ++i) {
            Engine::iXML* world = nullptr;
            if (!worlds->getChildAt(i, world) || world == nullptr)
                continue;
            // A world without world_number is stored under 0.
            int number = 0;
            readTableNumber(*world, L"world_number", number);
            auto table = std::make_unique<cTowersHierarchy>(world, warnings);
            table->loadMaxSubLevels(number);
            // try_emplace keeps the first table for a repeated number; the later one is destroyed
            // when table goes out of scope.
            g_towersHierarchies.try_emplace(number, std::move(table));
        }
    }
    // The tables keep nothing of the document; it goes back to the cache.
    Engine::iResourceManager::s_instance->releaseResource(kTowersHierarchyFile);
}

cTowersHierarchy* getTowersHierarchy(const int& worldNumber)
{
    const auto it = g_towersHierarchies.find(worldNumber);
    return it != g_towersHierarchies.end() ? it->second.get() : nullptr;
}

cTowersHierarchy* getCurrentTowersHierarchy()
{
    if (!hasGameState())
        return nullptr;
    // currentWorldNumber dereferences g_gameState, hence the check above.
    return getTowersHierarchy(currentWorldNumber());
}
