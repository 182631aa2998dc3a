#include "gui/countdown.h"

#include <chrono>
#include <cmath>

#include "gfx/helpers.h"
#include "mathutil.h"
#include "platform/clock.h"

#include "safeguards.h"

namespace {

double systemWallClock()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/** Milliseconds of the monotonic counter in all 64 bits: it never wraps while the program runs. */
std::uint64_t monotonicMs() { return Platform::performanceCounter() / (Platform::performanceFrequency() / 1000u); }

cRealTimeCountDown::TickClock g_tick = &monotonicMs;
cRealTimeCountDown::WallClock g_wall = &systemWallClock;

} // namespace

void cRealTimeCountDown::setClocks(TickClock tick, WallClock wall)
{
    g_tick = tick != nullptr ? tick : &monotonicMs;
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
    // The difference in 64 bits: a 32-bit one turns negative after 24.8 days of running.
    const auto elapsed = static_cast<std::int64_t>(g_tick() - m_startTime);
    return static_cast<float>(static_cast<double>(m_duration) - static_cast<double>(elapsed) * 0.001);
}

std::int64_t cRealTimeCountDown::getFinishTime() const
{
    // A duration that is not a number or lies beyond the 64-bit range (an
    // endless cool-down) reads as 0 or the range's end.
    return Engine::truncateTo<std::int64_t>(std::floor(g_wall() + static_cast<double>(getRemaining())));
}

void cRealTimeCountDown::setFinishTime(std::int64_t finish)
{
    m_startTime = g_tick();
    m_duration = static_cast<float>(static_cast<double>(finish) - g_wall());
}

std::wstring cRealTimeCountDown::formatRemaining() const
{
    const float remaining = getRemaining();
    return remaining > 0.0f ? formatTimeHMSWide(remaining) : std::wstring();
}

std::string cRealTimeCountDown::formatRemainingNarrow() const
{
    const float remaining = getRemaining();
    return remaining > 0.0f ? formatTimeHMS(remaining) : std::string();
}
