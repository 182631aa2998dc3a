/*
 * Holds a depth-sorted list of owned widgets and runs the once-per-frame pointer dispatch over it.
 * addObject gives widgets a depth if they lack one and re-sorts, so render walks the list deepest
 * first and update walks it from the back, top-most first. update reads the primary pointer
 * through isPointerDown, lets the first visible widget under it capture it until the release, and
 * marks the pointer consumed for other pointer users that frame. Removing, detaching, clearing,
 * hiding or resetting drops the capture when it would refer to a widget that is gone or hidden.
 */
#include "gui/manager.h"

#include <algorithm>
#include <typeinfo>

#include "gui/pointer.h"
#include "gui/object.h"
#include "trace.h"

guiManager::~guiManager()
{
    // Reverse order deletes the last widget in the list, the top-most, first.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        delete *it;
}

void guiManager::sortByDepth()
{
    // stable_sort keeps insertion order among equal depths, so same-depth widgets draw in the
    // order added and the later ones are offered the pointer first.
    std::stable_sort(m_objects.begin(), m_objects.end(), [](const guiObject* a, const guiObject* b) { return a->getDeep() < b->getDeep(); });
}

void guiManager::addObject(guiObject* object)
{
    m_objects.push_back(object);
    // Only an exact 0 is replaced. The counter is bumped before use and never reset, even by
    // clear: the first such widget gets 0.00001, the second 0.00002. A widget given 0.00001
    // explicitly ties with the first automatic one.
    if (object->getDeep() == 0.0f) {
        ++m_depthCounter;
        object->setDeep(static_cast<float>(m_depthCounter) * 0.00001f);
    }
    sortByDepth();
}

guiObject* guiManager::getObject(std::int32_t id) const
{
    // Linear search in depth order, so with duplicate ids the shallowest match wins.
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [id](const guiObject* o) { return o->getId() == id; });
    return it != m_objects.end() ? *it : nullptr;
}

guiObject* guiManager::removeObject(std::int32_t id)
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [id](const guiObject* o) { return o->getId() == id; });
    if (it == m_objects.end())
        return nullptr;
    guiObject* object = *it;
    m_objects.erase(it);
    // Dropping the capture lets update stop touching a widget the caller now owns and may delete.
    if (object == m_captured)
        m_captured = nullptr;
    return object;
}

guiObject* guiManager::detachObject(const guiObject* object)
{
    // Matches by pointer, not by id.
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return nullptr;
    guiObject* detached = *it;
    m_objects.erase(it);
    if (detached == m_captured)
        m_captured = nullptr;
    return detached;
}

// When no widget has the id, removeObject returns null and the delete does nothing.
void guiManager::deleteObject(std::int32_t id) { delete removeObject(id); }

void guiManager::clear()
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        delete *it;
    m_objects.clear();
    // With m_lastDown cleared, a pointer still held at the next update counts as a fresh press.
    m_lastDown = false;
    m_captured = nullptr;
}

void guiManager::setEnabled(std::int32_t id, bool enabled)
{
    if (guiObject* o = getObject(id))
        o->setEnabledFlag(enabled);
}

void guiManager::setVisible(std::int32_t id, bool visible)
{
    guiObject* o = getObject(id);
    if (o == nullptr)
        return;
    o->setVisibleFlag(visible);
    // Hiding the captured widget frees the pointer, so while it is still held another widget can
    // capture it on the next update.
    if (!visible && o == m_captured) {
        o->setHover(false);
        m_captured = nullptr;
    }
}

void guiManager::setColor(std::uint32_t color)
{
    for (guiObject* o : m_objects)
        o->setColor(color);
}

void guiManager::setOffset(float x, float y)
{
    for (guiObject* o : m_objects)
        o->setOffset(x, y);
}

void guiManager::onShow()
{
    for (guiObject* o : m_objects)
        o->onShow();
}

void guiManager::onHide()
{
    m_lastDown = false;
    m_captured = nullptr;
    for (guiObject* o : m_objects)
        o->onHide();
}

void guiManager::reset()
{
    m_lastDown = false;
    m_captured = nullptr;
    for (guiObject* o : m_objects)
        o->reset();
}

void guiManager::reload()
{
    for (guiObject* o : m_objects)
        o->reload();
}

void guiManager::setClipRect(const Engine::cRect* rect)
{
    // A null rect only switches clipping off; the old rectangle is kept but not used.
    m_clipOn = rect != nullptr;
    if (rect != nullptr)
        m_clipRect = *rect;
}

void guiManager::setObjectPosition(std::int32_t id, const Engine::cVector2& point)
{
    if (guiObject* o = getObject(id))
        o->setPosition(point.x, point.y);
}

void guiManager::dumpDepths() const
{
    for (const guiObject* o : m_objects)
        Engine::trace("%f %s", static_cast<double>(o->getDeep()), typeid(*o).name());
}

void guiManager::render()
{
    for (guiObject* o : m_objects)
        if (o->isVisible())
            o->render();
}

std::int32_t guiManager::update(float dt, bool* captured)
{
    Engine::cVector2 p;
    // m_pointer keeps the last position seen while down, so the release frame hit-tests where the
    // pointer was lifted: pressed at (10, 10) and dragged to (50, 50), the release is tested at
    // (50, 50).
    const bool down = isPointerDown(0, &p);
    if (down)
        m_pointer = p;
    std::int32_t clicked = 0;
    // Top-most first. A widget's update may not change the list.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        guiObject* w = *it;
        // Every widget is stepped before any check, including hidden ones and those outside the
        // clip.
        w->update(dt);
        // This tests the pointer, not the widget: with the pointer outside the clip, no widget's
        // hover is touched that frame.
        if (m_clipOn && !Engine::rectContains(m_clipRect, m_pointer))
            continue;
        if (!w->isVisible())
            continue;
        // While one widget holds the capture, every other one loses its hover and is skipped.
        if (m_captured != nullptr && m_captured != w) {
            w->setHover(false);
            continue;
        }
        if (!w->hitTest(m_pointer)) {
            w->setHover(false);
            continue;
        }
        // A disabled widget also captures and consumes the pointer, which blocks the widgets below
        // it, but it gets no hover, hold or button call.
        m_captured = w;
        consumePointer(0);
        if (!w->isEnabled())
            continue;
        w->setHover(true);
        if (down)
            w->onMouseHold(m_pointer);
        // onMouseButton runs only on the frame the pressed state changes; the widget decides
        // whether that change is a click. A press that starts elsewhere and slides onto the widget
        // captures it without a press call, so only its release reaches it.
        if (down != m_lastDown && clicked == 0 && w->onMouseButton(down))
            clicked = w->getId();
    }
    // This reports the capture held during this frame's dispatch, before a release frees it below.
    if (captured != nullptr)
        *captured = m_captured != nullptr;
    if (!down) {
        // The capture ends after the dispatch, so the release frame still went to the capturing
        // widget.
        if (m_captured != nullptr)
            m_captured->setHover(false);
        m_captured = nullptr;
    }
    m_lastDown = down;
    return clicked;
}
