/*
 * Lays out a scrolling list. The constructor reads the layout keys and puts the slider, its
 * background and the scroll buttons into m_controls. Items go into m_itemsManager and into the
 * parallel vectors m_items and m_basePositions, which share indices. The slider's value is the
 * scroll. updateSliderRange sets the slider's range from the item count, and updateLayout places
 * every item from its base position and the scroll, sets both managers' origin and rebuilds the
 * clip rectangle. Each frame, update runs the controls, then the items, then follows the slider.
 * render draws the items clipped and the controls after them.
 */
#include "gui/list.h"

#include <algorithm>
#include <cmath>

#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "gui/image.h"
#include "gui/scrollbutton.h"
#include "gui/slider.h"
#include "mathutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

bool hasChild(const Engine::iXML& node, const std::string& name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) && child != nullptr;
}

/**
 * A pixel coordinate or length of the clip rectangle: values far beyond any
 * screen are held at a bound that keeps its corner sums inside the int range.
 */
std::int32_t clipCoordinate(float value)
{
    constexpr std::int32_t kBound = 1 << 29;
    return std::clamp(Engine::truncateToInt(value), -kBound, kBound);
}

// The int overload applies the same bound to the scissors offsets, which are read as ints.
std::int32_t clipCoordinate(std::int32_t value)
{
    constexpr std::int32_t kBound = 1 << 29;
    return std::clamp(value, -kBound, kBound);
}

} // namespace

guiList::guiList(std::int32_t id, const Engine::iXML& node) : guiObject(id)
{
    gfxReadFloat(node, L"deep", m_deep);
    loadControls(node);
    gfxReadBool(node, L"selection_image_before", m_selectionImageBefore);
    gfxReadBool(node, L"vertical", m_vertical);
    gfxReadVector(node, L"extents", m_extents);
    gfxReadInt(node, L"item_offset", m_itemOffset);
    gfxReadInt(node, L"top_scissors_offset", m_topScissorsOffset);
    gfxReadInt(node, L"bottom_scissors_offset", m_bottomScissorsOffset);
    // The drag area has the viewport's size and sits at the local point (0, 0).
    m_slider->setDragArea(Engine::rectFromPointSize({0, 0}, clipCoordinate(m_extents.x), clipCoordinate(m_extents.y)));
    // A list starts empty, and a list whose items fit shows no scroll controls.
    updateSliderRange();
    // m_scroll is taken from the slider so that the two agree before the first layout.
    m_scroll = m_slider->getValue();
    // Anchor and position must be read before the layout below, which places everything from them.
    gfxReadInt(node, L"anchor", m_anchor);
    gfxReadVector(node, L"position", m_position);
    updateLayout();
}

void guiList::loadControls(const Engine::iXML& node)
{
    Engine::iXML* sliderNode = nullptr;
    m_sliderMissing = !node.getChild("slider", sliderNode) || sliderNode == nullptr;
    if (m_sliderMissing) {
        // A data error: the list still works, it just never scrolls.
        Engine::trace("(WW:guiList::guiList) The list %d has no 'slider' child.", m_id);
    } else if (hasChild(*sliderNode, "bg")) {
        m_controls.addObject(new guiImage(0, sliderNode, "bg"));
    }
    // The slider is created in both cases, so the other methods use m_slider without checking it
    // for null.
    m_slider = new guiSlider(0, &node, "slider");
    m_controls.addObject(m_slider);
    if (m_sliderMissing)
        m_slider->setVisibleFlag(false);
    // The ids tell the buttons apart. Press scrolls one item back (left) or forward (right), and
    // release clears the button's target.
    const struct {
        const char* name;
        std::int32_t id;
        guiActionCallback pressed;
    } buttons[] = {{"left_btn", 1, &guiList::onLeftPressed}, {"right_btn", 2, &guiList::onRightPressed}};
    for (const auto& b : buttons) {
        if (!hasChild(node, b.name))
            continue;
        auto* button = new guiScrollButton(b.id, &node, b.name);
        // The list's address travels as the listener's data word, and onScrollPressed reads it
        // back through getData with the same callback.
        button->addActionListener("press", b.pressed, reinterpret_cast<std::intptr_t>(this));
        button->addActionListener("release", &guiList::onScrollReleased, reinterpret_cast<std::intptr_t>(this));
        m_controls.addObject(button);
    }
    if (hasChild(node, "selected_item"))
        m_selectionImage = std::make_unique<guiImage>(0, &node, "selected_item");
}

guiList::~guiList() = default;

// ---- items -----------------------------------------------------------------

void guiList::addItem(guiObject* widget)
{
    m_itemsManager.addObject(widget);
    m_items.push_back(widget);
    m_basePositions.push_back(widget->getPosition());
    updateSliderRange();
    updateLayout();
}

void guiList::removeItem(guiObject* widget)
{
    const auto it = std::find(m_items.begin(), m_items.end(), widget);
    if (it == m_items.end())
        return;
    // The index is taken before erasing from m_items, so both vectors lose the same slot and stay
    // aligned.
    m_basePositions.erase(m_basePositions.begin() + (it - m_items.begin()));
    m_items.erase(it);
    // By the widget itself: another item may share its id.
    delete m_itemsManager.detachObject(widget);
    // For example, with item 4 of 5 selected, any removal gives 4 >= 4 and the selection becomes
    // 3. Emptying a one-item list gives -1, which selects nothing.
    if (m_selectedIndex >= getItemCount())
        m_selectedIndex = getItemCount() - 1;
    updateSliderRange();
    updateLayout();
}

void guiList::clear()
{
    m_itemsManager.clear();
    m_items.clear();
    m_basePositions.clear();
    m_selectedIndex = -1;
    updateSliderRange();
    updateLayout();
}

guiObject* guiList::getItem(std::int32_t index) const
{
    return index >= 0 && index < getItemCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

guiObject* guiList::getItemById(std::int32_t id) const { return m_itemsManager.getObject(id); }

std::int32_t guiList::indexOfId(std::int32_t id) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [id](const guiObject* item) { return item->getId() == id; });
    return it != m_items.end() ? static_cast<std::int32_t>(it - m_items.begin()) : -1;
}

void guiList::syncSlider()
{
    // The slider's value is the index of the first visible item, so this asks for the selected
    // item at the start of the viewport.
    if (m_selectedIndex != -1)
        m_slider->setValue(static_cast<float>(m_selectedIndex));
}

// ---- layout ----------------------------------------------------------------

void guiList::setOffset(float x, float y)
{
    guiObject::setOffset(x, y);
    updateLayout();
}

void guiList::setPosition(float x, float y)
{
    m_position = {x, y};
    updateLayout();
}

void guiList::setAnchor(std::int32_t anchor)
{
    m_anchor = anchor;
    updateLayout();
}

Engine::cVector2 guiList::getItemShift(std::int32_t index) const
{
    // For example, with item_offset 40 and scroll 1.5, item 0 moves by (0 - 1.5) x 40 - 1 = -61
    // pixels and item 2 by 19.
    const float shift = (static_cast<float>(index) - m_scroll) * static_cast<float>(m_itemOffset) - 1.0f;
    return m_vertical ? Engine::cVector2(0.0f, shift) : Engine::cVector2(shift, 0.0f);
}

void guiList::updateLayout()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The base positions share indices with m_items, so each item is placed from the position
        // it had when it was added.
        const Engine::cVector2 p = m_basePositions[i] + getItemShift(static_cast<std::int32_t>(i));
        m_items[i]->setPosition(p.x, p.y);
    }
    Engine::cVector2 origin = m_position;
    // The origin is the anchored position plus the parent offset. Both managers get it as their
    // offset, so items and controls move with the list.
    applyScreenAnchor(m_anchor, origin.x, origin.y);
    origin += m_offset;
    m_controls.setOffset(origin.x, origin.y);
    m_itemsManager.setOffset(origin.x, origin.y);
    const std::int32_t top = clipCoordinate(m_topScissorsOffset), bottom = clipCoordinate(m_bottomScissorsOffset);
    // For example, with origin y 100, extents.y 300, top 10 and bottom 20, the rectangle's top is
    // 90 and its height 330. The scissors offsets widen it vertically whichever axis the list
    // scrolls on.
    m_clipRect = Engine::rectFromPointSize({clipCoordinate(origin.x), clipCoordinate(origin.y - static_cast<float>(top))},
                                           clipCoordinate(m_extents.x), clipCoordinate(m_extents.y) + bottom + top);
    m_itemsManager.setClipRect(&m_clipRect);
}

void guiList::updateSliderRange()
{
    const float view = m_vertical ? m_extents.y : m_extents.x;
    const float count = static_cast<float>(m_items.size());
    // For example, a vertical list with extents.y 300, item_offset 40 and 10 items has overflow
    // 300 - 400 = -100. Its slider range is 0 .. 10 - 7.5 = 2.5, and its scroll length is 100.
    const float overflow = view - count * static_cast<float>(m_itemOffset);
    // An offset of 0 has no range to scroll (and would divide by it); a list
    // without its slider never scrolls.
    if (overflow >= 0.0f || m_itemOffset == 0 || m_sliderMissing || std::isnan(overflow)) {
        m_slider->setVisibleFlag(false);
        m_slider->setValue(0.0f);
        // A hidden slider must not move the items either: without content to
        // scroll, drags and glides inside the viewport leave the value alone.
        m_slider->setScrollLength(0.0f);
        return;
    }
    m_slider->setVisibleFlag(true);
    m_slider->setRange(0.0f, count - view / static_cast<float>(m_itemOffset));
    m_slider->setScrollLength(std::fabs(overflow));
}

// ---- frame -----------------------------------------------------------------

void guiList::followSlider()
{
    const float value = m_slider->getValue();
    // The layout runs only when the value moved, so resting frames do not reposition every item.
    if (value != m_scroll) {
        m_scroll = value;
        updateLayout();
    }
}

std::int32_t guiList::update(float dt)
{
    m_controls.update(dt);
    m_lastClickedId = m_itemsManager.update(dt);
    // Items are updated before followSlider lays them out again, so a click is tested at the
    // previous layout. A clicked id maps to the first item with that id.
    if (m_slider->isAtRest() && m_lastClickedId != 0)
        if (const std::int32_t index = indexOfId(m_lastClickedId); index != -1)
            m_selectedIndex = index;
    followSlider();
    return m_id;
}

void guiList::renderSelection()
{
    if (!m_selectionImage || m_selectedIndex < 0)
        return;
    const Engine::cVector2 shift = getItemShift(m_selectedIndex);
    const float x = static_cast<float>(Engine::truncateToInt(static_cast<float>(Engine::truncateToInt(m_offset.x + m_position.x)) + shift.x));
    const float y = static_cast<float>(Engine::truncateToInt(static_cast<float>(Engine::truncateToInt(m_offset.y + m_position.y)) + shift.y));
    m_selectionImage->setOffset(x, y);
    m_selectionImage->render();
}

void guiList::render()
{
    // A nonzero g_screenSizeChanged triggers a fresh layout before the clip rectangle is used.
    if (g_screenSizeChanged != 0)
        updateLayout();
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Pending drawing is flushed on both sides, so the clip applies only to what is drawn between
    // the two flushes.
    renderer->flush();
    const float clip[4] = {m_clipRect.left, m_clipRect.top, m_clipRect.right, m_clipRect.bottom};
    renderer->setClipRect(clip);
    if (m_selectionImageBefore)
        renderSelection();
    // In the order of addition: the items manager's depth order is for input only.
    for (guiObject* item : m_items)
        if (item->isVisible())
            item->render();
    if (!m_selectionImageBefore)
        renderSelection();
    renderer->flush();
    renderer->setClipRect(nullptr);
    // The controls draw only while the slider shows, that is while the items overflow the
    // viewport.
    if (m_slider->isVisible())
        m_controls.render();
}

// ---- scroll buttons ----------------------------------------------------------

void guiList::onScrollPressed(guiObject* button, float step, guiActionCallback listener)
{
    auto* scroller = dynamic_cast<guiScrollButton*>(button);
    // The list comes from the data word registered under "press" with this same callback in
    // loadControls. A zero word gives null and ends the call.
    auto* list = reinterpret_cast<guiList*>(button->getData("press", listener));
    if (scroller == nullptr || list == nullptr)
        return;
    // The button holds the list and slider while it is pressed, and onScrollReleased clears both.
    scroller->setTarget(list, list->m_slider);
    // One press moves one item. From 2.5, a right press asks for 3.5, and m_scroll takes whatever
    // value the slider kept.
    list->m_slider->setValue(list->m_scroll + step);
    list->m_scroll = list->m_slider->getValue();
    list->updateLayout();
}

void guiList::onLeftPressed(guiObject* button) { onScrollPressed(button, -1.0f, &guiList::onLeftPressed); }

void guiList::onRightPressed(guiObject* button) { onScrollPressed(button, 1.0f, &guiList::onRightPressed); }

void guiList::onScrollReleased(guiObject* button)
{
    if (auto* scroller = dynamic_cast<guiScrollButton*>(button))
        scroller->setTarget(nullptr, nullptr);
}
