// The constructions manager's part in pushing and crossroads: which group an
// object leads, what its collision step crushes and joins, and the crossroads
// it passes.
#include <algorithm>

#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "mathutil.h"

#include "safeguards.h"

namespace {

/** Whether two objects, one on a bridge and one off it, may still meet: both near one of the bridge's ends. */
bool meetAtBridgeEnd(const iCollisionObject& back, const iCollisionObject& object)
{
    const cPath* backPath = back.getPath();
    const cPath* objectPath = object.getPath();
    return backPath != nullptr && backPath->isNearBridgeEnd(back.getDistance()) && objectPath != nullptr
           && objectPath->isNearBridgeEnd(object.getDistance());
}

} // namespace

void cConstructionsManager::pushGroupOf(iCollisionObject* object)
{
    if (cPushGroup* group = findGroupOf(object))
        group->push();
}

bool cConstructionsManager::checkCollisions(iCollisionObject* object, float dx, float dy)
{
    cPushGroup* group = findGroupOf(object);
    if (group == nullptr || group->getFront() != object)
        return false;
    return collideFront(*group, object, dx, dy);
}

bool cConstructionsManager::checkCollisions(iCollisionObject* object, float heading)
{
    // Most vehicles follow another in their group: their heading's sine and
    // cosine are not paid for.
    cPushGroup* group = findGroupOf(object);
    if (group == nullptr || group->getFront() != object)
        return false;
    return collideFront(*group, object, Engine::fastCos(heading), Engine::fastSin(heading));
}

bool cConstructionsManager::collideFront(cPushGroup& front, iCollisionObject* object, float dx, float dy)
{
    cPushGroup* group = &front;
    const Engine::cVector2 at = object->getPosition();
    const float radius = object->getSelfRadius();
    // Plain wire under a leading vehicle on its own level is crushed; a hedgehog never crushes.
    cEngineeringConstruction* wire = findConstructionAt(at.x, at.y, radius, kConstructionWire, kConstructionObstacle);
    if (wire != nullptr && wire->isOffBridge() == object->isOffBridge() && object->getCollisionType() == kCollisionVehicle) {
        const auto* values = dynamic_cast<const cBarbWire*>(wire);
        const auto* enemy = dynamic_cast<const cEnemyBase*>(object);
        if (values != nullptr && enemy != nullptr)
            wire->damageVehicle(object, values->getDamageFor(static_cast<std::uint32_t>(enemy->getClassIndex())));
        wire->onDestroyed();
        removeConstruction(wire);
        // The crush may have destroyed the vehicle, which then left its group: it leads nothing any more.
        if (!group->contains(object))
            return false;
    }
    const bool offBridge = object->isOffBridge();
    findGroupsTouched(*group, at, radius, dx, dy, m_touched);
    for (cPushGroup* other : m_touched) {
        const iCollisionObject* back = other->getBack();
        if (back->isOffBridge() != offBridge && !meetAtBridgeEnd(*back, *object))
            continue;
        if (separatedAtCrossroad(*back, *object))
            continue;
        addPushGroup(std::make_unique<cPushGroup>(*group, *other));
        return true;
    }
    return false;
}

void cConstructionsManager::findGroupsTouched(const cPushGroup& group, const Engine::cVector2& at, float radius,
                                              float dx, float dy, std::vector<cPushGroup*>& out)
{
    out.clear();
    // The touch, which nearly every group fails, goes before the bridges and
    // crossroads: overlapping, and lying ahead. Whether a back lies ahead
    // hangs on its place alone: the grid passes over a whole spot at once.
    const auto ahead = [&](const Engine::cVector2& position) {
        const Engine::cVector2 d = position - at;
        return dx * d.x + dy * d.y > 0.0f;
    };
    const auto touches = [&](const Engine::cVector2& position, float backRadius) {
        const float reach = radius + backRadius;
        const Engine::cVector2 d = position - at;
        return reach * reach > d.x * d.x + d.y * d.y && ahead(position);
    };
    const auto visit = [&](const cColliderGrid::sEntry& entry) {
        if (entry.group != &group && touches(entry.position, entry.radius))
            out.push_back(entry.group);
    };
    if (gridAnswers() && m_grid.visitBacksNear(at.x, at.y, m_grid.spanOf(radius), ahead, visit)) {
        // The cells come in any order; the walk meets the groups in list order.
        std::sort(out.begin(), out.end(),
                  [](const cPushGroup* a, const cPushGroup* b) { return a->getListOrder() < b->getListOrder(); });
        return;
    }
    for (const auto& other : m_pushGroups) {
        if (other.get() == &group || other->isEmpty())
            continue;
        const iCollisionObject* back = other->getBack();
        if (touches(back->getPosition(), back->getSelfRadius()))
            out.push_back(other.get());
    }
}

bool cConstructionsManager::separatedAtCrossroad(const iCollisionObject& a, const iCollisionObject& b) const
{
    for (const auto& crossroad : m_crossroads) {
        if (crossroad->separates(a, b))
            return true;
    }
    return false;
}

bool cConstructionsManager::canPassCrossroads(iCollisionObject* object)
{
    bool pass = true;
    for (const auto& crossroad : m_crossroads) {
        if (!crossroad->tryPass(object))
            pass = false;
    }
    return pass;
}

void cConstructionsManager::leaveCrossroads(iCollisionObject* object)
{
    const std::int32_t held = object->getCrossroadId();
    for (const auto& crossroad : m_crossroads) {
        if (held != 0 && crossroad->getId() == held)
            crossroad->leave(object);
    }
}

iCollisionObject* cConstructionsManager::getPusherOf(cEngineeringConstruction* construction) const
{
    const auto* member = dynamic_cast<const iCollisionObject*>(construction);
    const cPushGroup* group = member != nullptr ? findGroupOf(member) : nullptr;
    return group != nullptr ? group->getPusherOf(member) : nullptr;
}
