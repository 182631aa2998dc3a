/*
 * Adds a per-frame drag gesture to guiList. update records the press point, and once the move
 * reaches the distance, classifyDrag chooses between pulling the selected item out and scrolling
 * through the slider; the release clears both. findNearestItem and findItemForDrop measure item
 * centres for the owner.
 */
#include "gui/extendedlist.h"

#include "gui/pointer.h"
#include "gfx/xmlvalues.h"
#include "gui/dragsector.h"
#include "gui/slider.h"
#include "xml.h"

#include "safeguards.h"

guiExtendedList::guiExtendedList(std::int32_t id, const Engine::iXML& node) : guiList(id, node)
{
    // Keys absent from the node keep 0; the sector ends become radians only when they are read.
    gfxReadFloat(node, L"distance_to_change_list_state", m_distanceToChangeListState);
    gfxReadFloat(node, L"distance_to_drop", m_distanceToDrop);
    if (gfxReadFloat(node, L"sector_start", m_sectorStart))
        m_sectorStart = guiSectorRadians(m_sectorStart);
    if (gfxReadFloat(node, L"sector_end", m_sectorEnd))
        m_sectorEnd = guiSectorRadians(m_sectorEnd);
}

guiExtendedList::~guiExtendedList() = default;

bool guiExtendedList::hitTest(const Engine::cVector2& point) { return Engine::rectContains(m_clipRect, point); }

void guiExtendedList::dragScroll(const Engine::cVector2& pointer) { m_slider->onMouseHold(pointer); }

std::int32_t guiExtendedList::update(float dt)
{
    if (m_dragState == 0)
        m_controls.update(dt);
    Engine::cVector2 pointer;
    if (isPointerDown(0, &pointer)) {
        if (m_dragState == 0) {
            m_controls.update(dt);
            if (m_pressPoint == Engine::cVector2())
                m_pressPoint = pointer;
            else
                classifyDrag(pointer);
        } else if (m_dragState == 2) {
            dragScroll(pointer);
        }
    } else {
        m_pressPoint = {};
        m_dragState = 0;
    }
    m_lastClickedId = m_itemsManager.update(dt);
    // While an item is dragged out (state 1), only a non-zero clicked id may change the selection;
    // in the other states any id whose index is found does, and -1 keeps the current one.
    if (m_dragState != 1 || m_lastClickedId != 0)
        if (const std::int32_t index = indexOfId(m_lastClickedId); index != -1)
            m_selectedIndex = index;
    followSlider();
    return m_id;
}

void guiExtendedList::classifyDrag(const Engine::cVector2& pointer)
{
    const Engine::cVector2 d = pointer - m_pressPoint;
    if (d.length() < m_distanceToChangeListState) {
        m_dragState = 0;
        return;
    }
    // Whether the drag was still over the item is asked where it reached the
    // distance, on its way from the press: the pointer is read once a frame,
    // and a quick hand is far past the item by the first frame after its press.
    const float length = d.length();
    // Example: press (100, 100), pointer (100, 160), distance 20. The length is 60, so reached =
    // (100, 100) + (0, 60) * 20 / 60 = (100, 120). A length of 0 falls back to the pointer.
    const Engine::cVector2 reached = length > 0.0f ? m_pressPoint + d * (m_distanceToChangeListState / length) : pointer;
    guiObject* selected = getItem(m_selectedIndex);
    // A drag that fails both tests stays undecided with its press kept, so it is tested again on
    // every frame while the pointer stays down.
    if (guiIsDragInSector(d, m_sectorStart, m_sectorEnd) && selected != nullptr && selected->hitTest(reached))
        m_dragState = 1;
    else if (Engine::rectContains(m_clipRect, m_pressPoint) && m_slider->isVisible())
        m_dragState = 2;
    else
        m_dragState = 0;
}

std::int32_t guiExtendedList::findNearestItem(const Engine::cVector2& point, const Engine::cVector2& itemSize) const
{
    std::int32_t nearest = -1;
    // Close to the float maximum, so the first finite distance replaces it; strict < keeps the
    // earlier of equal distances, and an empty list answers -1.
    float best = 3.4e38f;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const guiObject* item = m_items[i];
        const Engine::cVector2 centre = item->getOffset() + item->getPosition() + itemSize * 0.5f;
        const float distance = (centre - point).length();
        if (distance < best) {
            best = distance;
            nearest = static_cast<std::int32_t>(i);
        }
    }
    return nearest;
}

std::int32_t guiExtendedList::findItemForDrop(const Engine::cVector2& point, const Engine::cVector2& itemSize) const
{
    const std::int32_t nearest = findNearestItem(point, itemSize);
    if (nearest == -1)
        return -1;
    const guiObject* item = m_items[static_cast<std::size_t>(nearest)];
    const Engine::cVector2 centre = item->getOffset() + item->getPosition() + itemSize * 0.5f;
    // Without "distance_to_drop" this distance is 0, so no item is ever found for a drop.
    return (centre - point).length() < m_distanceToDrop ? nearest : -1;
}
