#include "game/constructions/constructionsmanager.h"

#include <algorithm>

#include "game/units/collisionobject.h"

cConstructionsManager::cConstructionsManager() = default;

cConstructionsManager::~cConstructionsManager()
{
    m_colliders.clear();
    deleteCrossroads();
}

void cConstructionsManager::update(float) {}

void cConstructionsManager::draw(bool) {}

void cConstructionsManager::updateSound() {}

void cConstructionsManager::removeAll()
{
    m_colliders.clear();
}

void cConstructionsManager::deleteCrossroads()
{
    m_crossroads.clear();
}

void cConstructionsManager::addCrossroad(float x, float y, float radius)
{
    const auto id = static_cast<std::int32_t>(m_crossroads.size()) + 1;
    m_crossroads.push_back(std::make_unique<cCrossroad>(id, Engine::cVector2(x, y), radius));
}

void cConstructionsManager::addCollider(iCollisionObject* object)
{
    if (object != nullptr)
        m_colliders.push_back(object);
}

void cConstructionsManager::removeCollider(iCollisionObject* object)
{
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), object), m_colliders.end());
}

std::vector<iCollisionObject*> cConstructionsManager::findObjectsNear(float x, float y, float r,
                                                                      const iCollisionObject* excluded,
                                                                      bool firstOnly) const
{
    std::vector<iCollisionObject*> found;
    for (iCollisionObject* object : m_colliders) {
        if (object == excluded)
            continue;
        const Engine::cVector2 position = object->getPosition();
        const float dx = position.x - x;
        const float dy = position.y - y;
        const float reach = object->getSelfRadius() + r;
        if (reach * reach > dx * dx + dy * dy) {
            found.push_back(object);
            if (firstOnly)
                break;
        }
    }
    return found;
}
