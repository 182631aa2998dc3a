#include "logic/frametimer.h"

#include <gtest/gtest.h>

namespace {

// A millisecond counter the test moves by hand; sleeping moves it too unless
// the test wants frames that take no time at all.
class cFakeClock final : public Engine::iTimeSource {
public:
    uint32_t now = 1000;
    bool sleepAdvances = true;
    uint32_t sleptMs = 0;
    int yields = 0;

    uint32_t tickCountMs() override { return now; }
    void sleepMs(uint32_t ms) override
    {
        sleptMs += ms;
        if (sleepAdvances)
            now += ms;
    }
    void yield() override { ++yields; }
};

constexpr float kMaxStep = 1.0f / 15.0f;

TEST(Timer, EarlyFrameSleepsOutTheMinimumFrameTime)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    clock.now += 2; // the frame's own work took 2 ms
    timer.update();
    EXPECT_EQ(clock.sleptMs, 3u);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.005f, 1e-6f);
    EXPECT_NEAR(timer.getTime(), 0.005f, 1e-6f);

    clock.now += 10; // a slow frame only yields
    timer.update();
    EXPECT_EQ(clock.sleptMs, 3u);
    EXPECT_EQ(clock.yields, 1);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.010f, 1e-6f);
}

TEST(Timer, LongGapIsClampedToOneOverMinFpsAndRaisesTheRenderFlag)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    timer.takeRenderFlag();
    clock.now += 3000; // a long load or a suspension
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), kMaxStep);
    EXPECT_TRUE(timer.takeRenderFlag());
    EXPECT_NEAR(timer.getTime(), 3.0f, 1e-3f); // the clock keeps the whole gap

    timer.setMinFps(2.0f); // the new limit holds at once
    clock.now += 3000;
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(timer.getMinFps(), 2.0f);
}

TEST(Timer, StepWithinOneMillisecondIsNeverZero)
{
    cFakeClock clock;
    clock.sleepAdvances = false;
    Engine::cTimer timer(&clock);
    timer.update();
    EXPECT_EQ(timer.getRealDeltaTime(), Engine::cTimer::kMinStep);
    EXPECT_GT(timer.getDeltaTime(), 0.0f);
}

TEST(Timer, CounterWrapAroundCountsAsOneMillisecond)
{
    cFakeClock clock;
    clock.now = 0xFFFFFFF0u;
    clock.sleepAdvances = false;
    Engine::cTimer timer(&clock);
    clock.now = 5; // wrapped before the first measurement
    timer.update();
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.001f, 1e-6f);
}

TEST(Timer, SpeedScalesTheStepButNotTheClock)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    timer.setSpeed(2.0f);
    EXPECT_FLOAT_EQ(timer.getSpeed(), 2.0f);
    clock.now += 10;
    timer.update();
    EXPECT_NEAR(timer.getDeltaTime(), 0.020f, 1e-6f);
    EXPECT_EQ(timer.getScaledDeltaTime(), timer.getDeltaTime());
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.010f, 1e-6f);

    timer.setSpeed(0.0f);
    clock.now += 10;
    timer.update();
    EXPECT_EQ(timer.getDeltaTime(), 0.0f);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.010f, 1e-6f);
    EXPECT_NEAR(timer.getTime(), 0.020f, 1e-6f);
}

TEST(Timer, ResetMakesThisAndTheNextStepZero)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    clock.now += 10;
    timer.resetFrameTime();
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    clock.now += 10;
    timer.update();
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    EXPECT_EQ(timer.getDeltaTime(), 0.0f);
    clock.now += 10;
    timer.update();
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.010f, 1e-6f);
    EXPECT_NEAR(timer.getTime(), 0.030f, 1e-6f);
}

// The frame that finishes a load resets the step in its middle: the next
// frame is paced against the frame before, so it waits out only what is left
// of the shortest frame, not a whole frame after the reset.
TEST(Timer, AResetDoesNotDelayTheNextFrame)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    clock.now += 5;
    timer.update(); // a full frame of work: no sleep
    ASSERT_EQ(clock.sleptMs, 0u);
    clock.now += 3; // the load
    timer.resetFrameTime();
    EXPECT_EQ(clock.sleptMs, 0u) << "a reset is no frame of its own";
    clock.now += 1;
    timer.update();
    EXPECT_EQ(clock.sleptMs, 1u) << "4 ms of the 5 ms frame were spent before the next frame";
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    clock.now += 5;
    timer.update();
    EXPECT_EQ(clock.sleptMs, 1u);
    EXPECT_NEAR(timer.getTime(), 0.015f, 1e-6f);
}

TEST(Timer, FpsAndRenderFlagFollowTheFrameRate)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    EXPECT_TRUE(timer.takeRenderFlag()); // raised at construction
    EXPECT_FALSE(timer.takeRenderFlag());
    EXPECT_FALSE(timer.setRenderFlag(true));
    EXPECT_TRUE(timer.setRenderFlag(false));
    for (int i = 0; i < 100; ++i) {
        clock.now += 8; // slower than the 5 ms minimum: no sleep
        timer.update();
    }
    EXPECT_NEAR(timer.getFps(), 125.0f, 1.0f);
    // Render rate 200 over 125 fps: the flag is raised on every frame.
    clock.now += 8;
    timer.update();
    EXPECT_TRUE(timer.takeRenderFlag());
}

// Hours into a session the clock must still resolve single milliseconds:
// frames of 5 ms keep measuring 5 ms and 200 frames per second.
TEST(Timer, ClockKeepsMillisecondsAfterHoursOfPlay)
{
    cFakeClock clock;
    Engine::cTimer timer(&clock);
    clock.now += 5u * 3600u * 1000u;
    timer.update();
    for (int i = 0; i < 400; ++i)
        timer.update(); // each frame sleeps out the 5 ms minimum
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.005f, 1e-6f);
    EXPECT_NEAR(timer.getFps(), 200.0f, 1.0f);
}

} // namespace
