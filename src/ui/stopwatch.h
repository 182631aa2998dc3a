#pragma once

#include <cstdint>

/** Measures a span on the steady clock, in whole microseconds. */
class cStopwatch {
public:
    /** Reads the clock's tick frequency. */
    cStopwatch();

    void start();
    void stop();
    /** Microseconds from start to stop, truncated. */
    std::int64_t elapsedMicroseconds() const;

private:
    std::int64_t m_start = 0;
    std::int64_t m_stop = 0;
    std::int64_t m_frequency = 1;
};
