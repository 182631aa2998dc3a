#pragma once

#include <cstdint>

#include "gui/list.h"
#include "vector2.h"

/**
 * A list whose drag gesture tells two things apart once the pointer has moved
 * "distance_to_change_list_state" pixels from the press: a drag within the
 * sector from "sector_start" to "sector_end" degrees that stays on the
 * selected item pulls that item out (drag state 1, its owner moves it); any
 * other drag that began in the viewport scrolls the list while its slider
 * shows (drag state 2). The angle is unsigned, so a sector of 45 to 135
 * accepts both upward and downward drags. The release ends either (state 0).
 */
class guiExtendedList : public guiList {
public:
    /** A list from the node, with the drag distances and the sector. */
    guiExtendedList(std::int32_t id, const Engine::iXML& node);
    ~guiExtendedList() override;

    /** Controls, the gesture, then items; selects a clicked item unless one is being dragged out. Returns the id. */
    std::int32_t update(float dt) override;
    /** Whether the point lies in the viewport (left and top edges inside). */
    bool hitTest(const Engine::cVector2& point) override;
    /** The list follows the pointer as a drag of its slider would. */
    virtual void dragScroll(const Engine::cVector2& pointer);

    /** The item whose centre (parent offset + position + half the size) is nearest to the point; -1 for none. */
    std::int32_t findNearestItem(const Engine::cVector2& point, const Engine::cVector2& itemSize) const;
    /** The nearest item when its centre lies closer than "distance_to_drop", else -1. */
    std::int32_t findItemForDrop(const Engine::cVector2& point, const Engine::cVector2& itemSize) const;

    /** 0 undecided or idle, 1 an item is dragged out, 2 the list is scrolled. */
    std::int32_t getDragState() const { return m_dragState; }
    const Engine::cVector2& getPressPoint() const { return m_pressPoint; }
    float getSectorStart() const { return m_sectorStart; }
    float getSectorEnd() const { return m_sectorEnd; }

private:
    void classifyDrag(const Engine::cVector2& pointer);

    std::int32_t m_dragState = 0;
    /** (0, 0) while no press is recorded. */
    Engine::cVector2 m_pressPoint;
    float m_distanceToChangeListState = 0.0f;
    float m_distanceToDrop = 0.0f;
    /** Radians. */
    float m_sectorStart = 0.0f;
    float m_sectorEnd = 0.0f;
};
