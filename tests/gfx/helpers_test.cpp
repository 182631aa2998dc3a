// Shared helpers: anchors against a box, time texts, text conversions and plane geometry.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gfx/geometry.h"
#include "gfx/helpers.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "xmldocument.h"

using Engine::cVector2;

namespace {

// The fixture runs a renderer over an 800 x 600 recording device. The applyScreenAnchor cases
// expect the same results as an 800 x 600 box centred on (400, 300). TearDown ends the renderer
// scope before the device it draws to.
class Helpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
    }
    void TearDown() override
    {
        scope.reset();
        device.reset();
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
};

// One anchor mode and the x and y it should give from the test's starting point.
struct HelperAnchorCase {
    std::int32_t mode;
    float x, y;
};

TEST_F(Helpers, AnchorMeasuresFromCornersEdgesAndCentreOfTheScreenBox)
{
    // Point (10, 20) against the 800 x 600 box centred on (400, 300).
    const HelperAnchorCase cases[] = {{0, 10, 20},   {1, 790, 20},  {2, 790, 580}, {3, 10, 580},  {4, 410, 320},
                                {5, 410, 20},  {6, 790, 320}, {7, 410, 580}, {8, 10, 320},  {9, 10, 20},
                                {12, 10, 20},  {-1, 10, 20}};
    // Mode 1 gives 800 − 10 = 790, mode 2 also 600 − 20 = 580, and mode 4 gives 400 + 10 and 300 +
    // 20. Modes 9, 12 and −1 leave the point as mode 0 does.
    for (const auto& c : cases) {
        float x = 10.0f, y = 20.0f;
        applyAnchor(c.mode, cVector2(400, 300), gfxIntPair{800, 600}, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(y, c.y) << "mode " << c.mode;
        float sx = 10.0f, sy = 20.0f;
        applyScreenAnchor(c.mode, sx, sy);
        EXPECT_FLOAT_EQ(sx, c.x) << "screen, mode " << c.mode;
        EXPECT_FLOAT_EQ(sy, c.y) << "screen, mode " << c.mode;
    }
}

TEST_F(Helpers, AnchorHalvesAnOddBoxAsFloatsAndAddsTheViewOffsetInEveryMode)
{
    // Box 101 x 41 centred on (60.5, 30): edges at 10 and 111, 9.5 and 50.5.
    scope->renderer->setViewOffset(5.0f, -3.0f);
    const HelperAnchorCase cases[] = {{0, 11, 10.5f}, {1, 110, 10.5f},    {2, 110, 49.5f}, {3, 11, 49.5f},  {4, 61.5f, 31},
                                {5, 61.5f, 10.5f}, {6, 110, 31}, {7, 61.5f, 49.5f}, {8, 11, 31}, {9, 1, 1}, {40, 1, 1}};
    // From (1, 1): mode 0 gives 10 + 1 and 9.5 + 1, mode 1 gives 111 − 1 = 110, and mode 4 gives
    // 60.5 + 1 and 30 + 1. Halves of 101 and 41 stay 50.5 and 20.5, not rounded. Modes 9 and 40
    // keep the point but still gain the offset.
    for (const auto& c : cases) {
        float x = 1.0f, y = 1.0f;
        applyAnchor(c.mode, cVector2(60.5f, 30.0f), gfxIntPair{101, 41}, x, y);
        EXPECT_FLOAT_EQ(x, c.x + 5.0f) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(y, c.y - 3.0f) << "mode " << c.mode;
    }
}

TEST(TimeText, HoursMinutesAndSecondsRoundedDown)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{3725.9f, "01:02:05"}, {59.99f, "00:00:59"}, {360000.0f, "100:00:00"}, {0.0f, "00:00:00"},
                 {45.0f, "00:00:45"},   {600.0f, "00:10:00"}, {36000.0f, "10:00:00"}};
    // 3725.9 seconds is 1 hour, 2 minutes and 5.9 seconds, shown as 01:02:05 with the fraction
    // dropped. 360000 seconds is 100 hours, so the hours field grows past two digits. The wide
    // form must give the same characters.
    for (const auto& c : cases) {
        EXPECT_EQ(formatTimeHMS(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(formatTimeHMSWide(c.seconds), charsToWString(c.text)) << c.seconds;
    }
    // Spans beyond any clock still give a text instead of an undefined conversion.
    EXPECT_FALSE(formatTimeHMS(INFINITY).empty());
    // NaN gives the zero time.
    EXPECT_EQ(formatTimeHMS(NAN), "00:00:00");
}

TEST(TextConversion, NumbersAndNarrowTexts)
{
    EXPECT_EQ(intToWString(-7), L"-7");
    EXPECT_EQ(intToWString(0), L"0");
    EXPECT_EQ(intToWString(2147483647), L"2147483647");
    EXPECT_EQ(charsToWString("tag"), L"tag");
    // UTF-8 input becomes one wide character per code point: two bytes each for U+00FC and U+00DF,
    // three for U+20AC.
    EXPECT_EQ(charsToWString("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), L"Gr\u00FC\u00DFe \u20AC");
    EXPECT_EQ(charsToWString(nullptr), L"");
    // Far beyond the 1024 characters a fixed buffer would hold.
    const std::string longText(2000, 'x');
    EXPECT_EQ(charsToWString(longText.c_str()), std::wstring(2000, L'x'));
}

TEST(TextConversion, WorldFilePathOfAWorldNode)
{
    const std::string xml = "<world path=\"game/levels/w\xC3\xA9st.xml\"/>";
    const Engine::cXML world(xml.data(), xml.size());
    // The path attribute comes back byte for byte, UTF-8 included. A node without it, or a null
    // node, gives an empty string.
    EXPECT_EQ(getWorldFilePath(&world), "game/levels/w\xC3\xA9st.xml");
    const std::string bare = "<world/>";
    const Engine::cXML none(bare.data(), bare.size());
    EXPECT_EQ(getWorldFilePath(&none), "");
    EXPECT_EQ(getWorldFilePath(nullptr), "");
}

TEST(Geometry, SegmentsCrossOnlyStrictly)
{
    const struct {
        cVector2 a, b, c, d;
        bool crosses;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {1, 1}, {2, 2}, {3, 5}, false},
        {{0, 0}, {10, 0}, {5, 5}, {5, -5}, true},
        {{0, 0}, {10, 0}, {11, 5}, {11, -5}, false},
        // An end on the other line counts with the points below it (smaller cross product).
        {{0, 0}, {10, 0}, {5, 0}, {5, -5}, true},
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, false},
        // Collinear and parallel segments never cross.
        {{0, 0}, {10, 0}, {2, 0}, {8, 0}, false},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
    };
    // The pair ending at x 11 lies past the end (10, 0), so it is false even though its line
    // crosses the first segment's line.
    for (const auto& c : cases)
        EXPECT_EQ(segmentsIntersect(c.a, c.b, c.c, c.d), c.crosses)
            << "(" << c.c.x << ", " << c.c.y << ")-(" << c.d.x << ", " << c.d.y << ")";
}

TEST(Geometry, LineIntersectionAndSides)
{
    cVector2 out;
    lineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, out);
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_FLOAT_EQ(out.y, 5.0f);
    lineIntersection({0, 0}, {4, 0}, {1, -3}, {1, 5}, out);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    lineIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}, out);
    // Parallel lines do not meet, so at least one coordinate is not finite.
    EXPECT_FALSE(std::isfinite(out.x) && std::isfinite(out.y));

    EXPECT_EQ(pointSide(0, 0, 10, 0, 5, 5), 1);
    EXPECT_EQ(pointSide(0, 0, 10, 0, 5, -5), -1);
    EXPECT_EQ(pointSide(0, 0, 10, 0, 5, 0), 0);
    EXPECT_EQ(pointSide(0, 0, 0, 10, 5, 5), -1);
}

TEST(Geometry, PerpendicularPointsLieAtRightAnglesToTheDirection)
{
    const cVector2 c(3, 4), d(1, 1);
    // Direction (1, 1) turned a right angle and scaled to length √2 is ±(1, −1), so the points are
    // (3, 4) ± (1, −1): (4, 3) and (2, 5).
    const auto points = perpendicularPointsAtDistance({100, 100}, d, std::sqrt(2.0f), c);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 4.0f, 1e-5f);
    EXPECT_NEAR(points[0].y, 3.0f, 1e-5f);
    EXPECT_NEAR(points[1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(points[1].y, 5.0f, 1e-5f);
    for (const auto& p : points)
        EXPECT_NEAR((p.x - c.x) * d.x + (p.y - c.y) * d.y, 0.0f, 1e-5f);

    // For direction (0, 2) the unit perpendicular is (1, 0), so distance 3 gives (3 ± 3, 4).
    const auto level = perpendicularPointsAtDistance({}, {0, 2}, 3.0f, c);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_FLOAT_EQ(level[0].x, 6.0f);
    EXPECT_FLOAT_EQ(level[0].y, 4.0f);
    EXPECT_FLOAT_EQ(level[1].x, 0.0f);

    // Distance 0 gives no points, and so does direction (1, 0) with distance 2.
    EXPECT_TRUE(perpendicularPointsAtDistance({}, d, 0.0f, c).empty());
    EXPECT_TRUE(perpendicularPointsAtDistance({}, {1, 0}, 2.0f, c).empty());
}

TEST(Geometry, RotateTowardsTurnsByStepsWithinTheBudget)
{
    constexpr float kDegree = 3.1415927f / 180.0f;
    // On target: true at once, the angle untouched.
    float angle = 1.0f;
    // Already on target: the gap 0 is within the 0.01 tolerance.
    EXPECT_TRUE(rotateTowards(0.1f, 1.0f, 0.01f, 1.0f, angle));
    EXPECT_FLOAT_EQ(angle, 1.0f);
    // No budget: false, untouched.
    angle = 0.0f;
    EXPECT_FALSE(rotateTowards(0.1f, 1.0f, 0.01f, 0.0f, angle));
    EXPECT_FLOAT_EQ(angle, 0.0f);
    // A 5-degree tolerance and a 15-degree budget: three steps of 0.1 towards 1.
    angle = 0.0f;
    // 15 degrees is about 0.262 radians. The result 0.3 shows a third step still starts after 0.2
    // has been spent, and 0.3 is still far from 1, so false.
    EXPECT_FALSE(rotateTowards(0.1f, 1.0f, 5 * kDegree, 15 * kDegree, angle));
    EXPECT_NEAR(angle, 0.3f, 1e-6f);
    // The shorter way round: from 0.1 to 2pi - 0.1 turns down.
    angle = 0.1f;
    // The angle ends at −0.1, the same direction as 2π − 0.1, reached by turning 0.2 down rather
    // than almost 2π up.
    EXPECT_TRUE(rotateTowards(0.05f, 6.2831855f - 0.1f, 0.06f, 1.0f, angle));
    EXPECT_NEAR(angle, -0.1f, 1e-5f);
    // Within a degree no step is taken, but the tolerance still decides.
    angle = 0.0f;
    // The 0.5° gap is under a degree, so the angle stays 0. It also exceeds the 0.1° tolerance, so
    // false.
    EXPECT_FALSE(rotateTowards(0.1f, 0.5f * kDegree, 0.1f * kDegree, 10.0f, angle));
    EXPECT_FLOAT_EQ(angle, 0.0f);
}

TEST(Geometry, RotateTowardsEndsWhateverTheTolerance)
{
    float angle = 0.0f;
    // A tolerance of 0 or less makes one pass.
    EXPECT_FALSE(rotateTowards(0.1f, 1.0f, 0.0f, 100.0f, angle));
    EXPECT_FLOAT_EQ(angle, 0.1f);
    angle = 0.0f;
    EXPECT_FALSE(rotateTowards(0.1f, 1.0f, -1.0f, 100.0f, angle));
    EXPECT_FLOAT_EQ(angle, 0.1f);
    // A turret that cannot move, or that swings round the target, under an endless budget.
    angle = 0.0f;
    // With step 0 the angle never moves, yet the call returns instead of spending the infinite
    // budget.
    EXPECT_FALSE(rotateTowards(0.0f, 3.0f, 1e-30f, INFINITY, angle));
    EXPECT_FLOAT_EQ(angle, 0.0f);
    angle = 0.9f;
    // A 0.3 step from 0.9 cannot land within 0.01 of 1, so it ends at 0.9 or 1.2 and reports
    // false.
    EXPECT_FALSE(rotateTowards(0.3f, 1.0f, 0.01f, INFINITY, angle));
    EXPECT_TRUE(std::fabs(angle - 0.9f) < 1e-5f || std::fabs(angle - 1.2f) < 1e-5f) << angle;
    // A NaN tolerance never counts as reached.
    EXPECT_FALSE(rotateTowards(0.1f, 3.0f, NAN, 1.0f, angle));
}

} // namespace
