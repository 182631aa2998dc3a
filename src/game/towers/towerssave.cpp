// The towers' part of the mid-mission save.
#include <memory>

#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "game/recordbytes.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "trace.h"

#include "safeguards.h"

namespace {

// Writes one list as a count record followed, for each tower, by its type, its hero properties,
// its node depth and its own data; loadTower reads them back in exactly this order, so a change
// here must be mirrored there.
void saveTowers(Engine::iFile* stream, const cTowersManager::tTowers& towers)
{
    cRecordWriter count;
    count.putUInt(static_cast<std::uint32_t>(towers.size()));
    count.writeTo(stream);
    for (const auto& tower : towers) {
        cRecordWriter type;
        type.putInt(tower->getType());
        type.writeTo(stream);
        tower->getHeroProperties().save(stream);
        const cNode* node = tower->getNode();
        cRecordWriter depth;
        // A tower without a node is written with depth 0, which on loading means the root node of
        // its type in the table, with no walk through branches.
        depth.putInt(node != nullptr ? node->m_depth : 0);
        depth.writeTo(stream);
        tower->save(stream);
    }
}

} // namespace

void cTowersManager::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    // Live towers come first and destroyed ones second; load reads the two lists in this same
    // order through its {true, false} loop.
    saveTowers(stream, m_towers);
    saveTowers(stream, m_destroyedTowers);
}

// Returns a new tower that the caller then owns. It returns nullptr on a short stream, an
// out-of-range type, a missing table or branch, or a broken load, and each of these failures is
// traced.
cTowerBase* cTowersManager::loadTower(Engine::iFile* stream)
{
    cRecordReader head(stream);
    const std::int32_t type = head.getInt();
    if (!head.ok()) {
        Engine::trace("(EE) Saved towers are cut short.");
        return nullptr;
    }
    // Checked before the type is used as an unsigned index into the towers table.
    if (type < 0 || type >= cTowerBase::kTypeCount) {
        Engine::trace("(EE) Saved tower type %d is not a tower type.", type);
        return nullptr;
    }
    cHeroTowerProperties record;
    record.load(stream);
    const auto world = static_cast<std::int32_t>(record.m_world);
    const cTowersHierarchy* table = getTowersHierarchy(world);
    cNode* node = table != nullptr ? table->getTower(static_cast<unsigned>(type)) : nullptr;
    cRecordReader tail(stream);
    const std::int32_t depth = tail.getInt();
    if (!tail.ok()) {
        Engine::trace("(EE) Saved towers are cut short.");
        return nullptr;
    }
    if (node == nullptr) {
        Engine::trace("(EE) Saved tower of type %d has no towers table of world %d.", type, world);
        return nullptr;
    }
    // Follows the record's branch choice at each depth down from the type's root, and a negative
    // choice counts as child 0. For example, depth 2 with choices 1 then 0 goes from the root to
    // child 1, then to that node's child 0.
    for (std::int32_t j = 0; j < depth; ++j) {
        const int branch = record.getLevel(static_cast<unsigned>(j));
        node = node->getChild(static_cast<unsigned>(branch < 0 ? 0 : branch));
        if (node == nullptr) {
            Engine::trace("(EE) Saved tower's branch %d at depth %d is not in the towers table.", branch, j);
            return nullptr;
        }
    }
    // Held by unique_ptr so that a tower whose properties or load fail is freed on return.
    std::unique_ptr<cTowerBase> tower(createTower(type, node, world, nullptr, false));
    if (!tower)
        return nullptr;
    tower->applyProperties(record);
    tower->load(stream);
    if (tower->isLoadBroken())
        return nullptr;
    return tower.release();
}

void cTowersManager::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    // Cleared on each load so that a failure from an earlier call does not carry over.
    m_loadFailed = false;
    for (const bool live : {true, false}) {
        cRecordReader head(stream);
        const std::uint32_t count = head.getUInt();
        if (!head.ok()) {
            Engine::trace("(EE) Saved towers are cut short.");
            m_loadFailed = true;
        }
        // Stops at the first bad record; after a short count the loop does not run at all.
        for (std::uint32_t i = 0; i < count && !m_loadFailed; ++i) {
            cTowerBase* tower = loadTower(stream);
            if (tower == nullptr)
                m_loadFailed = true;
            else if (live)
                addTower(tower);
            else
                m_destroyedTowers.emplace_back(tower);
        }
        if (m_loadFailed) {
            // Half a battlefield is worse than none: what came before the bad record goes too.
            clear();
            return;
        }
    }
}
