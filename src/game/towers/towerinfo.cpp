#include "game/towers/towerinfo.h"

#include "safeguards.h"

cTowerInfo::cTowerInfo(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera) {}

cTowerInfo::~cTowerInfo() = default;

std::int32_t cTowerInfo::update(float, bool& overPanel)
{
    overPanel = false;
    return 0;
}
