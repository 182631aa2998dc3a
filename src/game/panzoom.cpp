#include "game/panzoom.h"

#include "safeguards.h"

cPanZoom::cPanZoom(cWorld* world, float largestZoom, float initialZoom)
    : m_zoom(initialZoom), m_initialZoom(initialZoom), m_world(world), m_largestZoom(largestZoom)
{
}

cPanZoom::~cPanZoom() = default;
