/*
 * Checks the frame driver cLogic. Each update advances the timer, renders, runs the update handler
 * with the timer's step and frees deferred objects. The tests also cover loading, suspension,
 * pause, the update-rate measure and the handler slots. A fake timer supplies the step, clock and
 * render flag, and the global g_calls records every handler and hook call. SetUp clears g_calls
 * and installs the handlers before each test, and TearDown removes the process-wide deferred-free
 * hook.
 */
#include "logic/framedriver.h"

#include <vector>

#include <gtest/gtest.h>

#include "timer.h"

namespace {

// A timer whose clock the test sets; counts how often the frame advanced it.
class cFakeTime final : public Engine::iTime {
public:
    // Counts update() calls, so a test can tell whether a frame advanced the timer; the suspended
    // frame must leave it at zero.
    int updates = 0;
    // Returned by getTime; the update-rate test sets it by hand, 25 ms per frame.
    float time = 0.0f;
    // Returned as the plain, real and scaled step alike, so the update handler's argument can be
    // checked against one number.
    float step = 0.01f;
    bool renderFlag = false;
    // Read back through isLoading; the loading test flips it to start and end a loading stretch.
    bool loading = false;

    void update() override { ++updates; }
    void setLoading(bool value) override { loading = value; }
    bool isLoading() const override { return loading; }
    void resetFrameTime() override {}
    float getDeltaTime() const override { return step; }
    float getRealDeltaTime() const override { return step; }
    float getSpeed() const override { return 1.0f; }
    void setSpeed(float) override {}
    float getMinFps() const override { return 15.0f; }
    void setMinFps(float) override {}
    float getScaledDeltaTime() const override { return step; }
    float getFps() const override { return 0.0f; }
    float getTime() const override { return time; }
    // Returns the flag and lowers it, so a frame that takes the flag leaves it false for the test
    // to see.
    bool takeRenderFlag() override
    {
        const bool f = renderFlag;
        renderFlag = false;
        return f;
    }
    // Returns the previous value, so callers can restore it later.
    bool setRenderFlag(bool f) override
    {
        const bool old = renderFlag;
        renderFlag = f;
        return old;
    }
};

// One record per test, reset in SetUp. updates holds the steps passed to the update handler, and
// pauses holds every value the pause handler received.
struct Calls {
    int renders = 0;
    std::vector<float> updates;
    std::vector<bool> pauses;
    int frees = 0;
    int views = 0;
};
Calls g_calls;

class LogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = Calls{};
        // The hook is global, not owned by logic, so TearDown must clear it or later tests would
        // write into a stale g_calls.
        Engine::setDeferredFreeHook([] { ++g_calls.frees; });
        logic.setRenderHandler([] { ++g_calls.renders; });
        logic.setUpdateHandler([](float s) { g_calls.updates.push_back(s); });
        logic.setPauseHandler([](bool p) { g_calls.pauses.push_back(p); });
    }
    void TearDown() override { Engine::setDeferredFreeHook(nullptr); }

    cFakeTime time;
    Engine::cLogic logic;
};

TEST_F(LogicTest, FrameRunsTimerRenderUpdateAndDeferredFrees)
{
    time.step = 0.02f;
    logic.update();
    EXPECT_EQ(time.updates, 1);
    EXPECT_EQ(g_calls.renders, 1);
    ASSERT_EQ(g_calls.updates.size(), 1u);
    EXPECT_FLOAT_EQ(g_calls.updates[0], 0.02f);
    EXPECT_EQ(g_calls.frees, 1);
}

TEST_F(LogicTest, ALoadingScreenIsDrawnOnceUntilItsLoadingEnds)
{
    time.setLoading(true);
    logic.update();
    EXPECT_EQ(g_calls.renders, 1) << "the picture that stands still is drawn once";
    logic.update();
    logic.update();
    EXPECT_EQ(g_calls.renders, 1);
    EXPECT_EQ(g_calls.updates.size(), 3u) << "the frames still run";
    // Three loading frames drew once. After loading ends both frames draw, bringing the count to
    // 3.
    time.setLoading(false);
    logic.update();
    logic.update();
    EXPECT_EQ(g_calls.renders, 3);
    time.setLoading(true);
    logic.update();
    EXPECT_EQ(g_calls.renders, 4) << "a new loading stretch shows its first frame";
}

TEST_F(LogicTest, SuspendedFrameOnlyFreesDeferredObjects)
{
    // A suspended frame skips the timer and both handlers, yet still frees deferred objects: two
    // frames, two frees.
    logic.setSuspended(true);
    EXPECT_TRUE(logic.isSuspended());
    logic.update();
    logic.update();
    EXPECT_EQ(time.updates, 0);
    EXPECT_EQ(g_calls.renders, 0);
    EXPECT_TRUE(g_calls.updates.empty());
    EXPECT_EQ(g_calls.frees, 2);
    EXPECT_TRUE(g_calls.pauses.empty()); // suspension tells no handler

    logic.setSuspended(false);
    logic.update();
    EXPECT_EQ(time.updates, 1);
    EXPECT_EQ(g_calls.updates.size(), 1u);
}

TEST_F(LogicTest, PausedFrameStillRendersAndUpdatesWithTheNormalStep)
{
    logic.setPaused(true);
    logic.setPaused(true);
    EXPECT_TRUE(logic.isPaused());
    EXPECT_EQ(g_calls.pauses, (std::vector<bool>{true, true})); // told every time, even without change
    time.step = 0.03f;
    logic.update();
    EXPECT_EQ(time.updates, 1);
    EXPECT_EQ(g_calls.renders, 1);
    ASSERT_EQ(g_calls.updates.size(), 1u);
    EXPECT_FLOAT_EQ(g_calls.updates[0], 0.03f);
    logic.setPaused(false);
    EXPECT_EQ(g_calls.pauses.back(), false);
}

TEST_F(LogicTest, UpdateRateCountsUnpausedFramesOnly)
{
    for (int i = 1; i <= 10; ++i) {
        time.time = 0.025f * static_cast<float>(i);
        logic.update();
    }
    // 0.25 s: the rate was taken once, after 9 counted frames at 0.225 s.
    EXPECT_NEAR(logic.getUpdateRate(), 9.0f / 0.225f, 0.5f);

    // Once paused, 20 frames spread over 0.5 s still leave the rate at 0, since paused frames are
    // not counted.
    logic.setPaused(true);
    for (int i = 11; i <= 30; ++i) {
        time.time = 0.025f * static_cast<float>(i);
        logic.update();
    }
    EXPECT_EQ(logic.getUpdateRate(), 0.0f);
}

TEST_F(LogicTest, EachSlotHoldsOneHandler)
{
    // Clears the render slot, so the only source of renders is the replacement update handler's
    // +100; it takes the place of the one SetUp installed.
    logic.setRenderHandler(nullptr);
    logic.setUpdateHandler([](float) { g_calls.renders += 100; });
    logic.update();
    EXPECT_EQ(g_calls.renders, 100); // only the replacing update handler ran
    EXPECT_TRUE(g_calls.updates.empty());

    logic.setViewsUpdatedHandler([] { ++g_calls.views; });
    logic.update();
    logic.setPaused(true);
    logic.update();
    EXPECT_EQ(g_calls.views, 1); // the view step stops while paused
}

TEST_F(LogicTest, ExtraHookRunsOnlyWhenSet)
{
    // Without a handler set this call does nothing, so views counts only the two calls made after
    // setHandler13.
    logic.runHandler13();
    logic.setHandler13([] { ++g_calls.views; });
    logic.runHandler13();
    logic.runHandler13();
    EXPECT_EQ(g_calls.views, 2);
}

TEST_F(LogicTest, WithoutRenderHandlerTheFrameOnlyTakesTheRenderFlag)
{
    logic.setRenderHandler(nullptr);
    time.renderFlag = true;
    // The flag is still taken and lowered even though nothing draws.
    logic.update();
    EXPECT_FALSE(time.renderFlag);
    EXPECT_EQ(g_calls.renders, 0);
}

} // namespace
