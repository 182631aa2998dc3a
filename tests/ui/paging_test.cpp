// Paging by the pointer through the pointer snapshot: turning, springing
// back, the ends, taps and long drags; the paged slider's grid layout, its
// scroll and its keys; the dormant slide controls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gui/object.h"
#include "gui/slider.h"
#include "platform/gpu_recording.h"
#include "ui/pagedslider.h"
#include "ui/pagemarker.h"
#include "ui/slidecontrols.h"
#include "ui/slidepage.h"

namespace {

/** A widget that only keeps its position; clicks count when enabled. */
class cItem final : public guiObject {
public:
    explicit cItem(std::int32_t id = 1, bool visible = true) : guiObject(id) { m_visible = visible; }
    void render() override {}
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    // Hits a 40 x 20 box at the position plus the offset inherited from guiObject. The slider
    // moves that offset with its scroll, so hits follow the scrolled item.
    bool hitTest(const Engine::cVector2& point) override
    {
        const Engine::cVector2 p = m_offset + m_position;
        return point.x >= p.x && point.x < p.x + 40 && point.y >= p.y && point.y < p.y + 20;
    }
    void reload() override {}

private:
    Engine::cVector2 m_position;
};

class Paging : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An 800 x 600 recording device. getPageWidth falls back to this 800 when page_width is
        // unset.
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        input = std::make_unique<cFakeInput>();
        clearPointerCache();
        updatePointerSnapshot();
        // At 100 px/s and the 0.1 s step in frame(), a glide moves 10 px a frame. A drag must pass
        // 20 px to turn a page 100 wide.
        page.m_speed = 100.0f;
        page.m_threshold = 20.0f;
        page.m_pageWidth = 100;
    }
    void TearDown() override
    {
        clearPointerCache();
        input.reset();
        scope.reset();
    }

    /** One frame of the pointer, then the page's update at 0.1 s; its result. */
    bool frame(bool down, float x = 0.0f)
    {
        input->down = down;
        input->position = {x, 300.0f};
        updatePointerSnapshot();
        return page.update(0.1f);
    }
    /** A press at x held for one frame, moved to `to` in one frame, then released; the release frame's result. */
    void drag(float from, float to)
    {
        // The repeated press frame marks the pointer as held before it moves.
        frame(true, from);
        frame(true, from);
        frame(true, to);
        frame(false);
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cFakeInput> input;
    cSlidePage page;
};

TEST_F(Paging, AFarEnoughDragGlidesToTheNextPage)
{
    page.m_pageCount = 3;
    drag(200, 170);
    // The drag from 200 to 170 is -30, past the threshold of 20.
    EXPECT_EQ(page.m_state, cSlidePage::kToNextPage);
    EXPECT_FLOAT_EQ(page.m_offset, -40.0f) << "the release frame already glides by speed x dt";
    for (int i = 0; i < 5; ++i)
        frame(false);
    // Five more frames of 10 px each: -40 - 50 = -90, still short of -100.
    EXPECT_FLOAT_EQ(page.m_offset, -90.0f);
    EXPECT_EQ(page.m_currentPage, 0);
    // The sixth frame would reach -100, a full page, so the page turns and the offset starts over
    // at 0.
    frame(false);
    EXPECT_EQ(page.m_currentPage, 1);
    EXPECT_EQ(page.m_offset, 0.0f);
    EXPECT_EQ(page.m_state, cSlidePage::kIdle);
    EXPECT_FALSE(page.getTap());
}

TEST_F(Paging, OnTheLastPageTheDragSpringsBack)
{
    page.m_pageCount = 3;
    page.m_currentPage = 2;
    // Again -30, but there is no page after page 2 of 3, so the strip springs back at 10 px a
    // frame. It is at -20 after the release frame and at 0 two frames later.
    drag(200, 170);
    EXPECT_EQ(page.m_state, cSlidePage::kIdle);
    EXPECT_FLOAT_EQ(page.m_offset, -20.0f);
    EXPECT_FALSE(page.getTap());
    frame(false);
    frame(false);
    EXPECT_EQ(page.m_offset, 0.0f);
    EXPECT_EQ(page.m_currentPage, 2);

    // A drag to the right on the first page springs back as well.
    page.m_currentPage = 0;
    drag(200, 240);
    EXPECT_EQ(page.m_state, cSlidePage::kIdle);
    // Dragged +40 and released at +30, already moving back toward 0.
    EXPECT_FLOAT_EQ(page.m_offset, 30.0f);
}

TEST_F(Paging, TheEndsHoldTheDragAtOnePageWidth)
{
    page.m_pageCount = 3;
    frame(true, 300);
    frame(true, 300);
    // A 250 px drag to the right on page 0 is held at +100, and update reports false for this held
    // frame.
    EXPECT_FALSE(frame(true, 550));
    EXPECT_EQ(page.m_offset, 100.0f) << "no further right than one page on the first page";
    EXPECT_EQ(page.m_currentPage, 0);
    frame(false);

    // Reset by hand: the release above starts a spring back, and this part needs a still strip on
    // page 2.
    page.m_offset = 0.0f;
    page.m_state = cSlidePage::kIdle;
    page.m_currentPage = 2;
    frame(true, 300);
    frame(true, 300);
    frame(true, 50);
    EXPECT_EQ(page.m_offset, -100.0f) << "no further left than one page on the last page";
    EXPECT_EQ(page.m_currentPage, 2);
}

TEST_F(Paging, AShortPressIsATapEvenWhenItsReleaseComesInTheNextFrame)
{
    page.m_pageCount = 3;
    // A 1 px move stays under the threshold, so the release counts as a tap at the release point.
    drag(200, 201);
    Engine::cVector2 where;
    EXPECT_TRUE(page.getTap(&where));
    EXPECT_EQ(where, Engine::cVector2(201, 300));
    frame(false);
    EXPECT_FALSE(page.getTap()) << "a tap lasts one update";

    // The input shows a click within one frame as a press in one frame and
    // its release in the next; on a slow machine so is any click.
    frame(true, 400);
    EXPECT_TRUE(page.m_dragging) << "held from the frame of the press";
    frame(false);
    EXPECT_TRUE(page.getTap(&where));
    EXPECT_EQ(where, Engine::cVector2(400, 300));
    EXPECT_FALSE(page.m_dragging);
}

// A drag quicker than a frame reads the press where it went down, one frame
// held where it went up, then the release: the drag counts from the press.
TEST_F(Paging, ADragQuickerThanAFrameTurnsThePageAndIsNoTap)
{
    page.m_pageCount = 3;
    // Unlike drag(), there is no held frame between the press and the move.
    frame(true, 200);
    frame(true, 170);
    frame(false);
    EXPECT_EQ(page.m_state, cSlidePage::kToNextPage);
    EXPECT_FALSE(page.getTap());
}

TEST_F(Paging, DraggingMoreThanAPageTurnsPagesWhileHeld)
{
    page.m_pageCount = 4;
    frame(true, 400);
    frame(true, 400);
    // -250 is two and a half pages. Two pages turn while the pointer is held, leaving -50. The
    // anchor moves by 2 x 100 so the offset is measured from the new page.
    EXPECT_FALSE(frame(true, 150));
    EXPECT_EQ(page.m_currentPage, 2);
    EXPECT_EQ(page.m_offset, -50.0f);
    EXPECT_EQ(page.m_dragAnchor, 400.0f - 200.0f);
    // The pointer keeps its place on the strip: back to the press point shows page 0 again.
    frame(true, 400);
    EXPECT_EQ(page.m_currentPage, 0);
    EXPECT_EQ(page.m_offset, 0.0f);
}

TEST_F(Paging, ALongDragStopsAtTheFirstAndLastPage)
{
    page.m_pageCount = 4;
    page.m_currentPage = 2;
    frame(true, 500);
    frame(true, 500);
    // -350 from page 2 of 4 would go past page 3. The last page stops it there, with the offset
    // held at -100.
    frame(true, 150);
    EXPECT_EQ(page.m_currentPage, 3);
    EXPECT_EQ(page.m_offset, -100.0f);
    frame(false);

    page.m_offset = 0.0f;
    page.m_state = cSlidePage::kIdle;
    page.m_currentPage = 1;
    frame(true, 100);
    frame(true, 100);
    // +350 from page 1 reaches page 0 and holds at +100.
    frame(true, 450);
    EXPECT_EQ(page.m_currentPage, 0);
    EXPECT_EQ(page.m_offset, 100.0f);
}

// ---- the paged slider ---------------------------------------------------------------

const char* const kSlider = R"(<root><strip icons_scheme="3 2" icons_padding="100 80" icons_delta="50 60" page_width="500"
  slider_speed="1000" slider_threshold="20"/></root>)";

// addItem receives pointers into the caller's vector, so that vector should not change size while
// the slider is in use.
std::unique_ptr<cSlider> loadSlider(const std::string& text, std::vector<cItem>& items)
{
    auto slider = std::make_unique<cSlider>();
    for (cItem& item : items)
        slider->addItem(&item);
    const Engine::cXML doc = parseXml(text);
    Engine::iXML* node = nullptr;
    // This is EXPECT rather than ASSERT because the function returns a value.
    EXPECT_TRUE(doc.getChild("strip", node));
    slider->load(*node);
    return slider;
}

TEST_F(Paging, TheCompositorFillsPagesRowByRow)
{
    std::vector<cItem> items(8);
    items[2].setVisibleFlag(false);
    auto slider = loadSlider(kSlider, items);
    // Counted before compose from all eight widgets, the hidden one included.
    EXPECT_EQ(slider->getSlidePage()->m_pageCount, 2) << "ceil(8 / 6) before composing";
    EXPECT_EQ(slider->getSlidePage()->m_speed, 1000.0f);
    slider->compose();
    // The hidden widget takes no place: the eighth widget is the seventh visible one.
    EXPECT_EQ(items[7].getPosition(), Engine::cVector2(500 + 50, 60)) << "k = 6: page 1, row 0, column 0";
    EXPECT_EQ(items[6].getPosition(), Engine::cVector2(200 + 50, 80 + 60)) << "k = 5: page 0, row 1, column 2";
    EXPECT_EQ(items[3].getPosition(), Engine::cVector2(200 + 50, 60)) << "k = 2";
    // Seven visible widgets still need ceil(7 / 6) = 2 pages.
    EXPECT_EQ(slider->getSlidePage()->m_pageCount, 2);
    EXPECT_EQ(slider->getPageMarker()->getPageCount(), 2);

    for (cItem& item : items)
        item.setVisibleFlag(false);
    slider->compose();
    // With no visible widget there are no pages, and both the slide page and the marker show -1 as
    // the current page.
    EXPECT_EQ(slider->getSlidePage()->m_pageCount, 0);
    EXPECT_EQ(slider->getPageMarker()->getPageCount(), 0);
    EXPECT_EQ(slider->getSlidePage()->m_currentPage, -1);
    EXPECT_EQ(slider->getPageMarker()->getCurrentPage(), -1);
}

TEST_F(Paging, TheSliderMovesItsItemsByTheScroll)
{
    std::vector<cItem> items(8);
    auto slider = loadSlider(kSlider, items);
    input->down = true;
    bool moving = false;
    // A press at 600, held for a frame and then moved to 560, gives a scroll of -40 that shows in
    // the items' offsets.
    for (float x : {600.0f, 600.0f, 560.0f}) {
        input->position = {x, 300.0f};
        updatePointerSnapshot();
        moving = slider->update(0.016f);
    }
    EXPECT_TRUE(moving);
    EXPECT_EQ(items[0].getOffset(), Engine::cVector2(-40, 0));
    EXPECT_EQ(slider->getAppliedScroll(), Engine::cVector2(-40, 0));
    input->down = false;
    // Once released, a 16 ms frame at 1000 px/s glides 16 px. -40 is past the threshold of 20, so
    // the strip goes on to page 1 well within the cap of 40 frames.
    for (int i = 0; i < 40 && moving; ++i) {
        updatePointerSnapshot();
        moving = slider->update(0.016f);
    }
    EXPECT_FALSE(moving);
    EXPECT_EQ(slider->getSlidePage()->m_currentPage, 1);
    EXPECT_EQ(slider->getPageMarker()->getCurrentPage(), 1);
    // Settling on page 1 means a scroll of one full page width, -500.
    EXPECT_EQ(items[0].getOffset(), Engine::cVector2(-500, 0));
    EXPECT_EQ(items[6].getOffset().x + items[6].getPosition().x, 50.0f) << "the second page's first icon where the first one was";

    // setPage jumps without a glide: the applied scroll and the marker change in the same call.
    slider->setPage(0);
    EXPECT_EQ(slider->getAppliedScroll(), Engine::cVector2());
    EXPECT_EQ(slider->getPageMarker()->getCurrentPage(), 0);
}

TEST_F(Paging, TheSlidersKeysAndTheirDefaults)
{
    std::vector<cItem> items(3);
    auto plain = loadSlider("<root><strip/></root>", items);
    EXPECT_EQ(plain->getSlidePage()->m_speed, 3000.0f);
    EXPECT_EQ(plain->getSlidePage()->m_threshold, 100.0f);
    EXPECT_EQ(plain->getPageWidth(), 800) << "the screen width";
    EXPECT_EQ(plain->getColumns(), 2);
    EXPECT_EQ(plain->getIconSpacing(), Engine::cVector2(100, 100));
    // Three items fit on one page with the default scheme.
    EXPECT_EQ(plain->getSlidePage()->m_pageCount, 1);

    // A scheme without columns or rows holds one icon a page.
    auto empty = loadSlider(R"(<root><strip icons_scheme="0 0" anchor="2" icons_delta="10 20"/></root>)", items);
    EXPECT_EQ(empty->getColumns(), 1);
    EXPECT_EQ(empty->getRows(), 1);
    // One icon a page makes three pages for the three items.
    EXPECT_EQ(empty->getSlidePage()->m_pageCount, 3);
    empty->compose();
    // Anchor 2 counts from the bottom-right, with the delta taken inward. Item 2 on page 2 sits at
    // 2 x 800 + 800 - 10 = 2390 and 600 - 20 = 580.
    EXPECT_EQ(items[2].getPosition(), Engine::cVector2(2 * 800 + 800 - 10, 600 - 20)) << "bottom-right anchor";

    cSlider unloaded;
    unloaded.addItem(&items[0]);
    // The same widget added twice and removed once leaves none. This holds whether duplicates are
    // refused or removal takes every copy.
    unloaded.addItem(&items[0]);
    unloaded.removeItem(&items[0]);
    EXPECT_TRUE(unloaded.getItems().empty());
    // Without load there is nothing to move, render still returns, and the page width stays 0.
    EXPECT_FALSE(unloaded.update(0.1f));
    unloaded.render();
    EXPECT_EQ(unloaded.getPageWidth(), 0);
}

// ---- the dormant slide controls --------------------------------------------------------

TEST_F(Paging, TheSlideControlsScrollByDragAndSnapToAnItem)
{
    // A 100 px tall view of 20 px items holds 5 of them.
    const Engine::cXML doc = parseXml(R"(<root><c extents="200 100" item_height="20" position="10 10" speed="5">
  <slider><button vertical="1" position="220 0" length="100"/></slider></c></root>)");
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(doc.getChild("c", node));
    cSlideControls controls(5, *node);
    // The scroll bar stays hidden until there are more items than fit.
    EXPECT_FALSE(controls.getSlider().isVisible());
    for (std::int32_t i = 0; i < 8; ++i)
        controls.addItem(new cItem(100 + i), Engine::cVector2(0, static_cast<float>(i)));
    EXPECT_TRUE(controls.getSlider().isVisible());
    // 8 - 5 leaves 3 items of scroll.
    EXPECT_EQ(controls.getSlider().getMax(), 3.0f) << "8 items, 5 fit";
    EXPECT_EQ(controls.getItemPosition(3), Engine::cVector2(0, 3));

    auto step = [&](bool down, float y) {
        input->down = down;
        input->position = {50.0f, y};
        updatePointerSnapshot();
        controls.update(0.1f);
    };
    step(true, 80);
    EXPECT_TRUE(controls.isDragging());
    // A drag of 30 px upward over 20 px items is 1.5 items of scroll.
    step(true, 50);
    EXPECT_FLOAT_EQ(controls.getScroll(), 1.5f);
    // The drag marks pointer 0 as consumed.
    EXPECT_TRUE(isPointerConsumed(0));
    step(false, 0);
    EXPECT_EQ(controls.getTargetScroll(), 2.0f) << "rounded to the nearest item";
    // Five more frames bring the scroll from 1.5 to the target of 2.
    for (int i = 0; i < 5; ++i)
        step(false, 0);
    EXPECT_FLOAT_EQ(controls.getScroll(), 2.0f);

    controls.setSelectedIndex(7);
    controls.removeItemAt(7);
    // Removing the selected last item moves the selection to the new last item, 6.
    EXPECT_EQ(controls.getSelectedIndex(), 6);
    controls.clearItems();
    // Clearing leaves no selection and hides the scroll bar again.
    EXPECT_EQ(controls.getSelectedIndex(), -1);
    EXPECT_FALSE(controls.getSlider().isVisible());
}

} // namespace
