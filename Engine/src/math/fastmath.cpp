/*
 * Math helpers for the engine. The plain trig, exp, log, pow, floor and ceil wrappers evaluate in
 * double through <cmath> and round the result to float. Square roots start from a bit-pattern
 * estimate that is then refined, and fastSqrt in turn feeds approxAcos, from which approxAsin is
 * derived. approxAtan2 folds any direction onto the range of approxAtan0, and the clamped
 * inverse-trig, sign and flag helpers handle the edge values explicitly.
 */
#include "mathutil.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "safeguards.h"

namespace Engine {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// The bit-pattern estimate of 1/sqrt(x), refined once; the refinement is done
// in double and only then stored as a float, like the code it replaces.
float firstEstimate(float x, float y)
{
    const double dx = x;
    const double dy = y;
    return static_cast<float>((1.47 - 0.47 * dx * dy * dy) * dy);
}

// The refined estimate of invSqrt and fastSqrt, from the signed shift.
float refinedEstimate(float x)
{
    // The subtraction wraps as unsigned, and the shift is done on the signed value, so the top bit
    // is copied down, unlike the unsigned shift in approxInvSqrt.
    const uint32_t diff = 0xBE800000u - std::bit_cast<uint32_t>(x);
    const float y = std::bit_cast<float>(static_cast<uint32_t>(static_cast<int32_t>(diff) >> 1));
    // The signed shift can leave a negative estimate; fabs makes it positive before invSqrt and
    // fastSqrt refine it once more.
    return std::fabs(firstEstimate(x, y));
}

} // namespace

float fastCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float fastSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float fastTan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float fastAcos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
float fastAtan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
float fastAtan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float fastAbs(float x) { return static_cast<float>(std::fabs(static_cast<double>(x))); }
float fastFloor(float x) { return static_cast<float>(std::floor(static_cast<double>(x))); }
float fastCeil(float x) { return static_cast<float>(std::ceil(static_cast<double>(x))); }
float fastExp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
float fastLog(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
float powf2(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

float acosClamped(float x)
{
    // NaN is tested explicitly because every comparison with NaN is false. Values at or below -1
    // and NaN give pi, and values at or above 1 give 0, so std::acos only ever sees its own
    // domain.
    if (x <= -1.0f || std::isnan(x))
        return kPi;
    if (x >= 1.0f)
        return 0.0f;
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

float asinClamped(float x)
{
    // Out-of-range input clamps to the ends of the range, and NaN goes to the lower end.
    if (x <= -1.0f || std::isnan(x))
        return -kHalfPi;
    if (x >= 1.0f)
        return kHalfPi;
    return static_cast<float>(std::asin(static_cast<double>(x)));
}

float approxInvSqrt(float x)
{
    // This is an unsigned shift with a single refinement step, so it is coarser than invSqrt,
    // which refines twice.
    const uint32_t bits = (0xBE800000u - std::bit_cast<uint32_t>(x)) >> 1;
    return firstEstimate(x, std::bit_cast<float>(bits));
}

float invSqrt(float x)
{
    const float z = refinedEstimate(x);
    // A second refinement of the form z(3 - x z^2)/2 applied to the estimate of 1/sqrt(x).
    return (3.0f - z * z * x) * z * 0.5f;
}

float fastSqrt(float x)
{
    // z * z overflows for 0 in single precision, which would give NaN.
    if (x == 0.0f)
        return 0.0f;
    const float z = refinedEstimate(x);
    // Multiplying 1/sqrt(x) by x gives sqrt(x): for x = 4 the refined estimate is near 0.5, and
    // 0.5 * 4 gives about 2.
    return (3.0f - z * z * x) * z * 0.5f * x;
}

float approxSin0(float x)
{
    const float t = x * x;
    // An odd polynomial in x, so approxSin0(-x) equals -approxSin0(x); the variant ending in 1
    // uses more terms.
    return x * (1.0f + t * (-0.16605f + t * 0.00761f));
}

float approxSin1(float x)
{
    const float t = x * x;
    return x * (1.0f + t * (-0.1666666664f + t * (0.0083333315f + t * (-0.0001984090f
        + t * (0.0000027526f + t * -0.0000000239f)))));
}

float approxCos0(float x)
{
    const float t = x * x;
    // An even polynomial, so x and -x give the same value.
    return 1.0f + t * (-0.4967f + t * 0.03705f);
}

float approxCos1(float x)
{
    const float t = x * x;
    return 1.0f + t * (-0.5f + t * (0.0416666418f + t * (-0.0013888397f
        + t * (0.0000247609f + t * -0.0000002605f))));
}

float approxTan0(float x)
{
    const float t = x * x;
    return x * (1.0f + t * (0.31755f + t * 0.2033f));
}

float approxTan1(float x)
{
    const float t = x * x;
    return x * (1.0f + t * (0.3333314036f + t * (0.1333923995f + t * (0.0533740603f
        + t * (0.0245650893f + t * (0.0029005250f + t * 0.0095168091f))))));
}

float approxAcos(float x)
{
    // At x = 1 this is fastSqrt(0), which returns exactly 0, so approxAcos(1) is 0. At x = 0 the
    // result is 1.5707288, close to half pi.
    const float s = fastSqrt(1.0f - x);
    return s * (1.5707288f + x * (-0.2121144f + x * (0.0742610f + x * -0.0187293f)));
}

float approxAsin(float x)
{
    // Built on approxAcos, so it inherits that function's error and its input range.
    return kHalfPi - approxAcos(x);
}

float approxAtan0(float x)
{
    const float t = x * x;
    return x * (0.9998660f + t * (-0.3302995f + t * (0.1801410f + t * (-0.0851330f + t * 0.0208351f))));
}

float approxAtan1(float x)
{
    const float t = x * x;
    return x * (1.0f + t * (-0.3333314528f + t * (0.1999355085f + t * (-0.1420889944f
        + t * (0.1065626393f + t * (-0.0752896400f + t * (0.0429096138f
        + t * (-0.0161657367f + t * 0.0028662257f))))))));
}

float approxAtan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    // The sum is not a number for either argument not a number, infinite for either infinite.
    const float sum = ax + ay;
    // The test !(sum > 0) catches a sum of zero as well as NaN, so (0, 0), NaN input and infinite
    // input all give NaN.
    if (!(sum > 0.0f) || !std::isfinite(sum))
        return std::numeric_limits<float>::quiet_NaN();
    const float big = std::max(ax, ay);
    // Folded onto the first eighth of the turn, where the polynomial holds.
    float angle = approxAtan0(std::min(ax, ay) / big);
    if (ay > ax)
        angle = kHalfPi - angle;
    if (x < 0.0f)
        angle = kPi - angle;
    // signbit also sees -0.0, so y = -0, x = -1 gives -pi rather than pi.
    return std::signbit(y) ? -angle : angle;
}

int32_t roundToInt(const float* value)
{
    // Adds 0.5 before handing the value to truncateToInt: 2.5 is passed on as 3.0.
    return truncateToInt(*value + 0.5f);
}

int32_t signInt(int32_t x)
{
    // Each comparison is 0 or 1, so the difference can only be -1, 0 or 1.
    return (x > 0) - (x < 0);
}

float signFloat(float x)
{
    if (x > 0.0f)
        return 1.0f;
    if (x < 0.0f)
        return -1.0f;
    // Both zero and NaN fall through to 0.
    return 0.0f;
}

uint32_t addFlags(uint32_t value, uint32_t flags)
{
    // The flags are added only when none of them is set yet. With value 0b0100 and flags 0b0110
    // the two overlap, so value comes back unchanged.
    return (value & flags) == 0 ? value | flags : value;
}

uint32_t removeFlags(uint32_t value, uint32_t flags)
{
    // With every flag set, the subtraction clears exactly those bits: value 0b0111 with flags
    // 0b0110 gives 0b0001.
    return (value & flags) != 0 ? value - flags : value;
}

float getFloatMax()
{
    return std::numeric_limits<float>::max();
}

} // namespace Engine
