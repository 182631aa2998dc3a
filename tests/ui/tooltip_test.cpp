// Hints through the pointer snapshot and the input service: the minimum
// display time, dismissal into the profile, the queue and the bubble's placements.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "gfx/renderer.h"
#include "gui/text_fixture.h"
#include "profile.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"

namespace {

// Every set: left and right 10 wide, middle 20, an arrow 16 x 8 with its tip at its hotspot.
std::string pieceSet(const char* name, int arrowDelta)
{
    // Each set differs only in its name and arrow_delta. The arrow's hotspot at 8 0 is the middle
    // of its 16-wide rect, and the arrow test measures that middle against the point.
    return std::string("<") + name + " arrow_delta=\"" + std::to_string(arrowDelta) + R"(">)" +
           R"(<left rect="0 0 10 20" hotspot="10 0"/><middle rect="0 0 20 20"/><right rect="0 0 10 20"/>)" +
           R"(<arrow rect="0 0 16 8" hotspot="8 0"/><text font="test.fnt" texture="font.raw" size="0 40" position="4 10" localized="0"/>)" +
           "</" + name + ">";
}

// The required_timeout of 2 is the minimum display time the dismissal tests work around. The tips
// get ids 0, 1 and 2 in file order. Only tip 0 has a width, position and delta, tip 2 has no
// width, and the up and down sets use arrow_delta 30 while the side sets use 12.
const std::string kTooltip = R"(<tooltip required_timeout="2"><background deep="5">)" + pieceSet("background_up", 30) +
                             pieceSet("background_dn", 30) + pieceSet("background_el", 12) + pieceSet("background_ri", 12) +
                             R"(</background><tips>
  <tip text="aa" width="101" position="100 100" delta="3 4"/>
  <tip text="bb" width="60"/>
  <tip text="cc"/>
</tips></tooltip>)";

class Hints : public TextWidgets {
protected:
    void SetUp() override
    {
        // The profile and pointer cache are cleared before the tooltip is built, so it reads no
        // shown flags left by another test. The tooltip file is registered first because the hints
        // are expected right after construction.
        TextWidgets::SetUp();
        Engine::cProfile::clearValues();
        clearPointerCache();
        resources->addFile(cToolTip::kFileName, kTooltip);
        tip = std::make_unique<cToolTip>();
    }
    void TearDown() override
    {
        // The tooltip goes first, so it is destroyed while the fixture it was built on still
        // exists.
        tip.reset();
        clearPointerCache();
        Engine::cProfile::clearValues();
        TextWidgets::TearDown();
    }

    /** One frame with the pointer up or down; the tooltip's update result. */
    bool frame(float dt, bool down = false)
    {
        input->down = down;
        // The snapshot is refreshed after setting the pointer state, so this frame's update sees
        // the new down state.
        updatePointerSnapshot();
        return tip->update(dt);
    }
    /** A click: a frame with the pointer down, then one with it up. */
    void click(float dt)
    {
        frame(dt, true);
        frame(dt, false);
    }
    // By default the hint points at 100,100 (tip 0's own file position), is modal and is not
    // forced.
    void show(int id, Engine::cVector2 point = {100, 100}, bool modal = true, bool force = false) { tip->show(&id, &point, modal, force); }
    // Gives -1 when nothing is up, so a test can compare the result with an id in a single check.
    int upId() const { return tip->isVisible() ? tip->getBack()->getTipId() : -1; }
    // Reads the profile key the tooltip stores on dismissal; an absent key reads as 0.
    static int storedFlag(int id) { return Engine::cProfile::getInt("is_tip_" + std::to_string(id) + "_shown", 0); }

    std::unique_ptr<cToolTip> tip;
};

TEST_F(Hints, ReadsTheHintsInFileOrder)
{
    ASSERT_EQ(tip->getHints().size(), 3u);
    EXPECT_EQ(tip->getHints()[0].text, L"aa");
    EXPECT_FLOAT_EQ(tip->getHints()[0].width, 101.0f);
    EXPECT_FLOAT_EQ(tip->getHints()[0].delta.y, 4.0f);
    EXPECT_FLOAT_EQ(tip->getHints()[2].width, cToolTip::kDefaultHintWidth) << "no width: the default";
}

TEST_F(Hints, AClickDismissesOnlyAfterTheMinimumTimeAndIsRemembered)
{
    show(0);
    EXPECT_TRUE(frame(0.5f)) << "a modal hint comes up";
    ASSERT_EQ(upId(), 0);
    click(0.5f); // released at 1 s
    EXPECT_EQ(upId(), 0) << "too early";
    click(0.5f); // released at 2 s
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->isTipShown(0));
    EXPECT_EQ(storedFlag(0), 1);

    // Once tip 0 is marked shown, a plain show leaves the queue untouched and only a forced one
    // brings it back.
    show(0);
    EXPECT_TRUE(tip->getQueue().empty()) << "a dismissed hint is not asked for again";
    show(0, {100, 100}, true, true);
    EXPECT_TRUE(frame(0.1f)) << "unless forced";
    EXPECT_EQ(upId(), 0);
}

TEST_F(Hints, AChangeOfTheInputFlagDismissesAfterTheMinimumTime)
{
    show(1);
    // The 0-second frame brings the hint up without adding time. The next two frames then put the
    // flag's change at 1 s and 2 s, and clearing the flag at 2.1 s is a change past the minimum.
    frame(0.0f);
    input->active = true;
    frame(1.0f);
    EXPECT_EQ(upId(), 1) << "the change at 1 s is too early";
    frame(1.0f);
    EXPECT_EQ(upId(), 1) << "no further change";
    input->active = false;
    frame(0.1f);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(storedFlag(1), 1);
}

TEST_F(Hints, HintsComeOneAfterTheOtherAndADuplicateOnce)
{
    show(0);
    show(1);
    // A second request for id 0 while it is already queued is dropped, leaving ids 0 and 1.
    show(0);
    ASSERT_EQ(tip->getQueue().size(), 2u);
    frame(0.1f);
    EXPECT_EQ(upId(), 0);
    const int up = 0;
    // A hide on request takes effect at the next update and still records the hint as shown.
    tip->hideTip(&up);
    frame(0.1f);
    EXPECT_FALSE(tip->isVisible()) << "dismissed on request";
    EXPECT_TRUE(tip->isTipShown(0));
    frame(0.1f);
    EXPECT_EQ(upId(), 1);
    frame(0.1f);
    EXPECT_EQ(upId(), 1);
    EXPECT_TRUE(tip->getQueue().empty());
}

TEST_F(Hints, UnknownIdsAreIgnored)
{
    const Engine::cVector2 point{1, 1};
    // The three hints have ids 0 to 2, so -1 and 3 fall just outside on either side.
    for (int id : {-1, 3}) {
        tip->show(&id, &point, true, true);
        tip->showAtTipPosition(&id, true, true);
        tip->showSideways(&id, &point, true);
        tip->hideTip(&id);
        EXPECT_FALSE(tip->isTipShown(id));
    }
    EXPECT_TRUE(tip->getQueue().empty());
    EXPECT_FALSE(frame(0.1f));
}

TEST_F(Hints, UpdateIsTrueOnlyWhileAModalHintIsUp)
{
    EXPECT_FALSE(frame(0.1f));
    // A non-modal hint is visible, yet update reports false for it.
    show(1, {10, 10}, false);
    EXPECT_FALSE(frame(0.1f));
    EXPECT_TRUE(tip->isVisible());
}

TEST_F(Hints, AScreenResizeDropsEveryHintWithoutRememberingIt)
{
    show(0);
    show(1);
    frame(0.1f);
    // The flag is set only around render, because render is where the resize is noticed. It is
    // reset so later tests start without it.
    g_screenSizeChanged = 1;
    tip->render();
    g_screenSizeChanged = 0;
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->getQueue().empty());
    EXPECT_FALSE(tip->isTipShown(0));
    EXPECT_EQ(storedFlag(0), 0);
}

TEST_F(Hints, TheArrowLandsOnThePointInEachQuarter)
{
    struct Case {
        Engine::cVector2 point;
        int orientation;
        float left;
    };
    // Width 101 over middles 20 wide: 6 of them, 120 wide; the arrow 30 from the near end.
    const Case cases[] = {
        {{100.7f, 100.2f}, cToolTipBack::kUp | cToolTipBack::kLeft, 70},
        {{600, 100}, cToolTipBack::kUp | cToolTipBack::kRight, 510},
        {{100, 500}, cToolTipBack::kDown | cToolTipBack::kLeft, 70},
        {{600, 500}, cToolTipBack::kDown | cToolTipBack::kRight, 510},
    };
    for (const Case& c : cases) {
        // The call is forced because hiding at the end of each case marks tip 0 as shown.
        show(0, c.point, true, true);
        frame(0.1f);
        const cToolTipBack& back = *tip->getBack();
        EXPECT_EQ(back.getOrientation(), c.orientation) << c.point.x << "," << c.point.y;
        EXPECT_EQ(back.getMiddleCount(), 6);
        EXPECT_FLOAT_EQ(back.getWidth(), 120.0f);
        EXPECT_FLOAT_EQ(back.getPosition().x, c.left);
        EXPECT_FLOAT_EQ(back.getPosition().y, static_cast<float>(static_cast<int>(c.point.y)));

        // The calls are cleared and the batch flushed, so only this render's quads are counted.
        device->clearCalls();
        tip->render();
        scope->renderer->flush();
        const auto quads = recordedQuads(device->calls());
        // Left, six middles, right, the arrow, two glyphs.
        ASSERT_EQ(quads.size(), 11u);
        const auto& arrow = quads[8];
        EXPECT_FLOAT_EQ((arrow[0].x + arrow[1].x) * 0.5f, static_cast<float>(static_cast<int>(c.point.x)));
        EXPECT_FLOAT_EQ(arrow[0].y, back.getPosition().y);
        // The areas it reports are the ones it draws.
        gfxRect body, arrowArea;
        back.getAreas(body, arrowArea);
        // The sentinels are far outside the screen, so the first vertex sets every bound.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::size_t q = 0; q < 8; ++q)
            for (const auto& v : quads[q]) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
        EXPECT_FLOAT_EQ(body.x, x0);
        EXPECT_FLOAT_EQ(body.y, y0);
        EXPECT_FLOAT_EQ(body.width, x1 - x0);
        EXPECT_FLOAT_EQ(body.height, y1 - y0);
        EXPECT_FLOAT_EQ(arrowArea.x, arrow[0].x);
        // The smaller of the two y values is taken because the arrow's tip faces up or down with
        // the orientation.
        EXPECT_FLOAT_EQ(arrowArea.y, std::min(arrow[0].y, arrow[2].y));
        EXPECT_FLOAT_EQ(arrowArea.width, 16.0f);
        const int hidden = 0;
        // The hint is hidden and a frame run, so the next case starts with nothing up.
        tip->hideTip(&hidden);
        frame(0.1f);
    }
}

TEST_F(Hints, SidewaysHintsIgnoreTheShownFlagAndStayWhereAsked)
{
    const int id = 1;
    Engine::cProfile::setInt("is_tip_1_shown", 1);
    // The flag stored in the profile is loaded into the tooltip, yet the sideways show below still
    // brings the hint up.
    tip->loadShownFlags();
    EXPECT_TRUE(tip->isTipShown(1));
    const Engine::cVector2 right{700, 300};
    tip->showSideways(&id, &right, true);
    frame(0.1f);
    ASSERT_EQ(upId(), 1);
    EXPECT_EQ(tip->getBack()->getOrientation(), cToolTipBack::kRight);
    EXPECT_FLOAT_EQ(tip->getBack()->getPosition().x, 700.0f);
    // 12 is the arrow_delta of the sideways sets.
    EXPECT_FLOAT_EQ(tip->getBack()->getArrowOffset(), 12.0f);
}

TEST_F(Hints, AHintShownFirstPutsTheOneUpBackBehindIt)
{
    show(0, {100, 100}, false);
    frame(0.1f);
    ASSERT_EQ(upId(), 0);
    show(2, {300, 300}, false);
    const int first = 1;
    const Engine::cVector2 point{500, 400};
    // showFirst takes the place of the visible hint 0. Hint 0 goes back to the front of the queue
    // with its old position, ahead of hint 2.
    tip->showFirst(&first, &point, false, true);
    frame(0.1f);
    ASSERT_EQ(upId(), 1) << "it comes up at once";
    EXPECT_EQ(tip->getBack()->getOrientation(), cToolTipBack::kRight) << "beside the point, as asked";
    EXPECT_EQ(storedFlag(0), 0) << "the hint it displaced counts as not seen";
    ASSERT_EQ(tip->getQueue().size(), 2u);
    EXPECT_EQ(tip->getQueue()[0].id, 0);
    EXPECT_EQ(tip->getQueue()[0].position, Engine::cVector2(100, 100));
    EXPECT_EQ(tip->getQueue()[1].id, 2);

    // Asked again while up: nothing moves; an unknown hint is ignored.
    tip->showFirst(&first, &point, false);
    const int unknown = 7;
    tip->showFirst(&unknown, &point, false);
    EXPECT_EQ(tip->getQueue().size(), 2u);
    // The 2.1 s frame passes the 2-second minimum, so the click that follows dismisses hint 1.
    frame(2.1f);
    click(0.1f);
    EXPECT_EQ(storedFlag(1), 1);
    frame(0.1f);
    EXPECT_EQ(upId(), 0) << "the displaced hint comes back next";
}

} // namespace
