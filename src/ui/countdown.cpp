/*
 * Two timers. cCountDown counts down by the frame times passed to update. cRealTimeCountDown
 * measures elapsed milliseconds on a tick clock and relates the remaining seconds to a wall clock.
 * Both clocks are shared by the whole file, so setClocks replaces them for every real-time
 * countdown at once.
 */
#include "ui/countdown.h"

#include <chrono>

#include "gfx/helpers.h"
#include "platform/clock.h"

#include "safeguards.h"

bool cCountDown::update(float dt)
{
    // Once it has run out, nothing more is subtracted and update keeps returning true.
    if (m_remaining > 0.0f)
        m_remaining -= dt;
    return m_remaining <= 0.0f;
}

namespace {

double systemWallClock()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

cRealTimeCountDown::TickClock g_tick = &Platform::tickCountMs;
cRealTimeCountDown::WallClock g_wall = &systemWallClock;

} // namespace

void cRealTimeCountDown::setClocks(TickClock tick, WallClock wall)
{
    // Passing null restores the default clock.
    g_tick = tick != nullptr ? tick : &Platform::tickCountMs;
    g_wall = wall != nullptr ? wall : &systemWallClock;
}

void cRealTimeCountDown::start(float seconds)
{
    m_startTime = g_tick();
    m_duration = seconds;
}

void cRealTimeCountDown::restart() { m_startTime = g_tick(); }

float cRealTimeCountDown::getRemaining() const
{
    const auto elapsed = static_cast<std::int32_t>(g_tick() - m_startTime);
    // Milliseconds times 0.001 gives seconds: a 10 s duration with 2500 ms elapsed leaves 7.5.
    // After expiry the result goes negative.
    return m_duration - static_cast<float>(elapsed) * 0.001f;
}

double cRealTimeCountDown::getFinishTime() const { return g_wall() + static_cast<double>(getRemaining()); }

void cRealTimeCountDown::setFinishTime(double finish)
{
    m_startTime = g_tick();
    // The counterpart of getFinishTime: a finish time taken there and set back here gives the same
    // remaining time, measured from the moment of this call.
    m_duration = static_cast<float>(finish - g_wall());
}

std::wstring cRealTimeCountDown::formatRemaining() const
{
    const float remaining = getRemaining();
    // Once the time has run out, the text is empty instead of a zero or negative time.
    return remaining > 0.0f ? formatTimeHMSWide(remaining) : std::wstring();
}

std::string cRealTimeCountDown::formatRemainingNarrow() const
{
    const float remaining = getRemaining();
    return remaining > 0.0f ? formatTimeHMS(remaining) : std::string();
}
