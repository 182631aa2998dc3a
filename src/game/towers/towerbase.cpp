#include "game/towers/towerbase.h"

#include <cmath>

#include "safeguards.h"

cTowerBase::cTowerBase() = default;

cTowerBase::cTowerBase(const Engine::iXML*, std::int32_t, cNode*) {}

cTowerBase::~cTowerBase() = default;

std::int32_t cTowerBase::getHealthPercent() const
{
    return m_maxHealth > 0.0f ? static_cast<std::int32_t>(std::ceil(m_health * 100.0f / m_maxHealth)) : 0;
}

void cTowerBase::onHit(const float& damage, const Engine::cVector2&, const std::int32_t&)
{
    m_health -= damage;
}

void cTowerBase::draw(float) {}

void cTowerBase::drawLayer(std::int32_t, float) {}

bool cTowerBase::update(float, bool) { return false; }
