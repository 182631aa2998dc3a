/*
 * Checks 2D geometry and text helpers. Segment tests show that a miss leaves the output point
 * untouched, that parallel and collinear-overlapping segments count as misses while touching end
 * points count as hits, and which point is reported when a segment meets a circle. Further checks
 * cover the signed doubled triangle area, the 2D cross product and the uniform cubic B-spline
 * weights at both ends. Last come stringToBool, which changes its flag only when the text starts
 * with an integer, and narrowToBuffer, which drops a UTF-8 character whole if it does not fit.
 */
#include "mathutil.h"

#include <gtest/gtest.h>

namespace {

using Engine::cVector2;

TEST(Geometry, SegmentIntersection)
{
    struct Case {
        const char* name;
        cVector2 a, b, c, d;
        bool hit;
        cVector2 point;
    };
    const Case cases[] = {
        {"interior crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, {2, 2}},
        {"off-centre crossing", {0, 1}, {10, 1}, {3, -5}, {3, 5}, true, {3, 1}},
        {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, {}},
        {"collinear overlapping", {0, 0}, {4, 0}, {2, 0}, {6, 0}, false, {}},
        {"shared end point", {0, 0}, {2, 2}, {2, 2}, {4, 0}, true, {2, 2}},
        {"end point touching the other's middle", {0, 0}, {4, 0}, {2, 0}, {2, 3}, true, {2, 0}},
        {"apart", {0, 0}, {1, 1}, {3, 0}, {4, -1}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // out starts at a sentinel so that a miss can be seen to leave it unwritten.
        cVector2 out{-99, -99};
        EXPECT_EQ(Engine::intersectSegments(c.a, c.b, c.c, c.d, out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out.x, c.point.x, 1e-5f);
            EXPECT_NEAR(out.y, c.point.y, 1e-5f);
        } else {
            // On a miss, intersectSegments must not write the output point.
            EXPECT_EQ(out, cVector2(-99, -99));
        }
    }
}

TEST(Geometry, SegmentAgainstCircle)
{
    struct Case {
        const char* name;
        cVector2 p0, p1;
        bool hit;
        cVector2 point;
    };
    // Circle of radius 2 around (5, 5).
    const Case cases[] = {
        {"through, both ends outside: chord middle", {0, 6}, {10, 6}, true, {5, 6}},
        {"one end inside: the crossing", {5, 5}, {10, 5}, true, {7, 5}},
        {"one end inside, backwards", {10, 5}, {5, 5}, true, {7, 5}},
        {"misses", {0, 9}, {10, 9}, false, {}},
        {"stops short", {0, 5}, {2, 5}, false, {}},
        {"both ends inside", {4, 5}, {6, 5}, false, {}},
        {"zero length", {5, 5}, {5, 5}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cVector2 out{-99, -99};
        // For a chord with both ends outside, the reported point is the chord's midpoint, not a
        // crossing. With one end inside, it is the boundary crossing in either direction, e.g. (7,
        // 5). With both ends inside, or a zero-length segment, the call reports a miss.
        EXPECT_EQ(Engine::intersectSegmentCircle({5, 5}, 2.0f, c.p0, c.p1, out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out.x, c.point.x, 1e-3f);
            EXPECT_NEAR(out.y, c.point.y, 1e-3f);
        }
    }
}

TEST(Geometry, TriangleOrientationAndSpline)
{
    // Twice the signed area: counterclockwise order in y-up axes gives +1, and swapping two
    // vertices flips the sign.
    EXPECT_EQ(Engine::triangleArea2({0, 0}, {1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(Engine::triangleArea2({0, 0}, {0, 1}, {1, 0}), -1.0f);
    // 1*4 - 2*3 = -2.
    EXPECT_EQ(Engine::cross2(1, 2, 3, 4), -2.0f);

    const cVector2 pts[4] = {{0, 0}, {6, 0}, {12, 6}, {18, 0}};
    // At t = 0 the weights are 1, 4, 1, 0 over 6; at t = 1 they are 0, 1, 4, 1.
    const cVector2 start = Engine::bsplinePoint(pts, 0.0f);
    // x = (0*1 + 6*4 + 12*1 + 18*0)/6 = 36/6 = 6, and y = (0 + 0 + 6 + 0)/6 = 1.
    EXPECT_FLOAT_EQ(start.x, 6.0f);
    EXPECT_FLOAT_EQ(start.y, 1.0f);
    // The four-point overload must agree with the array overload. x = (6*1 + 12*4 + 18*1)/6 = 72/6
    // = 12, and y = (0 + 6*4 + 0)/6 = 4.
    const cVector2 end = Engine::bsplinePoint(pts[0], pts[1], pts[2], pts[3], 1.0f);
    EXPECT_FLOAT_EQ(end.x, 12.0f);
    EXPECT_FLOAT_EQ(end.y, 4.0f);
}

TEST(TextToBool, ReadsALeadingInteger)
{
    struct Case {
        const wchar_t* text;
        bool before;
        bool after;
    };
    // The integer may have leading spaces and trailing text: a nonzero value such as 7 or -1 gives
    // true, and a zero such as "0" or "00" gives false. Text with no leading integer, such as ""
    // or "yes", leaves the flag as it was, so each such text is tried from both starting values.
    const Case cases[] = {
        {L"0", true, false},   {L"2", false, true},  {L"", true, true},      {L"", false, false},
        {L"  7x", false, true}, {L"-1", false, true}, {L"yes", true, true},  {L"yes", false, false},
        {L"00", true, false},
    };
    for (const auto& c : cases) {
        bool v = c.before;
        Engine::stringToBool(v, std::wstring(c.text));
        EXPECT_EQ(v, c.after) << "text '" << std::string(c.text, c.text + std::wcslen(c.text)) << "'";
        bool n = c.before;
        // The narrow overload gets the same text widened char by char, which only works because
        // every case is ASCII.
        Engine::stringToBool(n, std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(n, c.after);
    }
}

TEST(TextToBool, NarrowToBufferNeverSplitsACharacter)
{
    // Five bytes hold at most four characters' bytes plus the terminator.
    char buf[5];
    Engine::narrowToBuffer(buf, L"abcdef", sizeof buf);
    EXPECT_STREQ(buf, "abcd");
    Engine::narrowToBuffer(buf, L"ab\u20AC", sizeof buf); // the euro sign needs three bytes
    // After "ab" only two bytes are left besides the terminator, so the three-byte character is
    // left out whole.
    EXPECT_STREQ(buf, "ab");
    Engine::narrowToBuffer(buf, L"a\u00E9", sizeof buf);
    // The two-byte encoding of é fits: 1 + 2 bytes plus the terminator make four.
    EXPECT_STREQ(buf, "a\xC3\xA9");
}

} // namespace
