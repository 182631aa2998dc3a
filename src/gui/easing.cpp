/*
 * Implements every curve as single-precision formulas over the progress t / d, which runs from 0
 * to 1, or over y = t / (d / 2), which runs from 0 to 2 and switches halves at y = 1. Bounce and
 * MyTest share one four-arc helper with different curve factors, and each builds its in forms from
 * its own ease out. getTransition hands out one shared instance per curve, indexed by transition
 * number.
 */
#include "gui/easing.h"

#include <cmath>

#include "safeguards.h"

namespace tween {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 6.2831855f;
// Back's overshoot; the in-and-out form scales it by 1.525, to about 2.595.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBounceK = 7.5625f;
// A smaller factor: the first arc only reaches 5.5625 / 7.5625, about 0.736, at x = 1 / 2.75.
constexpr float kMyTestK = 5.5625f;

// Both arguments are float, so std::pow's float overload is chosen and the exponential curves stay
// in single precision.
float pow2(float exponent) { return std::pow(2.0f, exponent); }

/** The bounce's four arcs with the curve factor k. */
float bounceOut(float k, float t, float b, float c, float d)
{
    // Splits x at 1, 2 and 2.5 over 2.75 into four parabolas, each centred on its own segment and
    // lifted to 0, 0.75, 0.9375 or 0.984375. With MyTest's factor the last arc ends at x = 1 with
    // 5.5625 * (0.125 / 2.75)^2 + 0.984375, about 0.995868.
    float x = t / d;
    if (x < 1.0f / 2.75f)
        return c * (k * x * x) + b;
    if (x < 2.0f / 2.75f) {
        x -= 1.5f / 2.75f;
        return c * (k * x * x + 0.75f) + b;
    }
    if (x < 2.5f / 2.75f) {
        x -= 2.25f / 2.75f;
        return c * (k * x * x + 0.9375f) + b;
    }
    x -= 2.625f / 2.75f;
    return c * (k * x * x + 0.984375f) + b;
}

} // namespace

// ---- polynomial curves -------------------------------------------------------

float Linear::easeIn(float t, float b, float c, float d) { return c * t / d + b; }
float Linear::easeOut(float t, float b, float c, float d) { return c * t / d + b; }
float Linear::easeInOut(float t, float b, float c, float d) { return c * t / d + b; }

float Quad::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    return c * x * x + b;
}

float Quad::easeOut(float t, float b, float c, float d)
{
    const float x = t / d;
    return -c * x * (x - 2.0f) + b;
}

float Quad::easeInOut(float t, float b, float c, float d)
{
    // Halfway, y = 1 takes the second branch, which gives -(c / 2) * (0 * -2 - 1) = c / 2, the
    // same value the first half ends on.
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * y * y + b;
    return -c / 2.0f * ((y - 1.0f) * (y - 3.0f) - 1.0f) + b;
}

float Cubic::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    return c * x * x * x + b;
}

float Cubic::easeOut(float t, float b, float c, float d)
{
    const float x = t / d - 1.0f;
    return c * (x * x * x + 1.0f) + b;
}

float Cubic::easeInOut(float t, float b, float c, float d)
{
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * y * y * y + b;
    const float z = y - 2.0f;
    return c / 2.0f * (z * z * z + 2.0f) + b;
}

float Quart::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    return c * x * x * x * x + b;
}

float Quart::easeOut(float t, float b, float c, float d)
{
    const float x = t / d - 1.0f;
    return -c * (x * x * x * x - 1.0f) + b;
}

float Quart::easeInOut(float t, float b, float c, float d)
{
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * y * y * y * y + b;
    const float z = y - 2.0f;
    return -c / 2.0f * (z * z * z * z - 2.0f) + b;
}

float Quint::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    return c * x * x * x * x * x + b;
}

float Quint::easeOut(float t, float b, float c, float d)
{
    const float x = t / d - 1.0f;
    return c * (x * x * x * x * x + 1.0f) + b;
}

float Quint::easeInOut(float t, float b, float c, float d)
{
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * y * y * y * y * y + b;
    const float z = y - 2.0f;
    return c / 2.0f * (z * z * z * z * z + 2.0f) + b;
}

// ---- trigonometric and exponential curves -------------------------------------

float Sine::easeIn(float t, float b, float c, float d) { return -c * std::cos(t / d * kHalfPi) + c + b; }
float Sine::easeOut(float t, float b, float c, float d) { return c * std::sin(t / d * kHalfPi) + b; }
float Sine::easeInOut(float t, float b, float c, float d) { return -c / 2.0f * (std::cos(kPi * (t / d)) - 1.0f) + b; }

float Expo::easeIn(float t, float b, float c, float d)
{
    // Without this guard the formula gives c * 2^-10, about 0.001 c above b, at t = 0; easeOut's
    // guard covers the mirror case, 1 - 2^-10, at t = d.
    if (t == 0.0f)
        return b;
    return c * pow2(10.0f * (t / d - 1.0f)) + b;
}

float Expo::easeOut(float t, float b, float c, float d)
{
    if (t == d)
        return b + c;
    return c * (1.0f - pow2(-10.0f * (t / d))) + b;
}

float Expo::easeInOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    if (t == d)
        return b + c;
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * pow2(10.0f * (y - 1.0f)) + b;
    return c / 2.0f * (2.0f - pow2(-10.0f * (y - 1.0f))) + b;
}

float Circ::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    // The root needs t within 0 to d; beyond that range its argument is negative and the result is
    // NaN.
    return -c * (std::sqrt(1.0f - x * x) - 1.0f) + b;
}

float Circ::easeOut(float t, float b, float c, float d)
{
    const float x = t / d - 1.0f;
    return c * std::sqrt(1.0f - x * x) + b;
}

float Circ::easeInOut(float t, float b, float c, float d)
{
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return -c / 2.0f * (std::sqrt(1.0f - y * y) - 1.0f) + b;
    const float z = y - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - z * z) + 1.0f) + b;
}

float Elastic::easeIn(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    const float x = t / d;
    if (x == 1.0f)
        return b + c;
    // The period is 0.3 d; the shift s is a quarter period, which puts the sine at -1 where x1 is
    // 0.
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    const float x1 = x - 1.0f;
    return -(c * pow2(10.0f * x1) * std::sin((x1 * d - s) * kTwoPi / p)) + b;
}

float Elastic::easeOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    const float x = t / d;
    if (x == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    return c * pow2(-10.0f * x) * std::sin((x * d - s) * kTwoPi / p) + c + b;
}

float Elastic::easeInOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    const float y = t / (d / 2.0f);
    if (y == 2.0f)
        return b + c;
    // A longer period of 0.45 d; at y = 1 the wave is -1, so the second branch gives b + c / 2.
    const float p = d * 0.45f;
    const float s = p / 4.0f;
    const float y1 = y - 1.0f;
    const float wave = std::sin((y1 * d - s) * kTwoPi / p);
    if (y < 1.0f)
        return -0.5f * c * pow2(10.0f * y1) * wave + b;
    return 0.5f * c * pow2(-10.0f * y1) * wave + c + b;
}

float Back::easeIn(float t, float b, float c, float d)
{
    const float x = t / d;
    // With c = 1, the factor 2.70158 x - 1.70158 is negative below x ≈ 0.63, so the value dips
    // under b first.
    return c * x * x * ((kBackOvershoot + 1.0f) * x - kBackOvershoot) + b;
}

float Back::easeOut(float t, float b, float c, float d)
{
    const float x = t / d - 1.0f;
    return c * (x * x * ((kBackOvershoot + 1.0f) * x + kBackOvershoot) + 1.0f) + b;
}

float Back::easeInOut(float t, float b, float c, float d)
{
    const float s = kBackOvershoot * 1.525f;
    const float y = t / (d / 2.0f);
    if (y < 1.0f)
        return c / 2.0f * (y * y * ((s + 1.0f) * y - s)) + b;
    const float z = y - 2.0f;
    return c / 2.0f * (z * z * ((s + 1.0f) * z + s) + 2.0f) + b;
}

// ---- bounces: the in forms go through the class's own (virtual) ease out -------

float Bounce::easeIn(float t, float b, float c, float d) { return c - easeOut(d - t, 0.0f, c, d) + b; }
float Bounce::easeOut(float t, float b, float c, float d) { return bounceOut(kBounceK, t, b, c, d); }

float Bounce::easeInOut(float t, float b, float c, float d)
{
    // The first half plays ease in at double speed over half the change; at t = d / 2 the second
    // branch starts from easeOut(0) = 0, so it continues from b + c / 2.
    if (t < d / 2.0f)
        return easeIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return easeOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

// Mirrors the ease out in time and value; at t = 0 it gives c - easeOut(d) + b, which with
// MyTest's factor is about 0.004 c above b.
float MyTest::easeIn(float t, float b, float c, float d) { return c - easeOut(d - t, 0.0f, c, d) + b; }
float MyTest::easeOut(float t, float b, float c, float d) { return bounceOut(kMyTestK, t, b, c, d); }

float MyTest::easeInOut(float t, float b, float c, float d)
{
    if (t < d / 2.0f)
        return easeIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return easeOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

Easing* getTransition(std::int32_t transition)
{
    // Each curve is a function-local static: it is built on the first call and then shared by
    // every caller.
    static Linear linear;
    static Sine sine;
    static Quint quint;
    static Quart quart;
    static Quad quad;
    static Expo expo;
    static Elastic elastic;
    static Cubic cubic;
    static Circ circ;
    static Bounce bounce;
    static Back back;
    static MyTest myTest;
    // The order fixes the numbers (0 Linear, 1 Sine, 2 Quint, 3 Quart, 4 Quad, 5 Expo, 6 Elastic,
    // 7 Cubic, 8 Circ, 9 Bounce, 10 Back, 11 MyTest). A new curve also needs kTransitionCount
    // raised, or the array rejects the extra initialiser.
    static Easing* const table[kTransitionCount] = {&linear, &sine, &quint, &quart, &quad,   &expo,
                                                    &elastic, &cubic, &circ, &bounce, &back, &myTest};
    if (transition < 0 || transition >= kTransitionCount)
        return nullptr;
    return table[transition];
}

} // namespace tween
