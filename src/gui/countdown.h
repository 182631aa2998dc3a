#pragma once

#include <cstdint>
#include <string>

/**
 * A count-down on the frame time its owner feeds it. A new one has nothing
 * left, so it reads as finished until it is restarted.
 */
class cCountDown {
public:
    explicit cCountDown(float duration) : m_duration(duration) {}
    virtual ~cCountDown() = default;

    void setDuration(float duration) { m_duration = duration; }
    float getDuration() const { return m_duration; }
    void restart() { m_remaining = m_duration; }
    /** Counts dt off while time remains (the last step may take it below 0); true once nothing remains. */
    bool update(float dt)
    {
        if (m_remaining > 0.0f)
            m_remaining -= dt;
        return m_remaining <= 0.0f;
    }
    float getRemaining() const { return m_remaining; }
    bool isFinished() const { return m_remaining <= 0.0f; }

private:
    float m_duration;
    float m_remaining = 0.0f;
};

/**
 * A count-down on the monotonic millisecond clock, so that it runs on while
 * the game is paused or not updated. The clock and the elapsed time are
 * 64-bit, so that a count keeps its sense however long the program runs.
 *
 * Its finish time is saved as whole wall-clock seconds since the epoch in a
 * 64-bit integer: the monotonic clock restarts with the machine, so a reading
 * of it saved before a restart would mean nothing after it, and a float (or a
 * six-digit text of one) would lose hours of epoch seconds.
 */
class cRealTimeCountDown {
public:
    /** Milliseconds of a monotonic clock. */
    using TickClock = std::uint64_t (*)();
    /** Wall-clock seconds since the epoch. */
    using WallClock = double (*)();

    cRealTimeCountDown() = default;
    virtual ~cRealTimeCountDown() = default;

    /** Replaces the clocks (tests); null puts the system's back. */
    static void setClocks(TickClock tick, WallClock wall);

    /** Counts the seconds from now. */
    void start(float seconds);
    /** Counts the same duration again from now. */
    void restart();
    /** Seconds left; negative once the time is up. */
    float getRemaining() const;
    /** The moment the count ends, in whole wall-clock seconds since the epoch (rounded down,
        held within the 64-bit range): the value to save. */
    std::int64_t getFinishTime() const;
    /** Counts towards a saved finish time; one already passed gives a finished count. */
    void setFinishTime(std::int64_t finish);
    /** "HH:MM:SS" of the time left, rounded down; empty once the time is up. */
    std::wstring formatRemaining() const;
    /** formatRemaining as UTF-8. */
    std::string formatRemainingNarrow() const;

private:
    float m_duration = 0.0f;
    std::uint64_t m_startTime = 0;
};
