#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "crtrand.h"
#include "game/units/path.h"
#include "mathutil.h"

namespace {

using Engine::cVector2;

template <class P = cPath>
std::unique_ptr<P> makePath(const std::vector<cVector2>& points, bool built = true)
{
    auto path = std::make_unique<P>(static_cast<unsigned>(points.size()));
    for (const cVector2& p : points)
        path->addBasePoint(p);
    if (built)
        path->build();
    return path;
}

// A gentle S through five points: samples come at irregular spacings.
const std::vector<cVector2> kCurve = {{100, 600}, {250, 420}, {520, 470}, {610, 200}, {880, 130}};

cVector2 sample(const cSplinePath& path, unsigned i)
{
    cVector2 p;
    EXPECT_TRUE(path.getPoint(i, p)) << i;
    return p;
}

TEST(SplinePath, BuildAddsMirroredEndPointsAndStartsAtTheFirstBasePoint)
{
    struct Case {
        std::vector<cVector2> points;
    };
    const Case cases[] = {
        {{{0, 0}, {40, 30}, {100, 0}}}, // three points: five control points, two segments
        {{{0, 0}, {40, 30}, {100, 0}, {160, 40}}},
        {kCurve},
    };
    for (const Case& c : cases) {
        const size_t n = c.points.size();
        SCOPED_TRACE(n);
        cSplinePath path(static_cast<unsigned>(n));
        for (const cVector2& p : c.points)
            path.addBasePoint(p);
        EXPECT_TRUE(path.build());
        ASSERT_EQ(path.getBasePointCount(), n + 2);
        const std::vector<cVector2>& base = path.getBasePoints();
        EXPECT_EQ(base.front(), c.points[0] * 2.0f - c.points[1]);
        EXPECT_EQ(base.back(), c.points[n - 1] * 2.0f - c.points[n - 2]);
        ASSERT_GT(path.getPointCount(), 100u);
        const cVector2 first = sample(path, 0);
        EXPECT_NEAR(first.x, c.points[0].x, 1e-4);
        EXPECT_NEAR(first.y, c.points[0].y, 1e-4);
        // The curve's final parameter step is never sampled, so it ends just short.
        EXPECT_LT((sample(path, path.getPointCount() - 1) - c.points[n - 1]).length(), 1.0f);
        // Neighbours move at least half a unit along one axis, and at most a
        // half-unit diagonal plus one parameter step further.
        for (unsigned i = 1; i < path.getPointCount(); ++i) {
            const cVector2 step = sample(path, i) - sample(path, i - 1);
            ASSERT_TRUE(std::fabs(step.x) >= 0.5f || std::fabs(step.y) >= 0.5f) << i;
            ASSERT_LT(step.length(), 1.0f) << i;
        }
    }
}

TEST(SplinePath, TooFewBasePointsGiveNoSamples)
{
    for (const std::vector<cVector2>& points : std::vector<std::vector<cVector2>>{{}, {{5, 5}}, {{0, 0}, {100, 0}}}) {
        SCOPED_TRACE(points.size());
        const auto path = makePath<cSplinePath>(points, false);
        EXPECT_TRUE(path->build()) << "the build answers true all the same; the samples tell";
        EXPECT_EQ(path->getBasePointCount(), points.size());
        EXPECT_EQ(path->getPointCount(), 0u);
        cVector2 out(7, 7);
        for (const float t : {0.0f, -0.5f, 0.7f, 3.0f})
            EXPECT_FALSE(path->getPointAt(t, out)) << t;
        EXPECT_FALSE(path->getPoint(0, out));
        EXPECT_EQ(out, cVector2(7, 7));
        EXPECT_EQ(path->getAngleAt(0), 0.0f);
        EXPECT_EQ(path->getAngleAt(5), 0.0f);
        EXPECT_EQ(path->findNearestPoint(5, 5), 0u);
        EXPECT_EQ(path->findNearestPointFrom(5, 5, 3), 0u);
    }
}

TEST(SplinePath, PointAtAFractionalIndex)
{
    const auto path = makePath<cSplinePath>(kCurve);
    const unsigned n = path->getPointCount();
    const cVector2 s0 = sample(*path, 0);
    const cVector2 s1 = sample(*path, 1);
    const cVector2 s5 = sample(*path, 5);
    const cVector2 s6 = sample(*path, 6);
    const cVector2 last = sample(*path, n - 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float t;
        bool found;
        cVector2 expected;
    };
    const Case cases[] = {
        {0.0f, true, s0},
        {5.25f, true, s5 + (s6 - s5) * 0.25f},
        // Truncation toward zero: just above -1 is still sample 0, with f = t - floor(t).
        {-0.5f, true, s0 + (s1 - s0) * 0.5f},
        {-0.75f, true, s0 + (s1 - s0) * 0.25f},
        {-1.0f, false, {}},
        {-1.5f, false, {}},
        {-1e10f, false, {}},
        {-inf, false, {}},
        {nan, false, {}},
        // From the last sample on, the last sample.
        {static_cast<float>(n - 1), true, last},
        {static_cast<float>(n - 1) + 0.7f, true, last},
        {static_cast<float>(n), false, {}},
        {static_cast<float>(n) + 0.5f, false, {}},
        {1e10f, false, {}},
        {inf, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        cVector2 out(-3, -3);
        ASSERT_EQ(path->getPointAt(c.t, out), c.found);
        EXPECT_EQ(out, c.found ? c.expected : cVector2(-3, -3));
    }
}

TEST(SplinePath, AngleAtClampsToTheFirstAndLastStep)
{
    const auto path = makePath<cSplinePath>(kCurve);
    const unsigned n = path->getPointCount();
    const auto heading = [&](unsigned k) {
        const cVector2 d = sample(*path, k) - sample(*path, k - 1);
        return static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)));
    };
    EXPECT_EQ(path->getAngleAt(0), path->getAngleAt(1));
    EXPECT_FLOAT_EQ(path->getAngleAt(1), heading(1));
    EXPECT_FLOAT_EQ(path->getAngleAt(700), heading(700));
    EXPECT_EQ(path->getAngleAt(n), path->getAngleAt(n - 1));
    EXPECT_EQ(path->getAngleAt(n + 1000), path->getAngleAt(n - 1));
    EXPECT_FLOAT_EQ(path->getAngleAt(n - 1), heading(n - 1));
}

TEST(SplinePath, NearestSampleTiesGoToTheLowerIndex)
{
    // A straight road along y = 0: samples differ in x only.
    const auto path = makePath<cSplinePath>({{0, 0}, {50, 0}, {100, 0}});
    bool tested = false;
    for (unsigned i = 10; i + 1 < path->getPointCount() && !tested; ++i) {
        const cVector2 a = sample(*path, i);
        const cVector2 b = sample(*path, i + 1);
        const float mid = (a.x + b.x) * 0.5f;
        const float da = Engine::square(a.x - mid) + 9.0f;
        const float db = Engine::square(b.x - mid) + 9.0f;
        if (da != db)
            continue; // the midpoint was rounded; try the next pair
        tested = true;
        EXPECT_EQ(path->findNearestPoint(mid, 3.0f), i);
        // The local walk keeps the first sample it accepted: a tie behind it is not closer.
        EXPECT_EQ(path->findNearestPointFrom(mid, 3.0f, i + 1), i + 1);
        EXPECT_EQ(path->findNearestPointFrom(mid, 3.0f, i), i);
    }
    ASSERT_TRUE(tested);
}

TEST(SplinePath, LocalSearchFromAStartingSample)
{
    const auto path = makePath<cSplinePath>(kCurve);
    const unsigned n = path->getPointCount();
    const cVector2 target = sample(*path, 900) + cVector2(0.1f, 0.1f);
    const unsigned global = path->findNearestPoint(target.x, target.y);
    ASSERT_EQ(global, 900u);
    // Forward, backward, from the sample itself and from past the end.
    for (const unsigned start : {0u, 850u, 900u, 1200u, n - 1, n, n + 5000}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(path->findNearestPointFrom(target.x, target.y, start), global);
    }
}

TEST(SplinePath, LocalSearchStopsAtTheFirstSampleThatIsNotCloser)
{
    // A hairpin: the far leg runs back past the start, but the walk from
    // the end stays on its own leg.
    const auto path = makePath<cSplinePath>({{0, 0}, {200, 0}, {200, 40}, {0, 40}});
    const unsigned n = path->getPointCount();
    const unsigned local = path->findNearestPointFrom(0, 0, n + 1);
    const unsigned global = path->findNearestPoint(0, 0);
    EXPECT_EQ(global, 0u);
    EXPECT_GT(local, n / 2);
    EXPECT_EQ(local, n - 1);
}

TEST(SplinePath, EditorOperationsAndRebuildKeepTheBasePoints)
{
    auto path = makePath<cSplinePath>({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false);
    EXPECT_TRUE(path->rebuild());
    EXPECT_EQ(path->getBasePointCount(), 4u);
    const auto fresh = makePath<cSplinePath>({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(path->getPoints(), fresh->getPoints());
    // A second rebuild samples again instead of appending.
    EXPECT_TRUE(path->rebuild());
    EXPECT_EQ(path->getPoints(), fresh->getPoints());

    path->setBasePoint(3, 0, 200);
    path->setBasePoint(4, 9, 9); // out of range: nothing
    path->removeBasePoint(4);
    EXPECT_TRUE(path->rebuild());
    EXPECT_EQ(path->getBasePoints(), (std::vector<cVector2>{{0, 0}, {100, 0}, {100, 100}, {0, 200}}));
    EXPECT_NE(path->getPoints(), fresh->getPoints());
    // Headings follow the new samples, not the first build's.
    const auto edited = makePath<cSplinePath>({{0, 0}, {100, 0}, {100, 100}, {0, 200}});
    for (unsigned i = 0; i <= edited->getPointCount(); ++i)
        ASSERT_EQ(path->getAngleAt(i), edited->getAngleAt(i)) << i;

    // Inserted after the nearest point; (50, 0) is as near to (0, 0) as to (100, 0): the first wins.
    EXPECT_EQ(path->insertBasePoint({50, 0}), 1u);
    EXPECT_EQ(path->insertBasePoint({101, 101}), 4u);
    path->removeBasePoint(0);
    EXPECT_EQ(path->getBasePoints(), (std::vector<cVector2>{{50, 0}, {100, 0}, {100, 100}, {101, 101}, {0, 200}}));

    // Down to two points: no samples, and the base points stay.
    path->removeBasePoint(4);
    path->removeBasePoint(3);
    path->removeBasePoint(2);
    EXPECT_TRUE(path->rebuild());
    EXPECT_EQ(path->getPointCount(), 0u);
    EXPECT_EQ(path->getBasePointCount(), 2u);

    cSplinePath empty;
    EXPECT_EQ(empty.insertBasePoint({3, 4}), 0u);
    EXPECT_EQ(empty.insertBasePoint({1e13f, 0}), 1u); // beyond any base point's reach: appended
}

// ---- cPath ----

// Two parallel roads 40 units apart; the satellite is the upper one.
struct Roads {
    std::unique_ptr<cPath> main = makePath({{0, 0}, {150, 0}, {300, 0}, {450, 0}});
    std::unique_ptr<cPath> satellite = makePath({{0, 40}, {150, 40}, {300, 40}, {450, 40}});
    Roads() { main->addSatellite(satellite.get()); }
    ~Roads() { main.reset(); } // main paths go before their satellites
};

TEST(Path, ABridgeIsRecordedOnlyWhereBothEndsLieWithinFiftyUnits)
{
    struct Case {
        cVector2 enter, exit;
        bool onMain, onSatellite;
    };
    const Case cases[] = {
        {{100, 60}, {200, 60}, false, true}, // 60 off the main road, 20 off the satellite
        {{100, 20}, {200, 20}, true, true},
        {{100, 49}, {200, 0}, true, true},
        {{100, 51}, {200, 0}, false, true},
        {{100, 0}, {200, 95}, false, false}, // the exit is 55 off the satellite
        {{100, -60}, {200, -60}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enter.x << "," << c.enter.y << " -> " << c.exit.x << "," << c.exit.y);
        Roads roads;
        roads.main->addBridge(c.enter.x, c.enter.y, c.exit.x, c.exit.y);
        EXPECT_EQ(roads.main->getBridges().size(), c.onMain ? 1u : 0u);
        EXPECT_EQ(roads.satellite->getBridges().size(), c.onSatellite ? 1u : 0u);
    }
}

TEST(Path, BridgeStretchRunsFromTheLowerIndexAndIncludesBothEnds)
{
    Roads roads;
    // Entered from the far side: the stretch is still stored low to high.
    roads.main->addBridge(250, 10, 100, 10);
    ASSERT_EQ(roads.main->getBridges().size(), 1u);
    const auto [first, last] = roads.main->getBridges()[0];
    EXPECT_EQ(first, static_cast<int32_t>(roads.main->findNearestPoint(100, 10)));
    EXPECT_EQ(last, static_cast<int32_t>(roads.main->findNearestPoint(250, 10)));
    ASSERT_LT(first, last);

    struct Case {
        float t;
        bool on;
    };
    const float f = static_cast<float>(first);
    const float l = static_cast<float>(last);
    for (const Case& c : {Case{f, true}, Case{l, true}, Case{(f + l) / 2, true}, Case{f - 0.01f, false},
                          Case{l + 0.01f, false}, Case{0.0f, false}}) {
        EXPECT_EQ(roads.main->isOnBridge(c.t), c.on) << c.t;
    }
}

TEST(Path, NearABridgeEndMeansCloserThanFiftyUnitsToItsFirstOrLastSample)
{
    Roads roads;
    roads.main->addBridge(150, 0, 300, 0);
    const auto [first, last] = roads.main->getBridges()[0];
    const unsigned n = roads.main->getPointCount();
    const auto at = [&](float x) { return static_cast<float>(roads.main->findNearestPoint(x, 0)); };
    EXPECT_TRUE(roads.main->isNearBridgeEnd(static_cast<float>(first)));
    EXPECT_TRUE(roads.main->isNearBridgeEnd(static_cast<float>(last)));
    EXPECT_TRUE(roads.main->isNearBridgeEnd(at(110)));
    EXPECT_TRUE(roads.main->isNearBridgeEnd(at(340)));
    EXPECT_FALSE(roads.main->isNearBridgeEnd(at(95)));  // 55 before the bridge
    EXPECT_FALSE(roads.main->isNearBridgeEnd(at(225))); // the middle of a 150-unit bridge
    // Past the end the position counts as (0, 0), which is 150 units away here...
    EXPECT_FALSE(roads.main->isNearBridgeEnd(static_cast<float>(n) + 3));
    // ...and near a bridge that starts at the origin.
    roads.main->addBridge(10, 0, 60, 0);
    EXPECT_TRUE(roads.main->isNearBridgeEnd(static_cast<float>(n) + 3));
}

TEST(Path, SatelliteLinkCounts)
{
    cPath twice;
    cPath other;
    {
        cPath owner;
        EXPECT_EQ(owner.getId(), -1);
        owner.addSatellite(&twice);
        owner.addSatellite(&other);
        owner.addSatellite(&twice);
        EXPECT_EQ(twice.getLinkCount(), 2);
        owner.removeSatellite(&twice);
        EXPECT_EQ(twice.getLinkCount(), 1);
        EXPECT_TRUE(owner.hasSatellite(&twice));
        EXPECT_EQ(owner.getSatellites(), (std::vector<cPath*>{&other, &twice}));
        owner.removeSatellite(&twice);
        EXPECT_FALSE(owner.hasSatellite(&twice));
        owner.removeSatellite(&twice); // not listed: nothing
        EXPECT_EQ(twice.getLinkCount(), 0);
        EXPECT_EQ(other.getLinkCount(), 1);
    }
    // Destroying the owner only lowers its satellites' counts.
    EXPECT_EQ(other.getLinkCount(), 0);
}

TEST(Path, RandomSatelliteStartsNearTheSameSpot)
{
    const auto third = makePath({{0, -30}, {150, -30}, {300, -30}, {450, -30}});
    Roads roads; // destroyed first: its main path still lists the third road
    roads.main->addSatellite(third.get());
    const unsigned i = roads.main->findNearestPoint(200, 0);
    const cVector2 from = sample(*roads.main, i);

    Engine::crtSrand(77);
    const int expectedPick = Engine::crtRand() % 2;
    Engine::crtSrand(77);
    unsigned index = 12345;
    cPath* picked = roads.main->getRandomSatellite(i, index);
    ASSERT_EQ(picked, expectedPick == 0 ? roads.satellite.get() : third.get());
    EXPECT_EQ(index, picked->findNearestPoint(from.x, from.y));

    index = 12345;
    EXPECT_EQ(roads.main->getRandomSatellite(roads.main->getPointCount(), index), nullptr);
    EXPECT_EQ(roads.satellite->getRandomSatellite(0, index), nullptr); // it has none of its own
    EXPECT_EQ(index, 12345u);
}

} // namespace
