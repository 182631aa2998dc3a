// The constructions manager's part in pushing and crossroads: which group an
// object leads, what its collision step crushes and joins, and the crossroads
// it passes.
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
    // The tests ask nothing of anyone: the touch, which nearly every group
    // fails, goes before the bridges and crossroads.
    const bool offBridge = object->isOffBridge();
    for (const auto& other : m_pushGroups) {
        if (other.get() == group || other->isEmpty())
            continue;
        const iCollisionObject* back = other->getBack();
        const float reach = radius + back->getSelfRadius();
        const Engine::cVector2 d = back->getPosition() - at;
        if (!(reach * reach > d.x * d.x + d.y * d.y && dx * d.x + dy * d.y > 0.0f))
            continue;
        if (back->isOffBridge() != offBridge && !meetAtBridgeEnd(*back, *object))
            continue;
        if (separatedAtCrossroad(*back, *object))
            continue;
        addPushGroup(std::make_unique<cPushGroup>(*group, *other));
        return true;
    }
    return false;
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
