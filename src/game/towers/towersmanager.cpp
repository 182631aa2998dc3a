#include "game/towers/towersmanager.h"

#include "game/towers/towerbase.h"
#include "game/world.h"

#include "safeguards.h"

cTowersManager::cTowersManager(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera) {}

cTowersManager::~cTowersManager()
{
    clear();
}

void cTowersManager::clear()
{
    m_towers.clear();
}

void cTowersManager::addTower(cTowerBase* tower)
{
    if (tower != nullptr)
        m_towers.emplace_back(tower);
}

bool cTowersManager::hasTower(const cTowerBase* tower) const
{
    for (const auto& owned : m_towers) {
        if (owned.get() == tower)
            return true;
    }
    return false;
}

bool cTowersManager::canPlaceAt(const Engine::cVector2& point, const cTowerBase* excluded) const
{
    Engine::cVector2 place = point;
    if (m_world != nullptr)
        m_world->snapToTowerPlace(place);
    for (const auto& tower : m_towers) {
        if (tower.get() == excluded)
            continue;
        const Engine::cVector2 at = tower->getPosition();
        if (at.x == place.x && at.y == place.y)
            return false;
    }
    return true;
}
