// Easing curves by transition number and the tweener's walk: start, delay,
// steps, completion, listeners and removals in the middle of a step.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/easing.h"
#include "gui/tweener.h"

namespace {

using tween::Tweener;
using tween::TweenerParam;

// b = 10, c = 20, d = 1. In and out at t = 0.5; in-and-out at t = 0.25 and
// 0.75 (at 0.5 every in-and-out form gives 20, which would hide a wrong
// branch). The values follow the curves' equations, e.g. Quad out at 0.5:
// -20 * 0.5 * (0.5 - 2) + 10 = 25; Circ in: -20 * (sqrt(0.75) - 1) + 10;
// Elastic in: -(20 * 2^-5 * sin(-0.575 * 2pi / 0.3)) + 10 = -(0.625 * 0.5) + 10.
struct CurveCase {
    // The transition number passed to runEquation; the name only labels failures through
    // SCOPED_TRACE.
    std::int32_t transition;
    const char* name;
    // Expected values for the in form at t 0.5, the out form at 0.5, and the in-and-out form at
    // 0.25 and 0.75.
    float in, out, inOutEarly, inOutLate;
};

// Quint and Expo share values at these points: Quint in gives 20 * 0.5^5 + 10 = 10.625, and Expo
// in gives 20 * 2^(10 * (0.5 - 1)) + 10 = 20 * 2^-5 + 10 = 10.625.
const CurveCase kCurves[] = {
    {0, "Linear", 20.0f, 20.0f, 15.0f, 25.0f},
    {1, "Sine", 15.857864f, 24.142136f, 12.928932f, 27.071068f},
    {2, "Quint", 10.625f, 29.375f, 10.3125f, 29.6875f},
    {3, "Quart", 11.25f, 28.75f, 10.625f, 29.375f},
    {4, "Quad", 15.0f, 25.0f, 12.5f, 27.5f},
    {5, "Expo", 10.625f, 29.375f, 10.3125f, 29.6875f},
    {6, "Elastic", 9.6875f, 30.3125f, 10.239389f, 29.760611f},
    {7, "Cubic", 12.5f, 27.5f, 11.25f, 28.75f},
    {8, "Circ", 12.679492f, 27.320508f, 11.339746f, 28.660254f},
    {9, "Bounce", 14.6875f, 25.3125f, 12.34375f, 27.65625f},
    {10, "Back", 8.24605f, 31.75395f, 8.006363f, 31.993637f},
    {11, "MyTest", 14.770145f, 25.229855f, 12.385072f, 27.614928f},
};

TEST(Easing, EveryTransitionInEveryForm)
{
    // The tolerance allows for float rounding in the sine, power and square-root forms.
    constexpr float kTolerance = 2e-4f;
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Tweener::runEquation(c.transition, tween::kEaseIn, 0.5f, 10.0f, 20.0f, 1.0f), c.in, kTolerance);
        EXPECT_NEAR(Tweener::runEquation(c.transition, tween::kEaseOut, 0.5f, 10.0f, 20.0f, 1.0f), c.out, kTolerance);
        EXPECT_NEAR(Tweener::runEquation(c.transition, tween::kEaseInOut, 0.25f, 10.0f, 20.0f, 1.0f), c.inOutEarly, kTolerance);
        EXPECT_NEAR(Tweener::runEquation(c.transition, tween::kEaseInOut, 0.75f, 10.0f, 20.0f, 1.0f), c.inOutLate, kTolerance);
    }
}

TEST(Easing, ExpoAndElasticAreExactAtBothEnds)
{
    // Durations whose quotients are not exact in binary: the ends must not come out of the curve.
    for (float d : {0.7f, 1.3f, 3.0f}) {
        for (std::int32_t transition : {5, 6}) {
            for (std::int32_t equation : {0, 1, 2}) {
                SCOPED_TRACE(::testing::Message() << "transition " << transition << " equation " << equation << " d " << d);
                // Exact equality, not near: t 0 must give b and t = d must give b + c to the last
                // bit, for each of the three equation numbers.
                EXPECT_EQ(Tweener::runEquation(transition, equation, 0.0f, 3.3f, 7.1f, d), 3.3f);
                EXPECT_EQ(Tweener::runEquation(transition, equation, d, 3.3f, 7.1f, d), 3.3f + 7.1f);
            }
        }
    }
}

TEST(Easing, BackDipsBelowTheStartBeforeRising)
{
    // Back in overshoots: at t 0.3 it is still below the start of 10, and by 0.9 it has climbed
    // above it.
    EXPECT_LT(Tweener::runEquation(10, tween::kEaseIn, 0.3f, 10.0f, 20.0f, 1.0f), 10.0f);
    EXPECT_GT(Tweener::runEquation(10, tween::kEaseIn, 0.9f, 10.0f, 20.0f, 1.0f), 10.0f);
}

TEST(Easing, MyTestBouncesShortOfTheEnd)
{
    // x is t minus the third bounce's centre, 1.5 / 2.75. MyTest uses 5.5625 where the table value
    // shows it below Bounce. At t 1 the last segment gives 5.5625 * (1 - 2.625/2.75)^2 + 0.984375
    // = 0.995868, short of 1.
    const float x = 0.5f - 1.5f / 2.75f;
    EXPECT_NEAR(Tweener::runEquation(11, tween::kEaseOut, 0.5f, 10.0f, 20.0f, 1.0f), 10.0f + 20.0f * (5.5625f * x * x + 0.75f), 1e-5f);
    EXPECT_LT(Tweener::runEquation(11, tween::kEaseOut, 0.5f, 10.0f, 20.0f, 1.0f),
              Tweener::runEquation(9, tween::kEaseOut, 0.5f, 10.0f, 20.0f, 1.0f));
    EXPECT_NEAR(Tweener::runEquation(11, tween::kEaseOut, 1.0f, 0.0f, 1.0f, 1.0f), 0.995868f, 1e-6f);
    // Its in form goes through its own out form: it starts short of b too.
    EXPECT_NEAR(Tweener::runEquation(11, tween::kEaseIn, 0.0f, 0.0f, 1.0f, 1.0f), 1.0f - 0.995868f, 1e-6f);
}

TEST(Easing, ABadEquationOrTransitionWritesZero)
{
    // Equation 3 and -1 are out of range, as are transition 12, -1 and INT32_MAX. Each pair gives
    // 0, not b or b + c.
    for (const auto& [transition, equation] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 3}, {4, -1}, {12, 0}, {-1, 1}, {INT32_MAX, 2}})
        EXPECT_EQ(Tweener::runEquation(transition, equation, 0.5f, 10.0f, 20.0f, 1.0f), 0.0f) << transition << ", " << equation;

    float value = 5.0f;
    // The arguments are duration, transition, equation and delay, so equation 7 is out of range,
    // and the tweener writes that 0 into the property, replacing 5.
    TweenerParam p(1.0f, 0, 7, 0.0f);
    p.properties.push_back({&value, 20.0f, 10.0f});
    // Marked as started so this first step updates the property instead of only starting it.
    p.started = true;
    Tweener tweener;
    tweener.addTween(&p);
    tweener.step(0.5f);
    EXPECT_EQ(value, 0.0f);
}

// ---- the tweener -------------------------------------------------------------

/** Writes every event as "<event> <elapsed>"; may remove itself or another tween on completion. */
class cRecorder : public tween::TweenerListener {
public:
    explicit cRecorder(Tweener& tweener) : m_tweener(tweener) {}

    void onStart(TweenerParam& p) override { events.push_back("start " + std::to_string(p.elapsed)); }
    void onStep(TweenerParam& p) override { events.push_back("step " + std::to_string(p.elapsed)); }
    void onComplete(TweenerParam& p) override
    {
        events.push_back("complete " + std::to_string(p.elapsed));
        // Removal happens inside the tweener's own callback, which is the case the walk must
        // survive.
        if (removeSelf)
            m_tweener.removeListener(this);
        if (alsoRemove != nullptr)
            m_tweener.removeTween(alsoRemove);
    }

    std::vector<std::string> events;
    bool removeSelf = false;
    TweenerParam* alsoRemove = nullptr;

private:
    Tweener& m_tweener;
};

// The first step only starts the tween at elapsed 0, and the second waits at 0.3. The third
// reaches 0.6 > 0.5, ends the delay and resets elapsed to 0, dropping the 0.1. The fourth reaches
// 0.3, and linear transition 0 gives 100 * 0.3 = 30. Waiting steps send no step event.
TEST(Tweener, TheTimePastTheDelayIsDropped)
{
    Tweener tweener;
    cRecorder recorder(tweener);
    tweener.addListener(&recorder);
    float value = 0.0f;
    TweenerParam p(1.0f, 0, tween::kEaseIn, 0.5f);
    p.properties.push_back({&value, 100.0f, 0.0f});
    tweener.addTween(&p);

    tweener.step(0.3f); // start only
    EXPECT_TRUE(p.started);
    EXPECT_EQ(p.elapsed, 0.0f);
    tweener.step(0.3f); // waiting
    EXPECT_FALSE(p.delayFinished);
    EXPECT_FLOAT_EQ(p.elapsed, 0.3f);
    tweener.step(0.3f); // 0.6 > 0.5: the delay is over, the 0.1 beyond it is dropped
    EXPECT_TRUE(p.delayFinished);
    EXPECT_EQ(p.elapsed, 0.0f);
    EXPECT_EQ(value, 0.0f);
    tweener.step(0.3f);
    EXPECT_FLOAT_EQ(value, 30.0f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start 0.000000", "step 0.300000"}));
}

TEST(Tweener, TheStepThatReachesTheDurationCompletesAndRemoves)
{
    Tweener tweener;
    cRecorder recorder(tweener);
    tweener.addListener(&recorder);
    float value = 0.0f;
    TweenerParam p(1.0f, 0, tween::kEaseOut, 0.0f);
    // Each property is target, end and start: linear from 10 to 50 at 0.6 gives 10 + 40 * 0.6 =
    // 34. The second property has no target.
    p.properties.push_back({&value, 50.0f, 10.0f});
    p.properties.push_back({nullptr, 1.0f, 0.0f});
    tweener.addTween(&p);

    tweener.step(0.6f);
    EXPECT_EQ(value, 0.0f) << "the first step only starts it";
    tweener.step(0.6f);
    EXPECT_FLOAT_EQ(value, 34.0f);
    tweener.step(0.6f);
    // 1.8 is clamped to the duration of 1.0, so the end value is written exactly and reported
    // before the completion.
    EXPECT_EQ(p.elapsed, 1.0f);
    EXPECT_EQ(value, 50.0f);
    EXPECT_TRUE(tweener.getTweens().empty());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start 0.000000", "step 0.600000", "step 1.000000", "complete 1.000000"}));
    // The completed tween is gone, so a further step sends no event.
    tweener.step(0.6f);
    EXPECT_EQ(recorder.events.size(), 4u);
}

TEST(Tweener, ADurationOfZeroOrLessWritesTheEndValuesAndCompletes)
{
    // Zero, negative and NaN durations all take the immediate-end branch: start, then a step that
    // writes 9 and completes.
    for (float duration : {0.0f, -2.0f, NAN}) {
        SCOPED_TRACE(duration);
        Tweener tweener;
        cRecorder recorder(tweener);
        tweener.addListener(&recorder);
        float value = 1.0f;
        TweenerParam p(duration, 4, tween::kEaseInOut, 0.0f);
        p.properties.push_back({&value, 9.0f, 1.0f});
        tweener.addTween(&p);
        tweener.step(0.1f);
        tweener.step(0.1f);
        EXPECT_EQ(value, 9.0f);
        EXPECT_TRUE(tweener.getTweens().empty());
        ASSERT_EQ(recorder.events.size(), 3u);
        // rfind from position 0 returning 0 checks that the third event begins with "complete".
        EXPECT_EQ(recorder.events[2].rfind("complete", 0), 0u);
    }
}

// Listeners hear events in the order added, and tweens are walked in the order added. On the
// second step pa completes: first removes itself, and second removes pb before pb is reached, so
// pb is skipped and b stays 0 while pc advances linearly to 0.5.
TEST(Tweener, AListenerRemovingItselfOrAnotherTweenKeepsTheWalkValid)
{
    Tweener tweener;
    cRecorder first(tweener), second(tweener);
    first.removeSelf = true;
    tweener.addListener(&first);
    tweener.addListener(&second);
    float a = 0.0f, b = 0.0f, c = 0.0f;
    TweenerParam pa(0.5f, 0, 0, 0.0f), pb(1.0f, 0, 0, 0.0f), pc(1.0f, 0, 0, 0.0f);
    pa.properties.push_back({&a, 1.0f, 0.0f});
    pb.properties.push_back({&b, 1.0f, 0.0f});
    pc.properties.push_back({&c, 1.0f, 0.0f});
    // When the short tween completes, the second listener takes the tween behind it away.
    second.alsoRemove = &pb;
    for (TweenerParam* p : {&pa, &pb, &pc})
        tweener.addTween(p);

    tweener.step(0.5f);
    tweener.step(0.5f);
    EXPECT_EQ(first.events.back(), "complete 0.500000");
    EXPECT_EQ(second.events.back(), "step 0.500000") << "the removed tween is not stepped in the same walk";
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(tweener.getListeners(), std::vector<tween::TweenerListener*>{&second});
    EXPECT_EQ(tweener.getTweens(), std::vector<TweenerParam*>{&pc});

    tweener.step(0.5f);
    EXPECT_EQ(c, 1.0f);
    // first keeps three starts, pa's step and pa's completion, five in all, and hears nothing of
    // pc's completion.
    EXPECT_EQ(first.events.size(), 5u) << "the removed listener hears nothing more";
    EXPECT_TRUE(tweener.getTweens().empty());
}

} // namespace
