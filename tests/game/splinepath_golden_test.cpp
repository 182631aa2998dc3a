#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/units/splinepath.h"

namespace {

using Engine::cVector2;

struct Point {
    double x, y;
};

// The uniform cubic B-spline in double precision.
Point curve(const std::vector<cVector2>& c, size_t k, double u)
{
    const double w0 = (1 - u) * (1 - u) * (1 - u);
    const double w1 = 3 * u * u * u - 6 * u * u + 4;
    const double w2 = -3 * u * u * u + 3 * u * u + 3 * u + 1;
    const double w3 = u * u * u;
    const auto axis = [&](float cVector2::*a) {
        return (w0 * (c[k].*a) + w1 * (c[k + 1].*a) + w2 * (c[k + 2].*a) + w3 * (c[k + 3].*a)) / 6;
    };
    return {axis(&cVector2::x), axis(&cVector2::y)};
}

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far p lies from the exact curve: the nearest point of a fine polyline
// through every segment.
double distanceToCurve(const std::vector<cVector2>& controls, cVector2 p)
{
    const Point q{p.x, p.y};
    double best = 1e300;
    constexpr int kSteps = 20000;
    for (size_t k = 0; k + 3 < controls.size(); ++k) {
        Point previous = curve(controls, k, 0.0);
        for (int s = 1; s <= kSteps; ++s) {
            const Point next = curve(controls, k, double(s) / kSteps);
            best = std::min(best, distanceToSegment(q, previous, next));
            previous = next;
        }
    }
    return best;
}

// Committed once from the single-precision sampling. A change here moves every
// unit of every level: the count decides what a path index means.
TEST(SplinePathGolden, FivePointPath)
{
    cSplinePath path(5);
    for (const cVector2& p : {cVector2(100, 600), cVector2(250, 420), cVector2(520, 470), cVector2(610, 200), cVector2(880, 130)})
        path.addBasePoint(p);
    ASSERT_TRUE(path.build());

    ASSERT_EQ(path.getPointCount(), 1513u);
    struct Golden {
        unsigned index;
        cVector2 point;
    };
    const Golden golden[] = {
        {0, {100.0f, 600.0f}},
        {1, {100.449989f, 599.460022f}},
        {500, {366.014435f, 444.460327f}},
        {1512, {879.735046f, 130.068695f}},
    };
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.index);
        cVector2 p;
        ASSERT_TRUE(path.getPoint(g.index, p));
        EXPECT_EQ(p.x, g.point.x);
        EXPECT_EQ(p.y, g.point.y);
        EXPECT_LT(distanceToCurve(path.getBasePoints(), g.point), 1e-3);
    }
}

} // namespace
