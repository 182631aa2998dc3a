/*
 * 3x3 matrices for 2D affine transforms with points as row vectors. Rows 0 and 1 hold the x and y
 * axes, row 2 holds the translation, and transformPoint multiplies the point from the left.
 * rotation, scaling and translation all build their matrix through fromAxes, and inverseOf divides
 * the cofactors by the determinant.
 */
#include "matrix.h"

#include "mathutil.h"

#include "safeguards.h"

namespace Engine {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

cMatrix3 cMatrix3::fromAxes(const cVector2& xAxis, const cVector2& yAxis, const cVector2& t)
{
    cMatrix3 r;
    r.m[0][0] = xAxis.x; r.m[0][1] = xAxis.y; r.m[0][2] = 0.0f;
    r.m[1][0] = yAxis.x; r.m[1][1] = yAxis.y; r.m[1][2] = 0.0f;
    r.m[2][0] = t.x;     r.m[2][1] = t.y;     r.m[2][2] = 1.0f;
    return r;
}

cMatrix3 cMatrix3::rotation(float degrees)
{
    // Converts degrees to radians: 90 gives about 1.5708.
    const float a = degrees * kDegToRad;
    const float c = fastCos(a);
    const float s = fastSin(a);
    // For 90 degrees, c is about 0 and s is 1, so the x axis becomes (0, -1) and transformPoint
    // maps (1, 0) to about (0, -1).
    return fromAxes({c, -s}, {s, c}, {0.0f, 0.0f});
}

cMatrix3 cMatrix3::scaling(const cVector2& s)
{
    return fromAxes({s.x, 0.0f}, {0.0f, s.y}, {0.0f, 0.0f});
}

cMatrix3 cMatrix3::translation(const cVector2& t)
{
    return fromAxes({1.0f, 0.0f}, {0.0f, 1.0f}, t);
}

void cMatrix3::setIdentity()
{
    *this = cMatrix3();
}

void cMatrix3::transformPoint(cVector2& out, const cVector2& in) const
{
    const float x = in.x;
    const float y = in.y;
    out.x = x * m[0][0] + y * m[1][0] + m[2][0];
    out.y = x * m[0][1] + y * m[1][1] + m[2][1];
}

cMatrix3& cMatrix3::inverseOf(const cMatrix3& o)
{
    const cMatrix3 src = o; // o may be this matrix
    const auto& a = src.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    // The determinant comes from expanding along row 0 with c00, c01 and c02. A singular matrix
    // makes inv infinite, which fills the result with infinities or NaN.
    const float inv = 1.0f / (a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02);
    // Each entry is the cofactor from the transposed position (the adjugate), scaled by inv.
    m[0][0] = c00 * inv;
    m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    m[1][0] = c01 * inv;
    m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    m[2][0] = c02 * inv;
    m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    return *this;
}

} // namespace Engine
