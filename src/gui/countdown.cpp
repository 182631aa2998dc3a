#include "gui/countdown.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "gfx/helpers.h"
#include "platform/clock.h"

#include "safeguards.h"

bool cCountDown::update(float dt)
{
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
    return m_duration - static_cast<float>(elapsed) * 0.001f;
}

std::int64_t cRealTimeCountDown::getFinishTime() const
{
    // A duration that is not a number or lies beyond the 64-bit range (an
    // endless cool-down) must not make the conversion undefined.
    const double finish = std::floor(g_wall() + static_cast<double>(getRemaining()));
    if (std::isnan(finish))
        return 0;
    constexpr double kLimit = 9.2e18;
    if (finish >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (finish <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(finish);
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
