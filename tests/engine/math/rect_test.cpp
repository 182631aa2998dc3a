/*
 * Checks the cRect helpers on left-top-right-bottom rectangles. Point containment excludes the
 * right and bottom edges; overlap needs shared area, while touching also counts a shared edge or
 * corner. An empty rectangle grows to a zero-size one at the first point and then extends. Offset,
 * inflate and a perimeter walk that wraps every 12 units for a 4 by 2 rectangle are covered last.
 */
#include "rect.h"

#include <gtest/gtest.h>

namespace {

using Engine::cRect;
using Engine::cVector2;

TEST(Rect, PointTestsExcludeRightAndBottom)
{
    // Arguments are left, top, right and bottom.
    const cRect r = Engine::rectFromRect(10, 20, 30, 60);
    EXPECT_TRUE(Engine::rectContains(r, {10, 20}));
    EXPECT_TRUE(Engine::rectContains(r, {29.9f, 59.9f}));
    // x = 30 lies on the right edge, so the point is outside.
    EXPECT_FALSE(Engine::rectContains(r, {30, 59}));
    EXPECT_FALSE(Engine::rectContains(r, {29, 60}));
    // The centre is the average of opposite edges, (20, 40); the size is the right minus the left
    // and the bottom minus the top.
    EXPECT_EQ(Engine::rectCentre(r), cVector2(20, 40));
    EXPECT_EQ(Engine::rectSize(r), cVector2(20, 40));
}

TEST(Rect, OverlapIsStrictTouchIsNot)
{
    const cRect a = Engine::rectFromRect(0, 0, 10, 10);
    struct Case {
        cRect b;
        bool overlaps, touches;
    };
    const Case cases[] = {
        {Engine::rectFromRect(10, 0, 20, 10), false, true},  // shared edge
        {Engine::rectFromRect(10, 10, 20, 20), false, true}, // shared corner
        {Engine::rectFromRect(9, 9, 20, 20), true, true},
        {Engine::rectFromRect(11, 0, 20, 10), false, false},
        {Engine::rectFromRect(2, 2, 3, 3), true, true}, // inside
    };
    for (const auto& c : cases) {
        // A shared edge or corner touches without overlapping; a one-unit gap, at 11, does
        // neither.
        EXPECT_EQ(Engine::rectOverlaps(a, c.b), c.overlaps) << c.b.left << "," << c.b.top;
        EXPECT_EQ(Engine::rectTouches(a, c.b), c.touches) << c.b.left << "," << c.b.top;
    }
}

TEST(Rect, BuildingAndGrowing)
{
    cRect r = Engine::rectEmpty();
    EXPECT_TRUE(r.empty);
    // The first point clears the empty flag and gives a zero-size rectangle at (5, 7).
    Engine::rectGrowToInclude(r, 5, 7);
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(r, Engine::rectFromRect(5, 7, 5, 7));
    // (2, 9) moves the left edge out to 2 and the bottom down to 9.
    Engine::rectGrowToInclude(r, 2, 9);
    EXPECT_EQ(r, Engine::rectFromRect(2, 7, 5, 9));

    // Equality ignores the empty flag.
    EXPECT_EQ(Engine::rectEmpty(), Engine::rectFromRect(0, 0, 0, 0));

    // Right = 3 + 10 = 13, bottom = 4 + 20 = 24.
    cRect s = Engine::rectFromPointSize({3, 4}, 10, 20);
    EXPECT_EQ(s, Engine::rectFromRect(3, 4, 13, 24));
    Engine::rectOffset(s, {1, -1});
    EXPECT_EQ(s, Engine::rectFromRect(4, 3, 14, 23));
    // Inflate moves left and top back and right and bottom out: 4 - 2 = 2, 3 - 3 = 0, 14 + 2 = 16
    // and 23 + 3 = 26.
    Engine::rectInflate(s, {2, 3});
    EXPECT_EQ(s, Engine::rectFromRect(2, 0, 16, 26));
}

TEST(Rect, PerimeterPointWalksClockwiseOnScreen)
{
    // The walk goes along the top from left to right (d 0 to 4), down the right side (4 to 6),
    // back along the bottom (6 to 10) and up the left side (10 to 12). So d = 5 gives (4, 1) and d
    // = 11 gives (0, 1); d wraps every 12, so 15 and 27 both give (3, 0).
    const cRect r = Engine::rectFromRect(0, 0, 4, 2); // perimeter 12
    struct Case {
        float d;
        cVector2 p;
    };
    const Case cases[] = {
        {0, {0, 0}}, {3, {3, 0}}, {5, {4, 1}}, {7, {3, 2}}, {11, {0, 1}}, {12, {0, 0}}, {15, {3, 0}}, {27, {3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::rectPerimeterPoint(r, c.d), c.p) << c.d;
}

} // namespace
