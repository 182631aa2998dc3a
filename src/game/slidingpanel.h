#pragma once

#include <cstdint>

/**
 * The motion record of one panel of the towers bar: it slides a group of
 * widgets between its closed and its open position. A request only sets the
 * pending state; the panel's update applies it.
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

    void requestOpen() { m_pendingState = kOpening; }
    void requestClose() { m_pendingState = kClosing; }

    std::int32_t getState() const { return m_state; }
    std::int32_t getPendingState() const { return m_pendingState; }

    cSlidingPanel(const cSlidingPanel&) = delete;
    cSlidingPanel& operator=(const cSlidingPanel&) = delete;

private:
    std::int32_t m_state = kNone;
    std::int32_t m_pendingState = kNone;
    // The owner rewires its panel button around every change of state.
    [[maybe_unused]] tCallback m_beforeChange;
    [[maybe_unused]] tCallback m_afterChange;
    [[maybe_unused]] void* m_owner;
};
