#pragma once

#include <cstdint>

namespace Platform {

/** Milliseconds of a monotonic clock, truncated to 32 bits (it wraps after about 49 days). */
uint32_t tickCountMs();

/** Sleeps the calling thread for the given number of milliseconds (0 yields). */
void sleepMs(uint32_t ms);

/** A reading of the high-resolution monotonic counter, in counts of performanceFrequency. */
uint64_t performanceCounter();
/** Counts per second of performanceCounter. */
uint64_t performanceFrequency();

} // namespace Platform
