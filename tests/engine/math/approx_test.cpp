/*
 * Checks the engine's float helpers against exact references. Each polynomial approximation of
 * sin, cos, tan, atan, acos and asin is sampled at 65 evenly spaced points and compared twice:
 * tightly against its own formula evaluated in double, and loosely against the library function
 * within that case's stated error. Further tests check the bit-pattern square roots by relative
 * error, clamped inverse trigonometry and sign helpers at their edges including NaN, approxAtan2
 * against fastAtan2 within kApproxAtan2Error, truncation that saturates at the type limits, and
 * the flag helpers.
 */
#include "mathutil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::fastSqrt;

// The polynomial in its expanded form, evaluated in double: a wrong constant
// or a wrong power shows up far above the single-precision rounding noise.
double poly(double x, double t, std::initializer_list<double> coeffs)
{
    // Horner is not used: the loop sums c_k * t^k and scales the sum by x, so poly(x, x*x, {1, a,
    // b}) is x*(1 + a*x^2 + b*x^4), and poly(1, x*x, ...) gives the even cosine form.
    double sum = 0.0;
    // p holds t^k for the coefficient being added; starting at 1 makes the first coefficient the
    // constant term.
    double p = 1.0;
    for (double c : coeffs) {
        sum += c * p;
        p *= t;
    }
    return x * sum;
}

// One approximation under test, with its float implementation, its formula in double and the true
// function.
struct ApproxCase {
    const char* name;
    std::function<float(float)> fn;
    std::function<double(double)> reference; // the formula itself
    std::function<double(double)> exact;     // what it approximates
    // lo and hi bound the sampled inputs; maxError is the absolute distance allowed from the true
    // function.
    double lo, hi, maxError;
};

TEST(Approximations, FollowTheirPolynomialsAndStayNearTheFunction)
{
    // sin and cos are sampled over ±pi/2, tan over ±pi/4, atan over [-1, 1], and acos and asin
    // over [0, 1]. The acos and asin formulas call fastSqrt on a float, so their references
    // already include the engine's own square root.
    const std::vector<ApproxCase> cases = {
        {"sin0", Engine::approxSin0, [](double x) { return poly(x, x * x, {1, -0.16605, 0.00761}); },
         [](double x) { return std::sin(x); }, -1.5707963, 1.5707963, 2e-4},
        {"sin1", Engine::approxSin1,
         [](double x) { return poly(x, x * x, {1, -0.1666666664, 0.0083333315, -0.0001984090, 0.0000027526, -0.0000000239}); },
         [](double x) { return std::sin(x); }, -1.5707963, 1.5707963, 1e-6},
        {"cos0", Engine::approxCos0, [](double x) { return poly(1, x * x, {1, -0.4967, 0.03705}); },
         [](double x) { return std::cos(x); }, -1.5707963, 1.5707963, 2e-3},
        {"cos1", Engine::approxCos1,
         [](double x) { return poly(1, x * x, {1, -0.5, 0.0416666418, -0.0013888397, 0.0000247609, -0.0000002605}); },
         [](double x) { return std::cos(x); }, -1.5707963, 1.5707963, 1e-6},
        {"tan0", Engine::approxTan0, [](double x) { return poly(x, x * x, {1, 0.31755, 0.2033}); },
         [](double x) { return std::tan(x); }, -0.7853981, 0.7853981, 1e-3},
        {"tan1", Engine::approxTan1,
         [](double x) { return poly(x, x * x, {1, 0.3333314036, 0.1333923995, 0.0533740603, 0.0245650893, 0.0029005250, 0.0095168091}); },
         [](double x) { return std::tan(x); }, -0.7853981, 0.7853981, 1e-6},
        {"atan0", Engine::approxAtan0,
         [](double x) { return poly(x, x * x, {0.9998660, -0.3302995, 0.1801410, -0.0851330, 0.0208351}); },
         [](double x) { return std::atan(x); }, -1, 1, 2e-5},
        {"atan1", Engine::approxAtan1,
         [](double x) { return poly(x, x * x, {1, -0.3333314528, 0.1999355085, -0.1420889944, 0.1065626393, -0.0752896400, 0.0429096138, -0.0161657367, 0.0028662257}); },
         [](double x) { return std::atan(x); }, -1, 1, 1e-6},
        {"acos", Engine::approxAcos,
         [](double x) { return fastSqrt(static_cast<float>(1 - x)) * poly(1, x, {1.5707288, -0.2121144, 0.0742610, -0.0187293}); },
         [](double x) { return std::acos(x); }, 0, 1, 1e-4},
        {"asin", Engine::approxAsin,
         [](double x) { return 1.5707964 - fastSqrt(static_cast<float>(1 - x)) * poly(1, x, {1.5707288, -0.2121144, 0.0742610, -0.0187293}); },
         [](double x) { return std::asin(x); }, 0, 1, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // i runs from 0 to 64 inclusive, so both ends are sampled: for sin, i = 0 gives -pi/2, i =
        // 32 gives 0 and i = 64 gives pi/2.
        for (int i = 0; i <= 64; ++i) {
            // x is rounded to float once, so the implementation, the formula and the true function
            // all see the same input.
            const float x = static_cast<float>(c.lo + (c.hi - c.lo) * i / 64);
            const float got = c.fn(x);
            // 4e-7 is about three float ulps for results between 1 and 2, so a wrong coefficient
            // or power fails here long before it could fail the looser check below.
            EXPECT_NEAR(got, c.reference(x), 4e-7) << "x=" << x;
            EXPECT_NEAR(got, c.exact(x), c.maxError) << "x=" << x;
        }
    }
}

TEST(Approximations, SquareRootsFromTheBitPattern)
{
    // Powers of four land on exact estimates.
    EXPECT_EQ(Engine::approxInvSqrt(1.0f), 1.0f);
    // For 4 the estimate is exactly 0.5, and for 0.25 the refined invSqrt gives exactly 2.
    EXPECT_EQ(Engine::approxInvSqrt(4.0f), 0.5f);
    EXPECT_EQ(Engine::invSqrt(0.25f), 2.0f);
    EXPECT_EQ(fastSqrt(4.0f), 2.0f);
    EXPECT_EQ(fastSqrt(0.0f), 0.0f);
    // Inputs range from 1e-6 to 1e9 so that every exponent range is covered; the raw estimate may
    // be off by 6% relative, the refined invSqrt and fastSqrt by 0.5%.
    for (float x : {1e-6f, 0.01f, 0.3f, 0.7f, 2.0f, 3.0f, 10.0f, 12345.0f, 1e9f}) {
        const double exact = 1.0 / std::sqrt(static_cast<double>(x));
        EXPECT_NEAR(Engine::approxInvSqrt(x) / exact, 1.0, 0.06) << x;
        EXPECT_NEAR(Engine::invSqrt(x) / exact, 1.0, 0.005) << x;
        // fastSqrt(x) times 1/sqrt(x) is 1 when fastSqrt is right, so this compares relative error
        // without a division.
        EXPECT_NEAR(fastSqrt(x) * exact, 1.0, 0.005) << x;
    }
}

TEST(FloatHelpers, ClampedInversesAndSigns)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An input above 1 is clamped to 1, so the result is 0.
    EXPECT_EQ(Engine::acosClamped(1.5f), 0.0f);
    EXPECT_EQ(Engine::acosClamped(-1.0f), 3.1415927f);
    // NaN gives the same result as the lower clamp: pi for acos here and -pi/2 for asin below.
    EXPECT_EQ(Engine::acosClamped(nan), 3.1415927f);
    EXPECT_EQ(Engine::asinClamped(-7.0f), -1.5707964f);
    EXPECT_EQ(Engine::asinClamped(1.0f), 1.5707964f);
    EXPECT_EQ(Engine::asinClamped(nan), -1.5707964f);
    EXPECT_FLOAT_EQ(Engine::asinClamped(0.5f), 0.5235988f);

    // NaN and negative zero both give 0, not -1.
    EXPECT_EQ(Engine::signFloat(nan), 0.0f);
    EXPECT_EQ(Engine::signFloat(-0.0f), 0.0f);
    EXPECT_EQ(Engine::signFloat(-3.0f), -1.0f);
    EXPECT_EQ(Engine::signInt(-5), -1);
    EXPECT_EQ(Engine::signInt(0), 0);

    const float half = 2.5f;
    const float negative = -2.7f;
    // The argument is passed by pointer; 2.5 plus 0.5 gives 3.
    EXPECT_EQ(Engine::roundToInt(&half), 3);
    EXPECT_EQ(Engine::roundToInt(&negative), -2); // truncated toward zero after +0.5

    // fastAtan2(1, 0) is the angle of the +y axis, pi/2.
    EXPECT_FLOAT_EQ(Engine::fastAtan2(1.0f, 0.0f), 1.5707964f); // y first
    EXPECT_EQ(Engine::powf2(2.0f, 10.0f), 1024.0f);
    // The largest finite float.
    EXPECT_EQ(Engine::getFloatMax(), 3.4028235e38f);
}

// The searches decide by the estimate only away from a bound by its error:
// the bound must hold all round the turn, on the axes, at either zero's sign
// and for long and short vectors alike.
TEST(FloatHelpers, ApproxAtan2StaysWithinItsError)
{
    // The largest absolute gap between the estimate and fastAtan2 seen over all samples.
    float worst = 0.0f;
    for (int i = 0; i <= 4096; ++i) {
        // 4097 angles from -pi to pi, both ends included.
        const double turn = -3.14159265358979 + 6.28318530717959 * i / 4096;
        // Lengths from 1e-30 to 1e30 check that only the direction, not the scale, affects the
        // error.
        for (const float length : {1e-30f, 0.37f, 1.0f, 4096.5f, 1e30f}) {
            const auto y = static_cast<float>(std::sin(turn) * length);
            const auto x = static_cast<float>(std::cos(turn) * length);
            // The origin is skipped because approxAtan2 gives NaN there, as checked below.
            if (x == 0.0f && y == 0.0f)
                continue;
            worst = std::max(worst, std::fabs(Engine::approxAtan2(y, x) - Engine::fastAtan2(y, x)));
        }
    }
    // Every sign of zero on each axis is tried explicitly, with only the origin left out.
    for (const float y : {0.0f, -0.0f, 1.0f, -1.0f})
        for (const float x : {0.0f, -0.0f, 2.0f, -2.0f})
            if (x != 0.0f || y != 0.0f)
                worst = std::max(worst, std::fabs(Engine::approxAtan2(y, x) - Engine::fastAtan2(y, x)));
    // The error constant must be a strict upper bound on what was measured.
    EXPECT_LT(worst, Engine::kApproxAtan2Error);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN for the origin, for either input being NaN and for an infinite input.
    EXPECT_TRUE(std::isnan(Engine::approxAtan2(0.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(Engine::approxAtan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(Engine::approxAtan2(1.0f, nan)));
    EXPECT_TRUE(std::isnan(Engine::approxAtan2(1.0f, inf)));
    EXPECT_TRUE(std::isnan(Engine::approxAtan2(-inf, 0.0f)));
}

// Numbers from data may be anything: in range they truncate as a cast does,
// beyond it they hold at the type's limits, and not-a-number gives 0.
TEST(FloatHelpers, CheckedTruncationHoldsAtTheLimits)
{
    // Each case gives one double and the expected result for int32, uint32 and int64. Negative
    // values give 0 for uint32 (-2.9 gives 0), values above the maximum give the maximum
    // (4294967295.5 gives UINT32_MAX), and int64 keeps 4294967295 exactly.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        double value;
        std::int32_t asInt;
        std::uint32_t asUnsigned;
        std::int64_t asLong;
    } cases[] = {
        {2.9, 2, 2u, 2},
        {-2.9, -2, 0u, -2},
        {-0.5, 0, 0u, 0},
        {2147483647.9, INT32_MAX, 2147483647u, 2147483647},
        {1e30, INT32_MAX, UINT32_MAX, INT64_MAX},
        {-1e30, INT32_MIN, 0u, INT64_MIN},
        {4294967295.5, INT32_MAX, UINT32_MAX, 4294967295},
        {-2147483648.9, INT32_MIN, 0u, -2147483648},
        {inf, INT32_MAX, UINT32_MAX, INT64_MAX},
        {-inf, INT32_MIN, 0u, INT64_MIN},
        {nan, 0, 0u, 0},
    };
    for (const auto& c : cases) {
        // truncateToInt gives the same results as truncateTo with int32.
        EXPECT_EQ(Engine::truncateToInt(c.value), c.asInt) << c.value;
        EXPECT_EQ(Engine::truncateTo<std::uint32_t>(c.value), c.asUnsigned) << c.value;
        EXPECT_EQ(Engine::truncateTo<std::int64_t>(c.value), c.asLong) << c.value;
    }
    const float huge = 3e9f;
    // roundToInt saturates too: 3e9 is above INT32_MAX.
    EXPECT_EQ(Engine::roundToInt(&huge), INT32_MAX);
}

TEST(FloatHelpers, FlagsChangeOnlyWhenAllowed)
{
    // addFlags ORs in the mask only when none of its bits are already set: 0x1 has neither 0x2 nor
    // 0x4, so the result is 0x7, but 0x3 already has 0x2.
    EXPECT_EQ(Engine::addFlags(0x1u, 0x6u), 0x7u);
    EXPECT_EQ(Engine::addFlags(0x3u, 0x6u), 0x3u); // a flag already set: unchanged
    // Clearing 0x6 from 0x7 leaves 0x1; with none of those bits set, 0x1 is returned as it was.
    EXPECT_EQ(Engine::removeFlags(0x7u, 0x6u), 0x1u);
    EXPECT_EQ(Engine::removeFlags(0x1u, 0x6u), 0x1u);
}

} // namespace
