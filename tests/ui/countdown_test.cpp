// Count-downs: frame-time steps, and the real-time count on an injected clock.

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "gui/countdown.h"

namespace {

std::uint64_t g_tick = 0;
double g_wall = 0.0;

class RealTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_tick = 5000;
        g_wall = 1.7e9;
        cRealTimeCountDown::setClocks([] { return g_tick; }, [] { return g_wall; });
    }
    void TearDown() override { cRealTimeCountDown::setClocks(nullptr, nullptr); }

    static void advance(std::uint32_t ms)
    {
        g_tick += ms;
        g_wall += ms * 0.001;
    }
};

TEST(CountDown, NewIsFinishedAndARestartCountsTheDurationOff)
{
    cCountDown timer(2.0f);
    EXPECT_TRUE(timer.isFinished());
    EXPECT_TRUE(timer.update(0.5f));
    EXPECT_FLOAT_EQ(timer.getRemaining(), 0.0f);

    timer.restart();
    EXPECT_FALSE(timer.update(0.5f));
    EXPECT_FALSE(timer.update(0.5f));
    EXPECT_FALSE(timer.update(0.5f));
    EXPECT_TRUE(timer.update(0.5f));
    // Once run out it stays where the last step left it.
    EXPECT_TRUE(timer.update(0.5f));
    EXPECT_FLOAT_EQ(timer.getRemaining(), 0.0f);

    timer.setDuration(0.1f);
    timer.restart();
    EXPECT_TRUE(timer.update(0.5f));
    EXPECT_FLOAT_EQ(timer.getRemaining(), -0.4f);
}

TEST_F(RealTime, CountsClockTimeAndFormatsWhatIsLeft)
{
    cRealTimeCountDown count;
    count.start(10.0f);
    advance(4000);
    EXPECT_FLOAT_EQ(count.getRemaining(), 6.0f);
    EXPECT_EQ(count.formatRemaining(), L"00:00:06");
    advance(500);
    EXPECT_EQ(count.formatRemaining(), L"00:00:05");
    EXPECT_EQ(count.formatRemainingNarrow(), "00:00:05");
    // Never "00:00:00": empty once the time is up, and negative after it.
    advance(5500);
    EXPECT_EQ(count.formatRemaining(), L"");
    EXPECT_EQ(count.formatRemainingNarrow(), "");
    advance(1000);
    EXPECT_NEAR(count.getRemaining(), -1.0f, 1e-5f);

    count.restart();
    EXPECT_FLOAT_EQ(count.getRemaining(), 10.0f);
}

TEST_F(RealTime, RunsOnPastTheThirtyTwoBitRangeOfTheClock)
{
    g_tick = 0xFFFFFFFFu - 1000u;
    cRealTimeCountDown count;
    count.start(10.0f);
    advance(3000);
    EXPECT_FLOAT_EQ(count.getRemaining(), 7.0f);
}

// A program left running for a month: 30 days of 40 are gone, 10 are left
// (a 32-bit difference of milliseconds turns negative after 24.8 days).
TEST_F(RealTime, CountsLongerThanTwentyFiveDays)
{
    constexpr float kDay = 86400.0f;
    cRealTimeCountDown count;
    count.start(40.0f * kDay);
    for (int day = 0; day < 30; ++day)
        advance(86400000u);
    EXPECT_NEAR(count.getRemaining(), 10.0f * kDay, 1.0f);
    EXPECT_EQ(count.formatRemaining(), L"240:00:00");
}

TEST_F(RealTime, AFinishTimeSurvivesARestartOfTheMonotonicClock)
{
    cRealTimeCountDown count;
    count.start(3600.0f);
    advance(600000);
    const std::int64_t finish = count.getFinishTime();
    EXPECT_EQ(finish, 1700000000 + 3600);

    // The machine restarts: the monotonic clock begins again, the calendar runs on.
    g_tick = 42;
    g_wall += 60.0;
    cRealTimeCountDown restored;
    restored.setFinishTime(finish);
    EXPECT_FLOAT_EQ(restored.getRemaining(), 3000.0f - 60.0f);
    EXPECT_EQ(restored.formatRemaining(), L"00:49:00");

    // A finish time already passed gives a finished count.
    cRealTimeCountDown late;
    late.setFinishTime(static_cast<std::int64_t>(g_wall) - 5);
    EXPECT_LT(late.getRemaining(), 0.0f);
    EXPECT_EQ(late.formatRemaining(), L"");
}

TEST_F(RealTime, AFinishTimeIsWholeSecondsAndStaysInRangeForEndlessCounts)
{
    g_wall = 1.7e9 + 0.75;
    cRealTimeCountDown count;
    count.start(10.0f);
    EXPECT_EQ(count.getFinishTime(), 1700000010) << "rounded down to a whole second";

    count.start(std::numeric_limits<float>::infinity());
    EXPECT_EQ(count.getFinishTime(), std::numeric_limits<std::int64_t>::max());
    count.start(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(count.getFinishTime(), 0);

    // Far-off finish times come back as far-off counts, not as wrapped ones.
    cRealTimeCountDown restored;
    restored.setFinishTime(std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(restored.getRemaining(), 1e18f);
    restored.setFinishTime(std::numeric_limits<std::int64_t>::min());
    EXPECT_LT(restored.getRemaining(), 0.0f);
}

TEST(RealTimeClock, TheSystemClocksTell)
{
    cRealTimeCountDown count;
    count.start(100.0f);
    EXPECT_LE(count.getRemaining(), 100.0f);
    EXPECT_GT(count.getRemaining(), 90.0f);
    // A finish time on the calendar, not on the uptime clock.
    EXPECT_GT(count.getFinishTime(), 1500000000);
}

} // namespace
