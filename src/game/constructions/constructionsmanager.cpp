/*
 * Owns the engineering constructions in a node-stable list, runs their updates and draws, and
 * keeps a registry of collision objects (hedgehog collision parts and vehicles) with their push
 * groups, a grid filed by place and the level's crossroads. Adding an obstacle registers its
 * collision part through addCollider, which files it in the grid and gives it a push group of its
 * own; discard undoes this through removeObject. An object's group is read from its own slot while
 * that carries this manager's key, otherwise from m_groupOf. m_walkOnly switches both the grid and
 * the slots off while the registry is in a state the grid cannot mirror.
 */
#include "game/constructions/constructionsmanager.h"

#include <algorithm>
#include <atomic>

#include "app/gamestate.h"
#include "game/constructions/hedgehog.h"
#include "game/gamesounds.h"
#include "game/healthbar.h"
#include "game/towers/engineer.h"
#include "game/towers/towersmanager.h"
#include "game/units/collisionobject.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "sound/soundmanager.h"
#include "trace.h"

#include "safeguards.h"

namespace {

/** Where a worn hedgehog's bar hangs from its position. */
const Engine::cVector2 kBarOffset(20.0f, -30.0f);

// A cross-cast to the same object's collision interface; null when the construction's class does
// not derive from iCollisionObject.
iCollisionObject* collisionPartOf(cEngineeringConstruction* construction)
{
    return dynamic_cast<iCollisionObject*>(construction);
}

/** The grid place of the objects that tell their moves: vehicles and hedgehogs; null for any other. */
cGridPlace* gridPlaceOf(iCollisionObject* object)
{
    // Only these two classes carry a grid place; the null result for any other object is what
    // addCollider hands to the grid.
    if (auto* enemy = dynamic_cast<cEnemyBase*>(object))
        return &enemy->getGridPlace();
    if (auto* hedgehog = dynamic_cast<cHedgehog*>(object))
        return &hedgehog->getGridPlace();
    return nullptr;
}

} // namespace

cConstructionsManager::cConstructionsManager() : m_healthBar(std::make_unique<cHealthBar>()) {}

cConstructionsManager::~cConstructionsManager()
{
    // The constructions go one by one through discard, so engineers are told and obstacles leave
    // the registry while the groups still exist; only then are the groups dropped, and
    // forgetGroups draws a new key so that objects' slots naming deleted groups go stale.
    killPushingSound();
    while (!m_constructions.empty())
        discard(m_constructions.begin());
    m_pushGroups.clear();
    forgetGroups();
    m_colliders.clear();
    deleteCrossroads();
}

// ---------------------------------------------------------------- frame calls

void cConstructionsManager::update(float dt)
{
    auto it = m_constructions.begin();
    while (it != m_constructions.end()) {
        // Recorded before each update so that a discard of this construction during its own update
        // moves m_walk.current to the next node and flags it.
        m_walk = sWalk{true, it, false};
        (*it)->update(dt);
        // A construction already discarded in its update is not discarded again: its iterator is
        // erased.
        if (!m_walk.currentGone && (*it)->isDestroyed())
            discard(it);
        // After a removal of the current node the walk resumes at the node discard recorded; a
        // removal of any other node leaves it valid, as list iterators survive erasure of other
        // nodes.
        it = m_walk.currentGone ? m_walk.current : std::next(it);
    }
    // Cleared so that discards outside the update touch no stale iterator.
    m_walk = sWalk{};
    // Groups emptied during the walk are only dropped here, after it.
    std::erase_if(m_pushGroups, [](const auto& group) { return group->isEmpty(); });
    // The looped sound is stopped here, not in setHedgehogPushed, once the count is back at zero.
    if (m_pushingSound != nullptr && m_pushedCount == 0)
        killPushingSound();
}

void cConstructionsManager::draw(bool offBridge)
{
    for (const auto& construction : m_constructions) {
        if (construction->isOffBridge() != offBridge)
            continue;
        construction->draw();
        if ((construction->getType() & kConstructionObstacle) == 0)
            continue;
        if (const auto* hedgehog = dynamic_cast<const cHedgehog*>(construction.get())) {
            // The percent becomes a fraction, e.g. 75 gives 0.75; a hedgehog at full health (1.0
            // or more) draws no bar.
            const float ratio = hedgehog->getHealthPercent() / 100.0f;
            if (ratio < 1.0f)
                m_healthBar->drawConstruction(construction->getPosition() + kBarOffset, ratio);
        }
    }
}

void cConstructionsManager::updateSound()
{
    if (m_pushingSound == nullptr || g_gameState == nullptr)
        return;
    // Pause and play are called only when the sound's state differs from the game's, not every
    // frame.
    const bool paused = g_gameState->m_paused != 0;
    if (paused && !m_pushingSound->isPaused())
        m_pushingSound->pause();
    else if (!paused && m_pushingSound->isPaused())
        m_pushingSound->play();
}

void cConstructionsManager::removeAll()
{
    // The count goes first, so nothing is left counting a hedgehog that is about to be deleted.
    m_pushedCount = 0;
    killPushingSound();
    // Cleared, not destroyed: no destruction sound, effect or experience.
    while (!m_constructions.empty())
        discard(m_constructions.begin());
    m_pushGroups.clear();
    forgetGroups();
    // The crossroads are reset, not deleted: they belong to the level and outlive its
    // constructions.
    for (const auto& crossroad : m_crossroads)
        crossroad->reset();
    m_colliders.clear();
    m_grid.clear();
    // With the registry and grid empty, the grid can mirror the walk again.
    m_walkOnly = false;
}

void cConstructionsManager::killPushingSound()
{
    Engine::cSound* sound = m_pushingSound;
    // The member is cleared before the kill, so it is null afterwards even when no sound manager
    // exists.
    m_pushingSound = nullptr;
    if (sound != nullptr && g_gameSoundManager != nullptr)
        g_gameSoundManager->kill(sound);
}

void cConstructionsManager::setHedgehogPushed(bool pushed)
{
    // A release at zero is ignored, so the count never underflows; e.g. true, true, false leaves
    // 1.
    if (m_pushedCount == 0) {
        if (!pushed)
            return;
        m_pushedCount = 1;
    } else {
        m_pushedCount = pushed ? m_pushedCount + 1 : m_pushedCount - 1;
    }
    Engine::trace("pushed hedges %d", static_cast<int>(m_pushedCount));
    // The sound starts with the first pushed hedgehog and is not restarted while one plays.
    if (m_pushedCount > 0 && m_pushingSound == nullptr && g_gameSoundManager != nullptr)
        m_pushingSound = g_gameSoundManager->play(kPushingSound, true);
}

// ---------------------------------------------------------------- constructions

cEngineeringConstruction* cConstructionsManager::addConstruction(std::unique_ptr<cEngineeringConstruction> construction)
{
    // A null construction is not kept and null is returned.
    if (!construction)
        return nullptr;
    cEngineeringConstruction* added = construction.get();
    m_constructions.push_back(std::move(construction));
    // Only obstacles with a collision part join the registry; wire stays out of it.
    if ((added->getType() & kConstructionObstacle) != 0) {
        if (iCollisionObject* part = collisionPartOf(added))
            addCollider(part);
    }
    return added;
}

void cConstructionsManager::removeConstruction(cEngineeringConstruction* construction)
{
    // A linear search by address; a construction not owned here is ignored.
    const auto it = std::find_if(m_constructions.begin(), m_constructions.end(),
                                 [construction](const auto& owned) { return owned.get() == construction; });
    if (it != m_constructions.end())
        discard(it);
}

void cConstructionsManager::discard(tConstructions::iterator it)
{
    // Moved out before the erase so the construction outlives its node: tellEngineer and
    // removeObject still use it, and it is deleted when this function returns.
    std::unique_ptr<cEngineeringConstruction> construction = std::move(*it);
    // Only the update's current node needs this; discarding another node leaves the walk's
    // iterator valid.
    if (m_walk.active && it == m_walk.current) {
        m_walk.current = std::next(it);
        m_walk.currentGone = true;
    }
    m_constructions.erase(it);
    tellEngineer(*construction);
    if ((construction->getType() & kConstructionObstacle) != 0) {
        if (iCollisionObject* part = collisionPartOf(construction.get()))
            removeObject(part);
    }
}

void cConstructionsManager::tellEngineer(cEngineeringConstruction& construction) const
{
    // The engineer may have been sold or destroyed while its construction stood.
    cEngineer* engineer = construction.getEngineer();
    // The engineer's address is checked against the towers manager before it is dereferenced;
    // without a towers manager nobody is told.
    const cTowersManager* towers = getTowersManager();
    if (engineer != nullptr && towers != nullptr && towers->hasTower(engineer))
        engineer->onConstructionRemoved(&construction);
}

void cConstructionsManager::forgetEngineer(const cTowerBase* tower)
{
    if (tower == nullptr)
        return;
    for (const auto& construction : m_constructions) {
        // Addresses alone are compared, so the tower is never dereferenced.
        if (construction->getEngineer() != nullptr && construction->getEngineer() == tower)
            construction->forgetEngineer();
    }
}

cEngineeringConstruction* cConstructionsManager::findConstructionAt(float x, float y, float r, std::uint32_t include,
                                                                    std::uint32_t exclude) const
{
    for (const auto& construction : m_constructions) {
        const std::uint32_t type = construction->getType();
        // The first match in list order wins; an include of zero matches nothing, e.g. include
        // kConstructionWire with exclude kConstructionObstacle finds only plain wire.
        if ((type & include) != 0 && (type & exclude) == 0 && construction->intersects(x, y, r))
            return construction.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- collision objects

void cConstructionsManager::addCollider(iCollisionObject* object)
{
    if (object == nullptr)
        return;
    // m_registrations++ numbers the registry order by which findObjectsNear ranks grid finds; when
    // the grid refuses the object, every question falls back to walking.
    if (!m_grid.add(object, gridPlaceOf(object), m_registrations++))
        m_walkOnly = true;
    // The object joins the walked registry even when the grid refused it.
    m_colliders.push_back(object);
    addPushGroup(std::make_unique<cPushGroup>(object));
}

void cConstructionsManager::addPushGroup(std::unique_ptr<cPushGroup> group)
{
    if (!group)
        return;
    // Each kept group gets the next list order, so older groups rank first.
    group->setListOrder(m_groupsKept++);
    // The first group in the list holding an object is its group: an older
    // one keeps it while it still holds it.
    for (const iCollisionObject* member : group->getMembers()) {
        // A member outside the grid may be one that went without leaving the
        // registry: it is known by its address alone, never touched.
        const bool filed = m_grid.contains(member);
        if (!filed)
            m_walkOnly = true;
        cPushGroup* slot = findGroupOf(member);
        // A member with no group yet, or whose recorded group no longer holds it, takes this
        // group.
        if (slot == nullptr || !slot->contains(member))
            setGroupOf(member, slot = group.get(), filed);
        else if (slot != group.get())
            m_walkOnly = true;
        // The grid learns the member's group and whether it is that group's back, the member a
        // leading object can touch from behind.
        m_grid.setGroup(member, slot, member == slot->getBack());
    }
    m_pushGroups.push_back(std::move(group));
}

void cConstructionsManager::removeObject(iCollisionObject* object)
{
    if (object == nullptr)
        return;
    // Erase-remove drops every copy of the address, including a duplicate registration.
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), object), m_colliders.end());
    m_grid.remove(object);
    const std::int32_t held = object->getCrossroadId();
    for (const auto& crossroad : m_crossroads) {
        // A crossroad id of 0 means no crossroad is held.
        if (held != 0 && crossroad->getId() == held)
            crossroad->leave(object);
    }
    if (cPushGroup* group = findGroupOf(object)) {
        // The members behind the removed one come back as new groups, each kept through
        // addPushGroup so its members are renamed and numbered after the older groups.
        for (std::unique_ptr<cPushGroup>& split : group->remove(object))
            addPushGroup(std::move(split));
        if (!group->isEmpty())
            m_grid.setGroup(group->getBack(), group, true);
    }
    m_groupOf.erase(object);
    // The slot is cleared only when it carries this manager's key; another manager's copy is left
    // untouched.
    if (object->m_pushGroupSlot.keeper == m_groupKey)
        object->m_pushGroupSlot.group = nullptr;
}

cPushGroup* cConstructionsManager::findGroupOf(const iCollisionObject* object) const
{
    // The object's slot is trusted only outside walk-only mode and while it carries this manager's
    // key.
    if (!m_walkOnly && object->m_pushGroupSlot.keeper == m_groupKey)
        return object->m_pushGroupSlot.group;
    // Registered here and since in another manager too, not registered here,
    // or the registry is in a state where the objects' copies are not kept.
    const auto it = m_groupOf.find(object);
    return it != m_groupOf.end() ? it->second : nullptr;
}

void cConstructionsManager::setGroupOf(const iCollisionObject* object, cPushGroup* group, bool filed)
{
    m_groupOf[object] = group;
    // An object outside the grid gets only the map entry, its own slot is never written.
    if (!filed)
        return;
    object->m_pushGroupSlot.group = group;
    object->m_pushGroupSlot.keeper = m_groupKey;
}

void cConstructionsManager::forgetGroups()
{
    m_groupOf.clear();
    m_groupKey = nextGroupKey();
}

std::uint64_t cConstructionsManager::nextGroupKey()
{
    // Zero is the key of no manager: an object never registered carries it.
    static std::atomic<std::uint64_t> s_keys{0};
    // The first key drawn is 1, and every call in any manager yields a new one.
    return ++s_keys;
}

std::vector<iCollisionObject*> cConstructionsManager::findObjectsNear(float x, float y, float r,
                                                                      const iCollisionObject* excluded,
                                                                      bool firstOnly) const
{
    std::vector<iCollisionObject*> found;
    // Measured alike by the grid and the walk: an object reaches when its own radius plus r reaches beyond its distance.
    const auto reaches = [x, y, r](const Engine::cVector2& position, float radius) {
        const float dx = position.x - x;
        const float dy = position.y - y;
        const float reach = radius + r;
        return reach * reach > dx * dx + dy * dy;
    };
    const auto within = [&](const cColliderGrid::sEntry& entry) {
        return entry.object != excluded && reaches(entry.position, entry.radius);
    };
    iCollisionObject* first = nullptr;
    // A false from the grid means it cannot answer, and the search falls to the walk; true with no
    // object gives an empty result.
    if (firstOnly && gridAnswers() && m_grid.findFirstNear(x, y, m_grid.spanOf(r), within, first)) {
        if (first != nullptr)
            found.push_back(first);
        return found;
    }
    // The grid's cells come in any order: the order of registration ranks the finds as the walk meets them.
    std::vector<std::pair<std::uint64_t, iCollisionObject*>> near;
    const auto visit = [&](const cColliderGrid::sEntry& entry) {
        if (within(entry))
            near.emplace_back(entry.order, entry.object);
    };
    if (!firstOnly && gridAnswers() && m_grid.visitNear(x, y, m_grid.spanOf(r), visit)) {
        // Sorting by registration order puts the finds in the order the walk of m_colliders would
        // meet them.
        std::sort(near.begin(), near.end());
        found.reserve(near.size());
        for (const auto& [order, object] : near)
            found.push_back(object);
        return found;
    }
    // The walk follows m_colliders order and, with firstOnly, stops at the first find.
    for (iCollisionObject* object : m_colliders) {
        if (object == excluded || !reaches(object->getPosition(), object->getSelfRadius()))
            continue;
        found.push_back(object);
        if (firstOnly)
            break;
    }
    return found;
}

// ---------------------------------------------------------------- crossroads

void cConstructionsManager::deleteCrossroads()
{
    m_crossroads.clear();
}

void cConstructionsManager::addCrossroad(float x, float y, float radius)
{
    static const std::vector<cPath*> kNoPaths;
    const cEnemyManager* enemies = getEnemyManager();
    // Ids start at 1, so the 0 that objects carry when they hold no crossroad names none of them.
    const auto id = static_cast<std::int32_t>(m_crossroads.size()) + 1;
    // Without an enemy manager the crossroad gets no paths, hence no entries, and tryPass lets
    // every object through.
    m_crossroads.push_back(std::make_unique<cCrossroad>(id, x, y, radius, enemies != nullptr ? enemies->getPaths() : kNoPaths));
}
