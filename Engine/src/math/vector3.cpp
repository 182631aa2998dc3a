/*
 * cVector3 methods: transforms by a cMatrix4 with the vector as a row, length and normalisation
 * through the fast square-root helpers, and conversion between Cartesian coordinates and an
 * (azimuth, radius, elevation) triple stored in x, y and z. fromAngles and toAngles use y as the
 * up axis.
 */
#include "matrix.h"

#include <cmath>

#include "mathutil.h"

#include "safeguards.h"

namespace Engine {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kTiny = 0.00001f;

float zeroIfTiny(float v)
{
    return std::fabs(v) < kTiny ? 0.0f : v;
}
} // namespace

cVector3 cVector3::transformPoint(const cMatrix4& mat) const
{
    const auto& m = mat.m;
    // Row 3 adds the translation; transformNormal below leaves it out.
    return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
            x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]};
}

void cVector3::transformNormal(const cMatrix4& mat)
{
    const auto& m = mat.m;
    *this = {x * m[0][0] + y * m[1][0] + z * m[2][0],
             x * m[0][1] + y * m[1][1] + z * m[2][1],
             x * m[0][2] + y * m[1][2] + z * m[2][2]};
}

cVector3 cVector3::cross(const cVector3& v) const
{
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

float cVector3::length() const
{
    return fastSqrt(x * x + y * y + z * z);
}

void cVector3::normalize()
{
    // approxInvSqrt refines only once, so the result is close to, but not exactly, unit length.
    const float inv = approxInvSqrt(x * x + y * y + z * z);
    x *= inv;
    y *= inv;
    z *= inv;
}

void cVector3::setLength(float newLength)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return;
    const float k = newLength / length();
    x *= k;
    y *= k;
    z *= k;
}

void cVector3::shorten(float d)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return;
    const float len = length();
    // When d is longer than the vector, the vector becomes zero rather than pointing the other
    // way.
    if (len - d < 0.0f) {
        *this = cVector3();
        return;
    }
    const float k = (len - d) / len;
    x *= k;
    y *= k;
    z *= k;
}

cVector3 cVector3::fromAngles() const
{
    const float azimuth = x;
    const float radius = y;
    const float elevation = z;
    // Tiny components are snapped to zero: azimuth pi/2 gives x exactly 0 instead of about
    // -4.4e-8.
    return {zeroIfTiny(fastCos(azimuth) * radius * fastCos(elevation)),
            zeroIfTiny(fastSin(elevation) * radius),
            zeroIfTiny(fastSin(azimuth) * radius * fastCos(elevation))};
}

cVector3 cVector3::toAngles() const
{
    const float radius = length();
    if (radius == 0.0f)
        return {};
    const float elevation = asinClamped(y / radius);
    // When x and z are both zero (straight up or down), azimuth stays 1, and the z test below then
    // turns it into 2 pi - 1.
    float azimuth = 1.0f;
    if (x != 0.0f || z != 0.0f)
        azimuth = acosClamped(x / fastSqrt(x * x + z * z));
    // acos only covers 0 to pi, so z <= 0 selects the other half. Example: (0, 0, -1) gives pi/2,
    // which becomes 3 pi/2. For (1, 0, 0) this gives 2 pi, which the next test resets to 0.
    if (z <= 0.0f)
        azimuth = kTwoPi - azimuth;
    if (azimuth == kTwoPi)
        azimuth = 0.0f;
    return {azimuth, radius, elevation};
}

} // namespace Engine
