#pragma once

#include <cstdint>

#include "vector2.h"

namespace Engine {

/**
 * A float rectangle. Right and bottom are exclusive for point tests.
 * An empty rectangle has all four sides 0 and the empty flag set.
 */
struct cRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    uint8_t empty = 1;

    /** Sides compared exactly; the empty flag is not compared. */
    bool operator==(const cRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const cRect& o) const { return !(*this == o); }
};

cRect rectFromRect(float left, float top, float right, float bottom);
/** Integer sums converted to float. */
cRect rectFromPointSize(const cPoint& p, int32_t width, int32_t height);
cRect rectEmpty();

void rectOffset(cRect& r, const cVector2& v);
/** Moves every side outwards by v (inwards for negative components). */
void rectInflate(cRect& r, const cVector2& v);
/** An empty rectangle becomes the point itself and stops being empty. */
void rectGrowToInclude(cRect& r, float x, float y);

cVector2 rectCentre(const cRect& r);
float rectWidth(const cRect& r);
float rectHeight(const cRect& r);
cVector2 rectSize(const cRect& r);
/** left <= x < right and top <= y < bottom. */
bool rectContains(const cRect& r, const cVector2& p);
/** Strict: rectangles that only share an edge do not overlap. */
bool rectOverlaps(const cRect& a, const cRect& b);
/** Like rectOverlaps, but a shared edge counts. */
bool rectTouches(const cRect& a, const cRect& b);
/**
 * The point at that distance along the border, clockwise on screen from
 * (left, top): along the top, down the right, back along the bottom, up the left.
 */
cVector2 rectPerimeterPoint(const cRect& r, float distance);

} // namespace Engine
