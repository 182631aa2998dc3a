#pragma once

#include <cstdint>

namespace Engine {

/**
 * Process-wide file access counters, kept in this order. Times are
 * milliseconds of Platform::tickCountMs(); counts are numbers of operations.
 * Written on the window thread only, without locking.
 */
struct sFileProfiler {
    uint32_t constructionTime;  ///< duration of the file manager's construction
    uint32_t openTime;          ///< sum of successful opens
    uint32_t openCount;         ///< successful opens (names not found are not counted)
    uint32_t readTime;          ///< sum of disk and pack read durations
    uint32_t readCount;         ///< read calls, reads of 0 bytes included
    uint32_t readSize;          ///< bytes delivered by disk reads plus bytes requested from pack reads
    uint32_t xmlTime;           ///< duration of the latest XML request (stored, not added)
    uint32_t xmlCount;          ///< XML requests
    uint32_t getResourceTime;   ///< sum of texture creations
    uint32_t getResourceCount;  ///< texture creations
    uint32_t loadMainMenuTime;
    uint32_t loadMapTime;
    uint32_t loadGameLevelTime;
};

extern sFileProfiler g_fileProfiler;

/** Sets every counter to 0. */
void resetFileProfiler();

/** Adds one read of the given duration and size. */
void profileRead(uint32_t startMs, uint32_t bytes);

/** Writes the counters through Engine::trace, one call per line. */
void printProfilerReport();

} // namespace Engine
