#include "gfx/geometry.h"

#include <cmath>

#include "safeguards.h"

bool segmentsIntersect(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d)
{
    const Engine::cVector2 u(b.x - a.x, b.y - a.y), v(d.x - c.x, d.y - c.y);
    const float k1 = a.y * u.x - a.x * u.y;
    if ((k1 > c.y * u.x - c.x * u.y) == (k1 > d.y * u.x - d.x * u.y))
        return false;
    const float k2 = c.y * v.x - c.x * v.y;
    return (k2 > a.y * v.x - a.x * v.y) != (k2 > b.y * v.x - b.x * v.y);
}

void lineIntersection(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d,
                      Engine::cVector2& out)
{
    const float p = a.x * b.y - a.y * b.x;
    const float q = c.x * d.y - c.y * d.x;
    const float den = (c.y - d.y) * (a.x - b.x) - (c.x - d.x) * (a.y - b.y);
    out.x = ((c.x - d.x) * p - (a.x - b.x) * q) / den;
    out.y = ((c.y - d.y) * p - (a.y - b.y) * q) / den;
}

int pointSide(float x0, float y0, float x1, float y1, float px, float py)
{
    const float v = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

std::vector<Engine::cVector2> perpendicularPointsAtDistance(const Engine::cVector2& p, const Engine::cVector2& d, float r,
                                                            const Engine::cVector2& c)
{
    (void)p;
    std::vector<Engine::cVector2> points;
    // The perpendicular runs along (-d.y, d.x): its slope is -d.x / d.y, undefined for d.y = 0.
    if (d.y == 0.0f)
        return points;
    const float m = -d.x / d.y;
    const float a = 1.0f + m * m;
    // (1 + m²)(x - c.x)² = r²: the discriminant of that quadratic is 4·a·r².
    const float discriminant = 4.0f * a * r * r;
    if (!(discriminant > 0.0f))
        return points;
    const float half = r / std::sqrt(a);
    for (const float x : {c.x + half, c.x - half})
        points.emplace_back(x, m * (x - c.x) + c.y);
    return points;
}

bool rotateTowards(float step, float target, float tol, float limit, float& angle)
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPi = 3.1415927f;
    constexpr float kOneDegree = kPi / 180.0f;
    if (limit <= 0.0f)
        return false;
    float t = 0.0f;
    for (;;) {
        const float delta = target - angle;
        const float r = delta - std::floor(delta / kTwoPi) * kTwoPi;
        const float diff = r > kPi ? r - kTwoPi : r;
        const float before = angle;
        if (std::fabs(diff) > kOneDegree)
            angle += diff >= 0.0f ? step : -step;
        if (tol > std::fabs(diff))
            return true;
        // A pass that left the angle as it was would only repeat itself until the count ran out.
        if (angle == before)
            return false;
        const float next = t + tol;
        // A tol of 0 or less, or one lost in t's precision, would never reach the limit.
        if (!(next > t))
            return false;
        t = next;
        if (!(limit > t))
            return false;
    }
}
