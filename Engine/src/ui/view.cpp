/*
 * Keeps a tree of views and passes visibility, enable and absolute-enable state from parent to
 * child. Each view holds its own flags and cached copies of its parent's state. Changes travel
 * down through the onParent hooks, which subscribe the view to the view sets or unsubscribe it.
 * Fades and closing join the transitions list and move transparency each frame; a finished close
 * hands the view to cScavenger for deletion. Child walks go over snapshots, so hooks may add or
 * remove views during a walk.
 */
#include "ui/view.h"

#include <cassert>
#include <vector>

#include "timer.h"
#include "ui/attributes.h"
#include "ui/scavenger.h"
#include "ui/viewsets.h"
#include "xml.h"

namespace Engine {

namespace {

// Hooks may change the tree while a parent walks its children; the walk goes
// over a snapshot and skips the children that left in the meantime.
template <class Fn>
void eachChild(const std::set<cView*>& children, Fn fn)
{
    const std::vector<cView*> snapshot(children.begin(), children.end());
    for (cView* child : snapshot) {
        if (children.count(child) != 0)
            fn(child);
    }
}

} // namespace

// Registers with the parent and copies the parent's current state into the cached flags.
cView::cView(cView* parent) : m_parent(parent)
{
    if (m_parent != nullptr) {
        m_parent->addChild(this);
        inheritFromParent();
    }
}

// The copy becomes a sibling under the same parent; children are not copied. It subscribes to the
// sets its own flags call for.
cView::cView(const cView& other)
    : m_transparencySpeed(other.m_transparencySpeed),
      m_parent(other.m_parent),
      m_visible(other.m_visible),
      m_enabled(other.m_enabled),
      m_absoluteEnabled(other.m_absoluteEnabled),
      m_flagged(other.m_flagged)
{
    if (m_parent != nullptr) {
        m_parent->addChild(this);
        inheritFromParent();
    }
    if (isEnabled())
        subscribeView(this);
    if (isAbsoluteEnabled())
        subscribeAbsoluteView(this);
}

// Each child's destructor removes it from m_children, which is what ends the loop. The assert
// allows deletion only during a scavenger free pass or after the exit flag is raised.
cView::~cView()
{
    leaveTransitions(this);
    while (!m_children.empty())
        delete *m_children.begin();
    if (m_parent != nullptr)
        m_parent->removeChild(this);
    unsubscribeView(this);
    unsubscribeAbsoluteView(this);
    assert(cScavenger::isNowFreeing());
    cScavenger::withdraw(this);
}

void cView::inheritFromParent()
{
    m_parentEnabled = m_parent->isEnabled();
    m_parentVisible = m_parent->isVisible();
    m_parentAbsoluteEnabled = m_parent->isAbsoluteEnabled();
}

void cView::flagSubtree()
{
    eachChild(m_children, [](cView* child) { child->flagSubtree(); });
    m_flagged = true;
}

void cView::unflagSubtree()
{
    eachChild(m_children, [](cView* child) { child->unflagSubtree(); });
    m_flagged = false;
}

void cView::addChild(cView* child) { m_children.insert(child); }

void cView::removeChild(cView* child) { m_children.erase(child); }

// The locals start false, so a missing attribute hides and disables the view. Absolute enable is
// only ever switched on here.
void cView::load(const iXML* node)
{
    if (node == nullptr)
        return;
    bool visible = false;
    bool enabled = false;
    bool absolute = false;
    readAttributeBool(*node, L"Visible", visible);
    readAttributeBool(*node, L"Enable", enabled);
    readAttributeFloat(*node, L"TranparencySpeed", m_transparencySpeed);
    readAttributeBool(*node, L"AbsoluteEnable", absolute);

    if (visible)
        show();
    else
        hide();
    if (enabled)
        enable();
    else
        disable();
    if (absolute)
        absoluteEnable();
}

void cView::onShow()
{
    if (isEnabled()) {
        onEnable();
        eachChild(m_children, [](cView* child) { child->onParentEnabled(); });
    }
    // Children hear about the parent being shown after any enable hooks have run.
    eachChild(m_children, [](cView* child) { child->onParentShown(); });
    m_transition = kNone;
}

void cView::onHide()
{
    if (isEnabled()) {
        onDisable();
        eachChild(m_children, [](cView* child) { child->onParentDisabled(); });
    }
    eachChild(m_children, [](cView* child) { child->onParentHidden(); });
    m_transition = kNone;
}

void cView::onTransparencyChanged()
{
    eachChild(m_children, [](cView* child) { child->onTransparencyChanged(); });
}

void cView::onEnable() { subscribeView(this); }
void cView::onDisable() { unsubscribeView(this); }
void cView::onAbsoluteEnable() { subscribeAbsoluteView(this); }
void cView::onAbsoluteDisable() { unsubscribeAbsoluteView(this); }

// Children are told only when the value actually changes.
void cView::changeTransparency(float value)
{
    if (m_transparency != value) {
        m_transparency = value;
        onTransparencyChanged();
    }
    m_transparency = value;
}

// Transparency jumps straight to full. While the parent is hidden, onShow waits until
// onParentShown.
void cView::show()
{
    m_visible = true;
    changeTransparency(1.0f);
    if (m_parentVisible)
        onShow();
}

void cView::hide()
{
    m_visible = false;
    changeTransparency(0.0f);
    onHide();
    eachChild(m_children, [](cView* child) { child->onParentHidden(); });
}

// A view that is itself hidden records the parent's state but passes nothing on to its children.
void cView::onParentShown()
{
    m_parentVisible = true;
    if (!m_visible)
        return;
    if (isEnabled())
        onEnable();
    eachChild(m_children, [](cView* child) { child->onParentShown(); });
    onShow();
}

void cView::onParentHidden()
{
    m_parentVisible = false;
    eachChild(m_children, [](cView* child) { child->onParentHidden(); });
    onHide();
}

// Nothing happens when the view is already enabled. Children are notified before the view's own
// onEnable.
void cView::enable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    if (m_parentEnabled && m_visible && m_parentVisible) {
        eachChild(m_children, [](cView* child) { child->onParentEnabled(); });
        onEnable();
    }
}

// Disabling notifies children whether or not the view is visible.
void cView::disable()
{
    if (!m_enabled)
        return;
    m_enabled = false;
    eachChild(m_children, [](cView* child) { child->onParentDisabled(); });
    onDisable();
}

void cView::onParentEnabled()
{
    m_parentEnabled = true;
    if (m_enabled && m_visible && m_parentVisible) {
        eachChild(m_children, [](cView* child) { child->onParentEnabled(); });
        onEnable();
    }
}

void cView::onParentDisabled()
{
    m_parentEnabled = false;
    eachChild(m_children, [](cView* child) { child->onParentDisabled(); });
    onDisable();
}

void cView::absoluteEnable()
{
    if (m_absoluteEnabled)
        return;
    m_absoluteEnabled = true;
    if (m_parentAbsoluteEnabled) {
        eachChild(m_children, [](cView* child) { child->onParentAbsoluteEnabled(); });
        onAbsoluteEnable();
    }
}

void cView::absoluteDisable()
{
    if (!m_absoluteEnabled)
        return;
    m_absoluteEnabled = false;
    eachChild(m_children, [](cView* child) { child->onParentAbsoluteDisabled(); });
    onAbsoluteDisable();
}

void cView::onParentAbsoluteEnabled()
{
    m_parentAbsoluteEnabled = true;
    if (m_absoluteEnabled) {
        eachChild(m_children, [](cView* child) { child->onParentAbsoluteEnabled(); });
        onAbsoluteEnable();
    }
}

void cView::onParentAbsoluteDisabled()
{
    m_parentAbsoluteEnabled = false;
    eachChild(m_children, [](cView* child) { child->onParentAbsoluteDisabled(); });
    onAbsoluteDisable();
}

// Detaching treats the view as a root with a shown parent. When a parent is attached, only the
// cached visible and enabled flags that differ from it trigger the matching hook.
void cView::setParent(cView* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent != nullptr)
        m_parent->removeChild(this);
    m_parent = parent;
    if (m_parent == nullptr) {
        onParentShown();
        return;
    }
    m_parent->addChild(this);
    if (m_parentVisible != m_parent->isVisible()) {
        if (!m_parentVisible)
            onParentShown();
        else
            onParentHidden();
    }
    if (m_parentEnabled != m_parent->isEnabled()) {
        if (!m_parentEnabled)
            onParentEnabled();
        else
            onParentDisabled();
    }
}

// The view counts as visible at once, and its transparency climbs from its current value.
void cView::fadeIn()
{
    m_visible = true;
    if (m_parentVisible)
        onShow();
    joinTransitions(this);
    m_transition = kFadingIn;
}

// Input stops at once, but the view stays visible until transparency reaches zero and the
// transition calls hide.
void cView::fadeOut()
{
    joinTransitions(this);
    m_transition = kFadingOut;
    if (m_enabled) {
        onDisable();
        eachChild(m_children, [](cView* child) { child->onParentDisabled(); });
    }
}

// Like a fade-out, but it also clears both enable flags. At zero the view is discarded.
void cView::close()
{
    joinTransitions(this);
    m_transition = kClosing;
    disable();
    absoluteDisable();
}

// Child views fade too: a fade that never advanced would hold back every
// view's per-frame update for good.
void cView::updateTransparency()
{
    // Each frame's step is delta time × speed: speed 2 at 0.016 s gives 0.032, about 31 frames to
    // fade from 1 to 0. With no timer the step is 0.
    const float step = iTime::s_instance != nullptr ? iTime::s_instance->getDeltaTime() * m_transparencySpeed : 0.0f;
    switch (m_transition) {
    case kFadingIn:
        m_transparency += step;
        if (m_transparency >= 1.0f)
            m_transition = kNone;
        break;
    case kFadingOut:
        m_transparency -= step;
        if (m_transparency <= 0.0f) {
            hide();
            m_transition = kNone;
        }
        break;
    case kClosing:
        m_transparency -= step;
        if (m_transparency <= 0.0f) {
            m_transition = kNone;
            hide();
            // The view is only queued here; the next cScavenger::free deletes it.
            cScavenger::discard(this);
        }
        break;
    default:
        break;
    }
    onTransparencyChanged();
}

void cView::destroyChildren()
{
    while (!m_children.empty())
        delete *m_children.begin();
    if (m_parent != nullptr)
        m_parent->removeChild(this);
}

void cView::forEachChild(void (*fn)(cView*))
{
    eachChild(m_children, fn);
}

void cView::forEachChild(void (*fn)(cView*, void*), void* argument)
{
    eachChild(m_children, [fn, argument](cView* child) { fn(child, argument); });
}

// Pre-order walk: each view is visited before its children.
void cView::forEachDescendant(void (*fn)(cView*))
{
    fn(this);
    eachChild(m_children, [fn](cView* child) { child->forEachDescendant(fn); });
}

bool cView::isValid(const void*) { return true; }

} // namespace Engine
