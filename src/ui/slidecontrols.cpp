/*
 * Runs a vertical, clipped, scrollable list of item widgets with a slider beside it. Items are
 * kept in three parallel places: m_items for their order, m_itemPositions for the owner's pairs,
 * and m_itemsManager, which owns, updates and draws them. Scroll is counted in items, and layout
 * places each item from it and rebuilds the clip rectangle. Every change to the items goes through
 * refresh, which first fits the slider range and then lays out. Each update either drags, by a
 * press outside the slider, or follows the slider and glides toward a whole-item target. Then a
 * clicked item's index becomes the selection.
 */
#include "ui/slidecontrols.h"

#include <algorithm>
#include <cmath>

#include "gui/pointer.h"
#include "gfx/renderer.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "gui/image.h"
#include "gui/slider.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Ids within m_controls. The selection image uses id 0.
constexpr std::int32_t kSliderId = 1;
constexpr std::int32_t kBackgroundId = 2;

/** Clip sides stay far inside the int range, so that their sums cannot overflow. */
std::int32_t clipCoordinate(float value)
{
    constexpr std::int32_t kBound = 1 << 29;
    return std::clamp(Engine::truncateToInt(value), -kBound, kBound);
}

} // namespace

cSlideControls::cSlideControls(std::int32_t id, const Engine::iXML& node) : guiObject(id)
{
    gfxReadFloat(node, L"deep", m_deep);
    Engine::iXML* sliderNode = nullptr;
    // The slider's background is made only when a "slider" child exists.
    if (node.getChild("slider", sliderNode) && sliderNode != nullptr)
        m_controls.addObject(new guiImage(kBackgroundId, sliderNode, "bg"));
    m_slider = new guiSlider(kSliderId, &node, "slider");
    m_controls.addObject(m_slider);
    m_selection = std::make_unique<guiImage>(0, &node, "selected_item");
    gfxReadVector(node, L"extents", m_extents);
    gfxReadInt(node, L"item_height", m_itemHeight);
    gfxReadFloat(node, L"speed", m_speed);
    gfxReadVector(node, L"position", m_position);
    // Scroll and target both start at the slider's value, so nothing glides on the first frame.
    m_scroll = m_targetScroll = m_slider->getValue();
    refresh();
}

cSlideControls::~cSlideControls() = default;

// ---- items -------------------------------------------------------------------

void cSlideControls::addItem(guiObject* widget, const Engine::cVector2& position)
{
    m_items.push_back(widget);
    m_itemPositions.push_back(position);
    m_itemsManager.addObject(widget);
    refresh();
}

void cSlideControls::removeItem(guiObject* widget)
{
    const auto it = std::find(m_items.begin(), m_items.end(), widget);
    if (it != m_items.end())
        removeItemAt(static_cast<std::int32_t>(it - m_items.begin()));
}

void cSlideControls::removeItemAt(std::int32_t index)
{
    if (index < 0 || index >= getItemCount())
        return;
    const auto i = static_cast<std::size_t>(index);
    // Detached before it is deleted, and erased from both vectors, so that the three stay in step.
    delete m_itemsManager.detachObject(m_items[i]);
    m_items.erase(m_items.begin() + index);
    m_itemPositions.erase(m_itemPositions.begin() + index);
    // The selection is kept inside the list. For example, with 3 items and the last one selected,
    // removing it selects index 1. An empty list gives -1.
    m_selectedIndex = std::min(m_selectedIndex, getItemCount() - 1);
    refresh();
}

void cSlideControls::clearItems()
{
    m_itemsManager.clear();
    m_items.clear();
    m_itemPositions.clear();
    m_selectedIndex = -1;
    refresh();
}

void cSlideControls::showSelection()
{
    if (m_selectedIndex >= 0)
        m_slider->setValue(static_cast<float>(m_selectedIndex));
}

Engine::cVector2 cSlideControls::getItemPosition(std::int32_t index) const
{
    if (index < 0 || index >= getItemCount())
        return {};
    return m_itemPositions[static_cast<std::size_t>(index)];
}

// ---- layout ------------------------------------------------------------------

void cSlideControls::refresh()
{
    syncSlider();
    layout();
}

void cSlideControls::syncSlider()
{
    const float count = static_cast<float>(m_items.size());
    const auto height = static_cast<float>(m_itemHeight);
    // Without a height there is nothing to scroll (and nothing to divide by).
    if (m_itemHeight <= 0 || !(m_extents.y - count * height <= 0.0f)) {
        m_slider->setVisibleFlag(false);
        m_slider->setValue(0.0f);
        return;
    }
    m_slider->setVisibleFlag(true);
    // Example: extents 100, height 30 and 10 items give a range of 0 to 7 (10 - floor(3.33)). At
    // 7, items 7 to 9 are at the top.
    m_slider->setRange(0.0f, count - std::floor(m_extents.y / height));
}

void cSlideControls::layout()
{
    const auto height = static_cast<float>(m_itemHeight);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setPosition(0.0f, (static_cast<float>(i) - m_scroll) * height - 1.0f);
    const Engine::cVector2 origin = m_offset + m_position;
    m_itemsManager.setOffset(origin.x, origin.y);
    m_controls.setOffset(origin.x, origin.y);
    // The clip rectangle uses the same origin as both managers, so the items and the clip move
    // together.
    m_clipRect = Engine::rectFromPointSize({clipCoordinate(origin.x), clipCoordinate(origin.y)}, clipCoordinate(m_extents.x),
                                           clipCoordinate(m_extents.y));
    m_itemsManager.setClipRect(&m_clipRect);
}

void cSlideControls::setOffset(float x, float y)
{
    m_offset = {x, y};
    layout();
}

void cSlideControls::setPosition(float x, float y)
{
    m_position = {x, y};
    layout();
}

// ---- frame -------------------------------------------------------------------

void cSlideControls::drag(bool down, const Engine::cVector2& pointer)
{
    if (!down) {
        m_dragging = false;
        // The release snaps the target to the nearest whole item. For example, 2.6 gives 3 and 2.4
        // gives 2. followSlider then glides to it.
        m_targetScroll = static_cast<float>(Engine::truncateToInt(m_scroll + 0.5f));
        return;
    }
    const float dy = pointer.y - m_lastPointer.y;
    m_lastPointer = pointer;
    if (m_itemHeight > 0) {
        // Moving the pointer down by dy pixels scrolls up by dy / height items. The scroll is read
        // back from the slider, so the slider's range also bounds the drag.
        m_slider->setValue(m_scroll - dy / static_cast<float>(m_itemHeight));
        m_scroll = m_slider->getValue();
    }
    layout();
    consumePointer(0);
}

void cSlideControls::followSlider(float dt)
{
    // Runs first so that a slider move made this frame is seen below.
    m_controls.update(dt);
    const float value = m_slider->getValue();
    if (value != m_scroll) {
        // A user move of the slider jumps the scroll and replaces the snap target.
        m_scroll = m_targetScroll = value;
    } else {
        // Short of one step the scroll stays where it is rather than jump.
        const float step = m_speed * dt, distance = m_targetScroll - m_scroll;
        if (step > 0.0f && std::fabs(distance) >= step) {
            m_scroll += distance > 0.0f ? step : -step;
            // Keeps the slider equal to the scroll, so the next frame does not read the glide as a
            // slider move.
            m_slider->setValue(m_scroll);
        }
    }
    layout();
}

std::int32_t cSlideControls::update(float dt)
{
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    const bool changed = isPointerPressedOnce(0);
    // A drag begins only on the frame of the press, and never over the slider.
    if (down && changed && !m_dragging && !m_slider->hitTest(pointer)) {
        m_dragging = true;
        m_lastPointer = pointer;
    }
    if (m_dragging)
        drag(down, pointer);
    // A separate test, so the frame that ends a drag also starts the glide.
    if (!m_dragging)
        followSlider(dt);
    m_clickedId = m_itemsManager.update(dt);
    if (m_clickedId != 0)
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->getId() == m_clickedId) {
                m_selectedIndex = static_cast<std::int32_t>(i);
                break;
            }
    // Returns the control's own id every frame. The clicked item's id is read through
    // getClickedId.
    return m_id;
}

void cSlideControls::render()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Flushing before and after keeps earlier and later drawing out of the clip.
    renderer->flush();
    const float clip[4] = {m_clipRect.left, m_clipRect.top, m_clipRect.right, m_clipRect.bottom};
    renderer->setClipRect(clip);
    for (guiObject* item : m_items)
        if (item->isVisible())
            item->render();
    if (m_selectedIndex >= 0 && m_selectedIndex < getItemCount()) {
        // The same y formula as layout, so the selection image lines up with its item.
        const Engine::cVector2 at = m_offset + m_position +
                                    Engine::cVector2(0.0f, (static_cast<float>(m_selectedIndex) - m_scroll) * static_cast<float>(m_itemHeight) - 1.0f);
        m_selection->setOffset(at.x, at.y);
        m_selection->render();
    }
    renderer->flush();
    renderer->setClipRect(nullptr);
    if (m_slider->isVisible())
        m_controls.render();
}
