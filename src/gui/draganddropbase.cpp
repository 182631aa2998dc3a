/*
 * Follows a press of the primary pointer through update, which records the press point, lets
 * classify decide once the move from it reaches the distance, and from then on keeps each frame's
 * move in m_movement; the release resets everything.
 */
#include "gui/draganddropbase.h"

#include "gui/pointer.h"
#include "gfx/xmlvalues.h"
#include "gui/dragsector.h"
#include "xml.h"

#include "safeguards.h"

cVerticalHorizontalDragAdnDropBase::cVerticalHorizontalDragAdnDropBase(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    if (gfxReadFloat(*node, L"sector_start", m_sectorStart))
        m_sectorStart = guiSectorRadians(m_sectorStart);
    if (gfxReadFloat(*node, L"sector_end", m_sectorEnd))
        m_sectorEnd = guiSectorRadians(m_sectorEnd);
    // With no distance key it stays 0, so the first frame after the press decides the state even
    // if the pointer has not moved.
    gfxReadFloat(*node, L"distance_to_change_list_state", m_distanceToChangeListState);
}

cVerticalHorizontalDragAdnDropBase::~cVerticalHorizontalDragAdnDropBase() = default;

void cVerticalHorizontalDragAdnDropBase::update(float)
{
    Engine::cVector2 pointer;
    if (!isPointerDown(0, &pointer)) {
        m_point = {};
        m_state = kUndecided;
        return;
    }
    if (m_state != kUndecided) {
        // The first movement after the decision covers everything since the press.
        m_movement = pointer - m_point;
        m_point = pointer;
    } else if (m_point == Engine::cVector2()) {
        m_point = pointer;
    } else {
        classify(pointer);
    }
}

void cVerticalHorizontalDragAdnDropBase::classify(const Engine::cVector2& pointer)
{
    const Engine::cVector2 d = pointer - m_point;
    if (d.length() < m_distanceToChangeListState) {
        m_state = kUndecided;
        return;
    }
    m_state = guiIsDragInSector(d, m_sectorStart, m_sectorEnd) ? kInsideSector : kOutsideSector;
}
