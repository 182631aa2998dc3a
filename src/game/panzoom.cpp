#include "game/panzoom.h"

#include "safeguards.h"

cPanZoom::cPanZoom(cWorld* world, float largestZoom, float initialZoom)
    : m_zoom(initialZoom), m_initialZoom(initialZoom), m_world(world), m_largestZoom(largestZoom)
{
}

cPanZoom::~cPanZoom() = default;

void cPanZoom::worldToScreen(Engine::cVector2& point) const
{
    point = (point - m_offset) * m_zoom;
}

void cPanZoom::screenToWorld(Engine::cVector2& point) const
{
    point = point * (1.0f / m_zoom) + m_offset;
}
