// Flick scrolling: presses inside and outside the area, the drag speed, the
// coasting decay and what counts as a tap.

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "gui/flickscroll.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FlickScroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPointerCache();
        updatePointerSnapshot();
    }
    void TearDown() override { clearPointerCache(); }

    /** One frame of the scroller with the pointer in that state. */
    bool frame(cFlickScroll& scroll, bool down, float x = 0.0f, float y = 0.0f, float dt = kFrame)
    {
        input.down = down;
        input.position = {x, y};
        updatePointerSnapshot();
        return scroll.update(dt);
    }

    cFakeInput input;
};

TEST_F(FlickScroll, APressOutsideTheAreaMovesNothing)
{
    cFlickScroll scroll(1);
    scroll.setArea(Engine::rectFromRect(0, 0, 100, 50));
    scroll.m_origin = {200, 0};
    EXPECT_FALSE(frame(scroll, true, 150, 10)) << "inside the area only once the origin is added";
    EXPECT_FALSE(frame(scroll, true, 120, 10));
    EXPECT_FALSE(scroll.isPressed());
    EXPECT_EQ(scroll.getDelta(), 0.0f);
    EXPECT_TRUE(frame(scroll, false));
    EXPECT_EQ(scroll.getDelta(), 0.0f);

    EXPECT_TRUE(frame(scroll, true, 250, 10));
    EXPECT_TRUE(scroll.isPressed());
}

TEST_F(FlickScroll, ADragSetsTheSpeedAndTheReleaseCoasts)
{
    cFlickScroll scroll(1);
    EXPECT_TRUE(frame(scroll, true, 100, 40));
    EXPECT_FALSE(frame(scroll, true, 112, 40));
    EXPECT_FLOAT_EQ(scroll.getDelta(), -12.0f) << "dragging right moves the content left";
    EXPECT_FLOAT_EQ(scroll.getSpeed(), 720.0f);
    EXPECT_EQ(scroll.getDirection(), 1);

    EXPECT_FALSE(frame(scroll, false)) << "12 pixels from the press: no tap";
    EXPECT_FLOAT_EQ(scroll.getDelta(), -12.0f);
    EXPECT_FLOAT_EQ(scroll.getSpeed(), 600.0f);
    EXPECT_FALSE(frame(scroll, false));
    EXPECT_FLOAT_EQ(scroll.getDelta(), -10.0f);

    // The speed decays until it is at most one pixel per second; then the content stands still.
    int frames = 0;
    while (scroll.getSpeed() > 1.0f && frames < 1000) {
        frame(scroll, false);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_TRUE(frame(scroll, false));
    EXPECT_EQ(scroll.getDelta(), 0.0f);
    EXPECT_EQ(scroll.getSpeed(), 0.0f);
}

// A frame without time measures no speed (it keeps the last one), and no
// drag is measured faster than the cap: a few pixels moved over the clock's
// smallest step must not fling the content to its end.
TEST_F(FlickScroll, FramesWithoutTimeMeasureNothingAndTheSpeedIsCapped)
{
    cFlickScroll scroll(1);
    frame(scroll, true, 100, 40);
    frame(scroll, true, 112, 40);
    ASSERT_FLOAT_EQ(scroll.getSpeed(), 720.0f);
    for (const float dt : {0.0f, -0.01f}) {
        EXPECT_FALSE(frame(scroll, true, 130, 40, dt));
        EXPECT_FLOAT_EQ(scroll.getSpeed(), 720.0f);
        EXPECT_TRUE(std::isfinite(scroll.getDelta()));
    }
    frame(scroll, true, 150, 40, 0.000001f);
    EXPECT_LE(scroll.getSpeed(), 6000.0f);
    EXPECT_GT(scroll.getSpeed(), 720.0f);
    frame(scroll, false);
    EXPECT_LE(std::fabs(scroll.getDelta()), 6000.0f * kFrame) << "the first coasting frame";
}

TEST_F(FlickScroll, AReleaseNearThePressIsATap)
{
    struct Case {
        float dx, dy;
        bool tap;
    } cases[] = {{5, 0, true}, {6, 0, false}, {3, 4, true}, {4, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 10 + c.dy);
        // The drag along the axis keeps the content coasting, which reports the tap.
        cFlickScroll scroll(1);
        frame(scroll, true, 50, 50);
        frame(scroll, true, 50 + c.dx, 50 + c.dy);
        EXPECT_EQ(frame(scroll, false), c.tap);
    }
}

TEST_F(FlickScroll, TheVerticalAxisReadsYAndAPointerTakenByAWidgetIsIgnored)
{
    cFlickScroll scroll(0);
    frame(scroll, true, 10, 100);
    frame(scroll, true, 40, 90);
    EXPECT_FLOAT_EQ(scroll.getDelta(), 10.0f);
    EXPECT_EQ(scroll.getDirection(), 0);

    // A widget consumed the pointer this frame: the scroller sees it up.
    input.position = {40, 60};
    updatePointerSnapshot();
    consumePointer(0);
    scroll.update(kFrame);
    EXPECT_FALSE(scroll.isPressed());
}

} // namespace
