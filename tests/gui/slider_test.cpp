// Sliders under a widget manager: dragging the thumb along the track, the
// drag going on off the slider, the range, the track band, the glide of a
// flick inside the drag area, and programmatic values.

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "gfx/drawables_fixture.h"
#include "gfx/sprite.h"
#include "gui/flickscroll.h"
#include "gui/slider.h"
#include "widgets_fixture.h"

namespace {

/** A horizontal track at (100, 200), 200 long; the thumb 16 x 16 centred on its point. */
std::string sliderXml(const std::string& range = R"( min="0" max="100")", const std::string& extra = "")
{
    // The track runs from x 100 to x 300 along y 200. The range attributes and any extra
    // attributes go on the button element.
    return R"(<root><slider><button position="100 200" length="200")" + range + extra +
           R"(><out texture="ui.raw" rect="0,0,16,16" hotspot="8 8" position="100 200"/></button></slider></root>)";
}

class Sliders : public WidgetTest {
protected:
    // The slider is handed to the manager through addObject. The returned pointer is only used
    // while the slider is still in the manager.
    guiSlider* addSlider(const std::string& text)
    {
        const Engine::cXML doc = document(text);
        auto* slider = new guiSlider(5, &doc, "slider");
        manager.addObject(slider);
        return slider;
    }
};

TEST_F(Sliders, TheThumbFollowsAHeldPointerAlsoOffTheTrack)
{
    guiSlider* slider = addSlider(sliderXml());
    // A first frame with the pointer up and away from the slider settles the manager's pointer
    // state.
    frame(false, 500, 500);
    frame(true, 150, 200);
    // (150 - 100) / 200 * 100 = 25.
    EXPECT_FLOAT_EQ(slider->getValue(), 25.0f);
    EXPECT_TRUE(slider->isPressed());
    const auto quads = recordedQuads(drawn());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(slider->getCurrentImage()->getPosition().x, 150.0f);
    // The hotspot of 8 puts the quad's left edge at 150 - 8 = 142.
    EXPECT_FLOAT_EQ(quads[0][0].x, 142.0f) << "the thumb's point at x 150";

    struct Step {
        bool down;
        float x, y;
        float value;
        const char* why;
    } steps[] = {
        {true, 50, 200, 25, "leaving the track: the manager lets the slider go for this frame"},
        {true, 50, 200, 0, "held off the track: the drag goes on, clamped to the minimum"},
        {true, 400, 200, 100, "clamped to the maximum"},
        {true, 250, 500, 75, "far off the band"},
        {false, 250, 500, 75, "the release ends the drag"},
        {true, 120, 500, 75, "a later press elsewhere moves nothing"},
    };
    // Each step is one manager frame at the given pointer state, followed by the value expected
    // after it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        frame(s.down, s.x, s.y);
        EXPECT_FLOAT_EQ(slider->getValue(), s.value);
    }
    // The release in the steps ended the press, and the later press elsewhere did not start a new
    // one.
    EXPECT_FALSE(slider->isPressed());
}

TEST_F(Sliders, RangeAndValueClamp)
{
    guiSlider* slider = addSlider(sliderXml(R"( min="0" max="200")"));
    slider->setValue(150.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 150.0f);
    slider->setRange(0.0f, 100.0f);
    // Narrowing the range clamps the current value into it.
    EXPECT_FLOAT_EQ(slider->getValue(), 100.0f);
    slider->setValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    slider->setRange(10.0f, 5.0f);
    // With min 10 and max 5, clamping to the minimum gives 10, and clamping to the maximum then
    // gives 5.
    EXPECT_FLOAT_EQ(slider->getValue(), 5.0f) << "the minimum first, then the maximum";

    manager.clear();
    // Without min and max, neither a drag nor setValue moves the value off 0.
    guiSlider* unset = addSlider(sliderXml(""));
    frame(true, 250, 200);
    frame(true, 280, 205);
    frame(false, 280, 205);
    unset->setValue(40.0f);
    EXPECT_EQ(unset->getValue(), 0.0f) << "a range never set keeps 0";
}

TEST_F(Sliders, TheTrackBandIsFortyPixelsThick)
{
    guiSlider* horizontal = addSlider(sliderXml());
    ASSERT_NE(horizontal->getTrack(), nullptr);
    // The band spans 20 pixels on each side of the horizontal track: y 180 to 220, x 100 to 300.
    EXPECT_EQ(*horizontal->getTrack(), Engine::rectFromRect(100, 180, 300, 220));
    // The band is inclusive at its left and top edges and exclusive at its right and bottom: 299
    // and 219 hit, while 300 and 220 miss.
    for (auto [x, y, hit] : {std::tuple{100.0f, 180.0f, true}, {299.0f, 219.0f, true}, {300.0f, 200.0f, false},
                             {99.0f, 180.0f, false}, {250.0f, 179.0f, false}, {250.0f, 220.0f, false}})
        EXPECT_EQ(horizontal->hitTest({x, y}), hit) << x << ", " << y;
    // An offset of 10 shifts the band to x 110..310, so 309 falls inside it.
    horizontal->setOffset(10.0f, 0.0f);
    EXPECT_TRUE(horizontal->hitTest({309.0f, 200.0f})) << "the band moves with the parent offset";

    guiSlider* vertical = addSlider(sliderXml("", R"( vertical="1")"));
    ASSERT_NE(vertical->getTrack(), nullptr);
    // A vertical track runs down from (100, 200): x 80..120 and y 200..400.
    EXPECT_EQ(*vertical->getTrack(), Engine::rectFromRect(80, 200, 120, 400));
}

TEST_F(Sliders, AFlickInTheDragAreaGlidesAndComesToRest)
{
    guiSlider* slider = addSlider(sliderXml());
    // Flicks are taken inside a 100-pixel square, and 400 pixels of flick span the full range.
    slider->setDragArea(Engine::rectFromRect(0, 0, 100, 100));
    slider->setScrollLength(400.0f);
    frame(false, 500, 500);
    frame(true, 50, 50);
    EXPECT_EQ(slider->getValue(), 0.0f);
    frame(true, 38, 50);
    // Moving left by 12 pixels raises the value by 12 / 400 * 100 = 3.
    EXPECT_FLOAT_EQ(slider->getValue(), 3.0f) << "12 pixels of 400 for a range of 100";
    EXPECT_FALSE(slider->isAtRest());

    float value = slider->getValue();
    int frames = 0;
    // The loop is capped at 1000 frames so a glide that never stops fails the test instead of
    // hanging.
    for (; !slider->isAtRest() && frames < 1000; ++frames) {
        frame(false, 38, 50);
        const float delta = slider->getFlick().getDelta();
        // Each gliding frame changes the value by the flick's delta scaled by the same 100 / 400.
        EXPECT_NEAR(slider->getValue(), value + delta / 400.0f * 100.0f, 1e-4f);
        value = slider->getValue();
    }
    EXPECT_TRUE(slider->isAtRest());
    EXPECT_GT(frames, 2);
    EXPECT_GT(value, 6.0f) << "the glide went on after the release";
    // Once the slider is at rest, further frames leave the value alone.
    frame(false, 38, 50);
    EXPECT_EQ(slider->getValue(), value);
}

TEST_F(Sliders, AProgrammaticValueNeverMovesByItself)
{
    guiSlider* slider = addSlider(sliderXml());
    slider->setDragArea(Engine::rectFromRect(0, 0, 100, 100));
    slider->setScrollLength(400.0f);
    frame(false, 500, 500);
    slider->setValue(40.0f);
    // Neither a press held outside the drag area nor the first frame of a
    // press inside it changes the scroller's movement.
    frame(true, 600, 500);
    frame(true, 600, 500);
    // The value set by setValue survives a press held outside the drag area.
    EXPECT_EQ(slider->getValue(), 40.0f);
    frame(false, 600, 500);
    frame(true, 50, 50);
    EXPECT_EQ(slider->getValue(), 40.0f);
    frame(true, 50, 50);
    frame(false, 50, 50);
    // Holding and releasing inside the drag area without moving does not change the value either.
    EXPECT_EQ(slider->getValue(), 40.0f);
}

TEST_F(Sliders, WithoutATrackDragsAreIgnored)
{
    // The four cases have no button, no slider element, a zero length and a negative length.
    const char* const cases[] = {
        R"(<root><slider><out texture="ui.raw" rect="0,0,16,16"/></slider></root>)",
        R"(<root><other/></root>)",
        R"(<root><slider><button position="100 200" length="0" min="0" max="100"/></slider></root>)",
        R"(<root><slider><button position="100 200" length="-50" min="0" max="100"/></slider></root>)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        manager.clear();
        guiSlider* slider = addSlider(text);
        slider->setRange(0.0f, 100.0f);
        slider->setValue(30.0f);
        // Calling onMouseHold directly, as well as pressing through the manager, leaves the value
        // at 30.
        slider->onMouseHold({150.0f, 200.0f});
        frame(true, 150, 200);
        frame(true, 180, 200);
        frame(false, 180, 200);
        EXPECT_EQ(slider->getValue(), 30.0f);
        slider->setDragArea(Engine::rectFromRect(0, 0, 10, 10));
        slider->setOffset(3.0f, 4.0f);
        // Even without a track, the offset becomes the flick's origin.
        EXPECT_EQ(slider->getFlick().m_origin, Engine::cVector2(3.0f, 4.0f));
        // Renders once to check that a trackless slider can still be drawn.
        drawn();
    }
}

} // namespace
