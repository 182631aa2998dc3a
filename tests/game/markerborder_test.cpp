// Where a path's start point meets the field's border: the screen seen
// through the camera, narrowed to 4:3 and moved in by the insets; edges
// tested top, bottom, left, right; a start inside pushed out once.

#include <cmath>

#include <gtest/gtest.h>

#include "game/markerborder.h"

namespace {

cArray<float, 4> insets(float left, float top, float right, float bottom)
{
    cArray<float, 4> values;
    values[0] = left;
    values[1] = top;
    values[2] = right;
    values[3] = bottom;
    return values;
}

} // namespace

TEST(MarkerBorder, TheBorderPointOfEachEdgeAndScreen)
{
    using P = sMarkerBorderPoint;
    struct Case {
        const char* what;
        float width, height, zoom;
        Engine::cVector2 offset;
        Engine::cVector2 start;
        std::int32_t edge;
        Engine::cVector2 point;
    };
    // 1024 x 768 at zoom 1: field (10, 20) to (994, 728), centre (512, 384).
    // 800 x 600 at 0.78125 sees the same 1024 x 768; at zoom 1 it sees 800 x 600 from (112, 84).
    // 1280 x 720: a 960-wide 4:3 field with 160 on each side.
    const Case cases[] = {
        {"top", 1024, 768, 1.0f, {0, 0}, {512, -100}, P::kTop, {512, 20}},
        {"bottom", 1024, 768, 1.0f, {0, 0}, {512, 900}, P::kBottom, {512, 728}},
        {"left", 1024, 768, 1.0f, {0, 0}, {-100, 384}, P::kLeft, {10, 384}},
        {"right", 1024, 768, 1.0f, {0, 0}, {1200, 384}, P::kRight, {994, 384}},
        {"a corner goes to the top first", 1024, 768, 1.0f, {0, 0}, {-100, -100}, P::kTop, {-100 + 612.0f * 120 / 484, 20}},
        {"inside: pushed out by |centre|", 1024, 768, 1.0f, {0, 0}, {600, 384}, P::kRight, {994, 384}},
        {"800 x 600 zoomed out", 800, 600, 0.78125f, {0, 0}, {512, -100}, P::kTop, {512, 20}},
        {"800 x 600 with an offset", 800, 600, 1.0f, {112, 84}, {-100, 384}, P::kLeft, {122, 384}},
        {"the 4:3 side margin", 1280, 720, 1.0f, {0, 0}, {-100, 360}, P::kLeft, {170, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sMarkerBorderPoint out;
        ASSERT_TRUE(computeMarkerBorderPoint(c.start, c.zoom, c.offset, c.width, c.height, insets(10, 20, 30, 40), out));
        EXPECT_EQ(out.edge, c.edge);
        EXPECT_NEAR(out.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(out.point.y, c.point.y, 1e-3f);
        EXPECT_EQ(out.start, c.start) << "the uncorrected start is kept for the arrow";
        EXPECT_EQ(out.isHorizontal(), c.edge == P::kTop || c.edge == P::kBottom);
        EXPECT_EQ(out.corrected, c.start == Engine::cVector2(600, 384));
    }
}

TEST(MarkerBorder, AStartThatStaysInsideOrSitsOnTheCentreHasNoPoint)
{
    sMarkerBorderPoint out;
    // 600 x 800 (portrait): the 4:3 field is wider than the screen; the centre
    // (300, 400) is 500 from the origin, so (500, 400) is pushed to (800, 400),
    // still inside a field that ends at 833.
    EXPECT_FALSE(computeMarkerBorderPoint({500, 400}, 1.0f, {0, 0}, 600, 800, insets(0, 0, 0, 0), out));
    EXPECT_FALSE(computeMarkerBorderPoint({512, 384}, 1.0f, {0, 0}, 1024, 768, insets(10, 20, 30, 40), out))
        << "no direction from the centre";
    EXPECT_TRUE(computeMarkerBorderPoint({512, 383}, 1.0f, {0, 0}, 1024, 768, insets(10, 20, 30, 40), out));
    EXPECT_EQ(out.edge, sMarkerBorderPoint::kTop);
}
