#include "ui/stopwatch.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t ticks() { return Clock::now().time_since_epoch().count(); }

} // namespace

cStopwatch::cStopwatch() : m_frequency(Clock::period::den / Clock::period::num) {}

void cStopwatch::start() { m_start = ticks(); }

void cStopwatch::stop() { m_stop = ticks(); }

std::int64_t cStopwatch::elapsedMicroseconds() const
{
    // In double: the clock counts nanoseconds, so a 64-bit product would overflow after hours.
    const double scaled = static_cast<double>(m_stop - m_start) * 1000000.0;
    return static_cast<std::int64_t>(scaled / static_cast<double>(m_frequency));
}
