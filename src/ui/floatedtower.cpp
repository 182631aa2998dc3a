#include "ui/floatedtower.h"

#include <cmath>

#include "game/panzoom.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "xml.h"

#include "safeguards.h"

cFloatedTower::cFloatedTower(const Engine::iXML* node, cPanZoom* view) : m_view(view)
{
    if (node != nullptr)
        parseVector(m_offset, node->getAttribute(L"floating_tower_delta_ipad"));
}

cFloatedTower::~cFloatedTower() = default;

void cFloatedTower::setObject(cTowerBase* tower, std::int32_t kind)
{
    if (tower != m_object.get())
        m_object.reset(tower);
    m_kind = kind;
    if (tower != nullptr)
        m_storedPosition = tower->getPosition();
}

void cFloatedTower::moveTo(float dt, const Engine::cVector2& pointer)
{
    if (!m_object)
        return;
    m_lastPosition = pointer;
    float zoom = m_view != nullptr ? m_view->getZoom() : 1.0f;
    // A camera whose zoom is not a positive number (a level or screen of no
    // size) must not send the tower to infinity: the offset is then taken as it is.
    if (!(zoom > 0.0f) || !std::isfinite(zoom))
        zoom = 1.0f;
    m_object->setPosition(Engine::cVector2(pointer.x + m_offset.x / zoom, pointer.y + m_offset.y / zoom));
    m_object->update(dt, false);
}

void cFloatedTower::draw()
{
    if (!m_object || !m_shown)
        return;
    m_object->draw(1.0f);
    m_object->drawLayer(5, 1.0f);
}

cTowerBase* cFloatedTower::release(bool detach, bool restore)
{
    if (!m_object)
        return nullptr;
    if (restore)
        m_object->setPosition(m_storedPosition);
    if (!detach)
        return m_object.get();
    m_kind = 0;
    return m_object.release();
}
