#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "vector2.h"

namespace Engine {

// Random numbers over the shared 15-bit generator (crtrand.h). A seed above 0
// reseeds the generator first, which changes the sequence for every caller.

/** rand() % (max - min) + min: min up to but not including max. Equal bounds give min. */
int32_t randomInt(int32_t min, int32_t max, int32_t seed = 0);
/** min to max, both inclusive, computed in float; the seed is truncated toward zero. */
float randomFloat(float min, float max, float seed = 0.0f);
/** The next raw value, 0 to 32767. */
int32_t randomRaw(int32_t seed = 0);
/** 0 to 1 inclusive. */
float randomUnit(float seed = 0.0f);
/** -1 to 1 inclusive. */
float randomSigned(float seed = 0.0f);

// Float versions of the runtime's double functions (argument widened, result narrowed).
float fastCos(float x);
float fastSin(float x);
float fastTan(float x);
float fastAcos(float x);
float fastAtan(float x);
/** atan2(y, x): the first argument is y. */
float fastAtan2(float y, float x);
float fastAbs(float x);
float fastFloor(float x);
float fastCeil(float x);
float fastExp(float x);
float fastLog(float x);
float powf2(float base, float exponent);

/** acos with the argument clamped: pi at or below -1 (and for not-a-number), 0 at or above 1. */
float acosClamped(float x);
/** asin with the argument clamped: -pi/2 at or below -1 (and for not-a-number), pi/2 at or above 1. */
float asinClamped(float x);

// Square-root estimates from the float's bit pattern (x positive).
/** About 1/sqrt(x), one refinement of the bit estimate. */
float approxInvSqrt(float x);
/** About 1/sqrt(x), with a further Newton step. */
float invSqrt(float x);
/** About sqrt(x); exactly 0 for 0. */
float fastSqrt(float x);

// Polynomial approximations, single precision, Horner form on t = x * x.
float approxSin0(float x);
float approxSin1(float x);
float approxCos0(float x);
float approxCos1(float x);
float approxTan0(float x);
float approxTan1(float x);
/** For x from 0 to 1. */
float approxAcos(float x);
float approxAsin(float x);
float approxAtan0(float x);
float approxAtan1(float x);
/** The largest distance of approxAtan2 from atan2, in radians. */
inline constexpr float kApproxAtan2Error = 1e-4f;
/**
 * About atan2(y, x), within kApproxAtan2Error of it where |x| + |y| is
 * finite and not 0; not a number otherwise (a caller then asks atan2). A search that only needs to
 * know on which side of a bound an angle lies decides with it, away from the
 * bound, what the exact arc tangent would.
 */
float approxAtan2(float y, float x);

/**
 * A number to an integer type, truncated toward zero as a cast does, but held
 * at the type's limits, and 0 for not-a-number. Every number that outside
 * data decides goes to an integer through here: a plain cast of one outside
 * the type's range is undefined.
 */
template <class Int>
constexpr Int truncateTo(double value)
{
    static_assert(std::numeric_limits<Int>::is_integer, "an integer type");
    // 2 to the power of the value bits: the first number past the largest
    // value. Folded where it is declared: left to the optimiser, the loop
    // ran in every conversion of the particles' and the searches' hot loops.
    constexpr double past = [] {
        double power = 1.0;
        for (int i = 0; i < std::numeric_limits<Int>::digits; ++i)
            power *= 2.0;
        return power;
    }();
    if (value != value)
        return 0;
    if (value >= past)
        return std::numeric_limits<Int>::max();
    if (std::numeric_limits<Int>::is_signed ? value < -past : value <= -1.0)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}
/** truncateTo for int32_t, the common case. */
constexpr int32_t truncateToInt(double value) { return truncateTo<int32_t>(value); }
/** *value + 0.5, truncated toward zero (held at the int limits). */
int32_t roundToInt(const float* value);
inline float square(float x) { return x * x; }
int32_t signInt(int32_t x);
/** 1, -1 or 0 (also 0 for not-a-number). */
float signFloat(float x);
/** value | flags, but only when none of the flags is set yet; otherwise value. */
uint32_t addFlags(uint32_t value, uint32_t flags);
/** value - flags when any of the flags is set; otherwise value. */
uint32_t removeFlags(uint32_t value, uint32_t flags);
inline float cross2(float a, float b, float c, float d) { return a * d - b * c; }
/** Twice the signed area; positive when p0, p1, p2 turn counter-clockwise in a y-up frame. */
float triangleArea2(const cVector2& p0, const cVector2& p1, const cVector2& p2);
/** The uniform cubic B-spline point for t from 0 to 1. */
cVector2 bsplinePoint(const cVector2 points[4], float t);
cVector2 bsplinePoint(const cVector2& p0, const cVector2& p1, const cVector2& p2, const cVector2& p3, float t);
float getFloatMax();

/**
 * Whether segments AB and CD cross; the crossing point goes to out.
 * Collinear and parallel segments never cross; touching with an end point counts.
 */
bool intersectSegments(const cVector2& a, const cVector2& b, const cVector2& c, const cVector2& d, cVector2& out);
/**
 * Whether segment P0P1 meets the circle. With two crossings out is the middle
 * of the chord, with one it is that crossing. P0 equal to P1 gives false.
 */
bool intersectSegmentCircle(const cVector2& centre, float radius, const cVector2& p0, const cVector2& p1, cVector2& out);

/** Every character replaced by its lower-case form in the current locale. */
void lowerCaseInPlace(std::wstring& text);
/**
 * The wide text as narrow text (UTF-8) into a caller's buffer of size bytes:
 * at most size - 1 bytes, never a partial character, then a zero.
 */
void narrowToBuffer(char* destination, const std::wstring& source, size_t size);

/**
 * Reads a leading decimal integer (blanks skipped) and sets value to (integer != 0).
 * An empty text, or one not starting with a number, leaves value unchanged.
 */
void stringToBool(bool& value, const std::wstring& text);
void stringToBool(bool& value, const std::string& text);

} // namespace Engine
