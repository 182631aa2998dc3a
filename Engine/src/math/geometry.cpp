/*
 * 2D geometry: the signed doubled area of a triangle, points on a uniform cubic B-spline, and
 * intersection of two segments or of a segment with a circle. The segment test uses the sign of
 * that area to reject pairs that do not cross before it solves for the crossing point.
 */
#include "mathutil.h"

#include <cmath>

#include "safeguards.h"

namespace Engine {

float triangleArea2(const cVector2& p0, const cVector2& p1, const cVector2& p2)
{
    const cVector2 a = p1 - p0;
    const cVector2 b = p2 - p0;
    // Gives twice the signed area of the triangle; its sign tells which side of the line p0 to p1
    // the point p2 lies on.
    return cross2(a.x, a.y, b.x, b.y);
}

cVector2 bsplinePoint(const cVector2& p0, const cVector2& p1, const cVector2& p2, const cVector2& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // For any t the four weights sum to 6, hence the division by 6. At t = 0 the weights are 1, 4,
    // 1 and 0, which gives the point (p0 + 4 p1 + p2) / 6.
    const float w0 = 1.0f - 3.0f * t + 3.0f * t2 - t3;
    const float w1 = 4.0f - 6.0f * t2 + 3.0f * t3;
    const float w2 = 1.0f + 3.0f * t + 3.0f * t2 - 3.0f * t3;
    const float w3 = t3;
    return (p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3) / 6.0f;
}

cVector2 bsplinePoint(const cVector2 points[4], float t)
{
    return bsplinePoint(points[0], points[1], points[2], points[3], t);
}

bool intersectSegments(const cVector2& a, const cVector2& b, const cVector2& c, const cVector2& d, cVector2& out)
{
    // Equal signs, including both 0, mean C and D lie on one side of AB (or on it).
    if (signFloat(triangleArea2(a, b, c)) == signFloat(triangleArea2(a, b, d)))
        return false;
    if (signFloat(triangleArea2(c, d, a)) == signFloat(triangleArea2(c, d, b)))
        return false;
    // A denominator near zero means the lines are nearly parallel, and such pairs are refused even
    // after the side tests pass.
    const float den = (d.x - c.x) * (a.y - b.y) - (c.y - d.y) * (b.x - a.x);
    if (std::fabs(den) < 0.00001f)
        return false;
    const float e = a.y * b.x - a.x * b.y;
    const float f = c.y * d.x - c.x * d.y;
    // Solves the two line equations by Cramer's rule using the line constants e and f.
    out.x = (e * (d.x - c.x) - f * (b.x - a.x)) / den;
    out.y = (f * (a.y - b.y) - e * (c.y - d.y)) / den;
    return true;
}

bool intersectSegmentCircle(const cVector2& centre, float radius, const cVector2& p0, const cVector2& p1, cVector2& out)
{
    const float len = (p0 - p1).length();
    if (len == 0.0f)
        return false;
    const cVector2 u = (p1 - p0) / len;
    const cVector2 w = p0 - centre;
    // With u of unit length, the points p0 + u t on the circle satisfy t^2 + b t + c = 0, so each
    // root is a distance from p0.
    const float b = 2.0f * w.dot(u);
    const float c = w.dot(w) - radius * radius;
    const float disc = b * b - 4.0f * c;
    if (disc < 0.0f)
        return false;
    const float s = fastSqrt(disc);
    const float t1 = (s - b) / 2.0f;
    const float t2 = (-b - s) / 2.0f;
    const bool in1 = t1 >= 0.0f && t1 <= len;
    const bool in2 = t2 >= 0.0f && t2 <= len;
    if (!in1 && !in2)
        return false;
    // When both roots lie within [0, len], their midpoint is returned, which is the closest point
    // of the line to the centre. Example: for the unit circle at the origin and a segment from
    // (-2, 0) to (2, 0), the roots are 3 and 1, t is 2, and out is (0, 0).
    float t = in1 ? t1 : t2;
    if (in1 && in2)
        t = (t1 + t2) / 2.0f;
    out = p0 + u * t;
    return true;
}

} // namespace Engine
