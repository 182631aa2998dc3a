/*
 * Moves one panel between an anchored start and target. load reads the raw points, applyAnchor
 * turns them into screen positions, and update, called once per frame, first applies any pending
 * state between the owner's two callbacks and then steps the position. Requests and arrivals only
 * set the pending state, so those changes always pass through update. enterState changes the state
 * at once and snaps the position.
 */
#include "game/slidingpanel.h"

#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kAnchorBottomRight = 2;
constexpr std::int32_t kAnchorBottomLeft = 3;

} // namespace

cSlidingPanel::cSlidingPanel(tCallback beforeChange, tCallback afterChange, void* owner)
    : m_beforeChange(beforeChange), m_afterChange(afterChange), m_owner(owner)
{
}

Engine::cVector2 cSlidingPanel::anchored(std::int32_t anchor, const Engine::cVector2& point)
{
    const auto w = static_cast<float>(g_screenWidth);
    const auto h = static_cast<float>(g_screenHeight);
    // Example on a 1024x768 screen: a raw point (100, 50) becomes (924, 718) with anchor 2 and
    // (100, 718) with anchor 3.
    if (anchor == kAnchorBottomRight)
        return {w - point.x, h - point.y};
    if (anchor == kAnchorBottomLeft)
        return {point.x, h - point.y};
    return {};
}

void cSlidingPanel::load(const Engine::iXML& node)
{
    gfxReadInt(node, L"anchor", m_anchor);
    gfxReadVector(node, L"start", m_rawStart);
    gfxReadVector(node, L"target", m_rawTarget);
    gfxReadVector(node, L"speed", m_speed);
    gfxReadBool(node, L"inverse", m_inverse);
    // Anchoring must follow the reads because it uses the raw points. The position then stands at
    // the start while the state is still none.
    applyAnchor();
    m_position = m_start;
}

void cSlidingPanel::applyAnchor()
{
    m_start = anchored(m_anchor, m_rawStart);
    m_target = anchored(m_anchor, m_rawTarget);
}

void cSlidingPanel::callBeforeChange() const
{
    if (m_beforeChange != nullptr)
        m_beforeChange(m_owner);
}

void cSlidingPanel::callAfterChange() const
{
    if (m_afterChange != nullptr)
        m_afterChange(m_owner);
}

void cSlidingPanel::enterState(std::int32_t state, bool callBefore)
{
    if (callBefore)
        callBeforeChange();
    m_state = state;
    callAfterChange();
    if (state == kClosed)
        m_position = m_start;
    else if (state == kOpen)
        m_position = m_target;
}

void cSlidingPanel::update(float dt)
{
    // The pending state is applied before the move. A panel asked to open this frame already moves
    // this frame, while an arrival found during the move takes effect only at the next update.
    if (m_pendingState != kNone) {
        callBeforeChange();
        m_state = m_pendingState;
        m_pendingState = kNone;
        callAfterChange();
    }
    if (m_state == kOpening)
        moveOpening(dt);
    else if (m_state == kClosing)
        moveClosing(dt);
}

// The state entered on arrival takes effect, with its callbacks, at the next update.
void cSlidingPanel::moveOpening(float dt)
{
    const float x = m_position.x + m_speed.x * dt;
    // Arrival is judged on x alone, in the direction m_inverse picks. Example: x 100, speed 200
    // and dt 0.5 give 200, which arrives at a target x of 150, so the position snaps to the
    // target, y included.
    const bool arrived = m_inverse ? x <= m_target.x : x >= m_target.x;
    if (arrived) {
        m_pendingState = kOpen;
        m_position = m_target;
        return;
    }
    m_position.x = x;
    m_position.y += m_speed.y * dt;
}

void cSlidingPanel::moveClosing(float dt)
{
    const float x = m_position.x - m_speed.x * dt;
    // Closing mirrors opening: the speed is subtracted, and arrival is judged against the start
    // rather than the target.
    const bool arrived = m_inverse ? x >= m_start.x : x <= m_start.x;
    if (arrived) {
        m_pendingState = kClosed;
        m_position = m_start;
        return;
    }
    m_position.x = x;
    m_position.y -= m_speed.y * dt;
}
