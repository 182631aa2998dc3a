#pragma once

#include <cstdint>

#include "vector2.h"

namespace Engine {
class iXML;
}

/**
 * The motion record of one panel of the towers bar: it slides a group of
 * widgets between its closed position (start) and its open position
 * (target) at a fixed speed. A request, or an arrival, only sets the pending
 * state; the next update applies it, between the owner's before-change and
 * after-change callbacks, before moving, so that the owner can rewire the
 * panel's button around every change.
 */
class cSlidingPanel {
public:
    /** States: 0 closed, 1 opening, 2 open, 3 closing; 4 stands for none. */
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kOpening = 1;
    static constexpr std::int32_t kOpen = 2;
    static constexpr std::int32_t kClosing = 3;
    static constexpr std::int32_t kNone = 4;

    using tCallback = void (*)(void* owner);

    cSlidingPanel(tCallback beforeChange, tCallback afterChange, void* owner);

    /**
     * The motion element: "anchor", "start", "target", "speed", "inverse"; a
     * missing attribute leaves 0. The position goes to the start.
     */
    void load(const Engine::iXML& node);
    /** Applies a pending state, then moves while opening or closing; arrival is tested on x. */
    void update(float dt);
    /**
     * Enters a state at once (the owner's layout): the before-change callback
     * when asked, the state, the after-change callback; a closed panel stands
     * at its start, an open one at its target.
     */
    void enterState(std::int32_t state, bool callBefore);
    /** Start and target anew from the values read, for the current screen size. */
    void applyAnchor();

    void requestOpen() { m_pendingState = kOpening; }
    void requestClose() { m_pendingState = kClosing; }
    void callBeforeChange() const;
    void callAfterChange() const;

    /**
     * A point measured from the anchored screen corner: anchor 2 the
     * bottom-right, 3 the bottom-left; any other anchor gives (0, 0).
     */
    static Engine::cVector2 anchored(std::int32_t anchor, const Engine::cVector2& point);

    std::int32_t getState() const { return m_state; }
    std::int32_t getPendingState() const { return m_pendingState; }
    const Engine::cVector2& getSpeed() const { return m_speed; }
    const Engine::cVector2& getStart() const { return m_start; }
    const Engine::cVector2& getTarget() const { return m_target; }
    const Engine::cVector2& getPosition() const { return m_position; }
    void setSpeed(const Engine::cVector2& speed) { m_speed = speed; }
    void setStart(const Engine::cVector2& start) { m_start = start; }
    void setTarget(const Engine::cVector2& target) { m_target = target; }
    void setPosition(const Engine::cVector2& position) { m_position = position; }
    bool isInverse() const { return m_inverse; }
    void setInverse(bool inverse) { m_inverse = inverse; }
    std::int32_t getAnchor() const { return m_anchor; }
    const Engine::cVector2& getRawStart() const { return m_rawStart; }
    const Engine::cVector2& getRawTarget() const { return m_rawTarget; }
    /** Opening or open. */
    bool isOpening() const { return m_state == kOpening || m_state == kOpen; }

    cSlidingPanel(const cSlidingPanel&) = delete;
    cSlidingPanel& operator=(const cSlidingPanel&) = delete;

private:
    void moveOpening(float dt);
    void moveClosing(float dt);

    std::int32_t m_state = kNone;
    std::int32_t m_pendingState = kNone;
    Engine::cVector2 m_speed;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    Engine::cVector2 m_position;
    bool m_inverse = false;
    tCallback m_beforeChange;
    tCallback m_afterChange;
    void* m_owner;
    std::int32_t m_anchor = 0;
    Engine::cVector2 m_rawStart;
    Engine::cVector2 m_rawTarget;
};
