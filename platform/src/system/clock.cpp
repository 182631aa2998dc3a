/*
 * Reads the monotonic POSIX clock as a wrapping millisecond tick or a nanosecond counter, and
 * sleeps or yields.
 */
#include "platform/clock.h"

#include <ctime>
#include <sched.h>

namespace Platform {

uint32_t tickCountMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Truncation to 32 bits wraps the tick every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(ms);
}

uint64_t performanceCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t performanceFrequency() { return 1000000000u; }

void sleepMs(uint32_t ms)
{
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // nanosleep stores the time left in ts, so an interrupted sleep resumes with only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

} // namespace Platform
