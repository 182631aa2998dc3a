/*
 * Helpers for axis-aligned cRect values with float edges and a fifth field that rectGrowToInclude
 * treats as an empty flag. The overlap and touch tests compare the distance between centres with
 * the sum of half sizes, and rectPerimeterPoint walks the edges from the top-left corner.
 */
#include "rect.h"

#include <cmath>

#include "safeguards.h"

namespace Engine {

cRect rectFromRect(float left, float top, float right, float bottom)
{
    // The fifth member is 0, which rectGrowToInclude reads as not empty.
    return cRect{left, top, right, bottom, 0};
}

cRect rectFromPointSize(const cPoint& p, int32_t width, int32_t height)
{
    // The integers are added before conversion to float.
    return cRect{static_cast<float>(p.x), static_cast<float>(p.y),
                 static_cast<float>(p.x + width), static_cast<float>(p.y + height), 0};
}

cRect rectEmpty()
{
    return cRect{};
}

void rectOffset(cRect& r, const cVector2& v)
{
    r.left += v.x;
    r.right += v.x;
    r.top += v.y;
    r.bottom += v.y;
}

void rectInflate(cRect& r, const cVector2& v)
{
    // Each side moves out by v, so the width grows by 2 * v.x and the height by 2 * v.y.
    r.left -= v.x;
    r.top -= v.y;
    r.right += v.x;
    r.bottom += v.y;
}

void rectGrowToInclude(cRect& r, float x, float y)
{
    if (r.empty) {
        // An empty rectangle becomes a zero-size rectangle at the point, with its flag cleared, so
        // later calls grow it.
        r = cRect{x, y, x, y, 0};
        return;
    }
    r.left = std::fmin(r.left, x);
    r.right = std::fmax(r.right, x);
    r.top = std::fmin(r.top, y);
    r.bottom = std::fmax(r.bottom, y);
}

cVector2 rectCentre(const cRect& r)
{
    return {(r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f};
}

float rectWidth(const cRect& r)
{
    return r.right - r.left;
}

float rectHeight(const cRect& r)
{
    return r.bottom - r.top;
}

cVector2 rectSize(const cRect& r)
{
    return {rectWidth(r), rectHeight(r)};
}

bool rectContains(const cRect& r, const cVector2& p)
{
    // Half-open: the left and top edges count as inside, the right and bottom edges do not.
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool rectOverlaps(const cRect& a, const cRect& b)
{
    // Comparing sums of edges avoids halving anything. The test is strict, so rectangles that only
    // share an edge do not overlap: for [0, 1] and [1, 2], |1 - 3| = 2 is not below 2. rectTouches
    // uses <= and does count them.
    return std::fabs((a.left + a.right) - (b.left + b.right)) < rectWidth(a) + rectWidth(b)
        && std::fabs((a.top + a.bottom) - (b.top + b.bottom)) < rectHeight(a) + rectHeight(b);
}

bool rectTouches(const cRect& a, const cRect& b)
{
    const cVector2 d = rectCentre(a) - rectCentre(b);
    return std::fabs(d.x) <= rectWidth(a) / 2.0f + rectWidth(b) / 2.0f
        && std::fabs(d.y) <= rectHeight(a) / 2.0f + rectHeight(b) / 2.0f;
}

cVector2 rectPerimeterPoint(const cRect& r, float distance)
{
    const float w = rectWidth(r);
    const float h = rectHeight(r);
    const float perimeter = 2.0f * (w + h);
    if (perimeter > 0.0f && distance > perimeter)
        distance = std::fmod(distance, perimeter);
    if (distance <= w)
        return {r.left + distance, r.top};
    distance -= w;
    // Example: with width 4 and height 2, distance 5 runs past the top edge and lands one unit
    // down the right edge.
    if (distance <= h)
        return {r.right, r.top + distance};
    distance -= h;
    if (distance <= w)
        return {r.right - distance, r.bottom};
    distance -= w;
    return {r.left, r.bottom - distance};
}

} // namespace Engine
