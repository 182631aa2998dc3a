// Lists: layout and slider range, selection by clicks only while the slider
// rests, removal and clearing, scroll buttons with their auto-repeat, lists
// without a slider or with degenerate extents, and list items.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/image.h"
#include "gui/listitem.h"
#include "gui/slider.h"
#include "list_fixture.h"
#include "trace.h"

namespace {

using Lists = ListTest;

// The list is at (50, 40) with a 200 x 300 viewport and items 100 apart, so the clip rectangle
// runs from (50, 40) to (250, 340).
TEST_F(Lists, ItemsOverflowingTheViewportShowTheSlider)
{
    makeList(listXml(true, "200 300"));
    EXPECT_FALSE(list->getSlider().isVisible()) << "an empty list shows no scroll controls";
    EXPECT_EQ(list->getClipRect(), Engine::rectFromRect(50, 40, 250, 340));

    struct Case {
        std::int32_t items;
        bool visible;
        float max, scrollLength;
    } cases[] = {{5, true, 2.0f, 200.0f}, {3, false, 0.0f, 0.0f}, {4, true, 1.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Clearing before each case starts the ids again at 100 and the positions again at the
        // top.
        list->clear();
        addItems(c.items);
        const guiSlider& slider = list->getSlider();
        EXPECT_EQ(slider.isVisible(), c.visible);
        EXPECT_EQ(slider.getValue(), 0.0f);
        if (c.visible) {
            EXPECT_EQ(slider.getMin(), 0.0f);
            EXPECT_EQ(slider.getMax(), c.max);
        }
        EXPECT_EQ(slider.getScrollLength(), c.scrollLength);
        // An item's position is its base (5, 5) plus index * 100 on the scroll axis, minus one
        // pixel: item 2 is at 5 + 200 - 1 = 204. Its offset is the list's position.
        EXPECT_EQ(list->getItem(0)->getPosition(), Engine::cVector2(5, 4)) << "one pixel before the origin";
        EXPECT_EQ(list->getItem(2)->getPosition(), Engine::cVector2(5, 204));
        EXPECT_EQ(list->getItem(0)->getOffset(), Engine::cVector2(50, 40));
    }
    list->clear();
    addItems(5);
    EXPECT_EQ(list->getItem(3)->getPosition(), Engine::cVector2(5, 304));
    // Indices past the end or below zero give null instead of an item.
    EXPECT_EQ(list->getItem(5), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getItemById(103), list->getItem(3));

    // The slider value only reaches the list on its next update, which is why a step comes before
    // the checks. A scroll of 1.5 moves the items up 150 pixels: 304 - 150 = 154. The shift is 154
    // - 5 = 149 from the base.
    list->getSlider().setValue(1.5f);
    step(false, 0, 0);
    EXPECT_EQ(list->getScroll(), 1.5f);
    EXPECT_EQ(list->getItem(3)->getPosition(), Engine::cVector2(5, 154));
    EXPECT_EQ(list->getItemShift(3), Engine::cVector2(0, 149));
    // Moving the list moves every item's offset and the clip rectangle along with it.
    list->setPosition(60, 40);
    EXPECT_EQ(list->getItem(0)->getOffset(), Engine::cVector2(60, 40));
    EXPECT_EQ(list->getClipRect(), Engine::rectFromRect(60, 40, 260, 340));
}

// Removing the selected last item moves the selection to the new last item. Four items leave a
// range of 1.
TEST_F(Lists, RemovingAndClearingKeepTheSelectionInRange)
{
    makeList(listXml(true, "200 300"));
    addItems(5);
    list->setSelectedIndex(4);
    list->removeItem(list->getItem(4));
    EXPECT_EQ(list->getItemCount(), 4);
    EXPECT_EQ(list->getSelectedIndex(), 3) << "the new last item";
    EXPECT_EQ(list->getSlider().getMax(), 1.0f);

    const Engine::cXML doc = document(kItemXml);
    // A widget with the same id 103 that was never added is not matched, so items are matched by
    // identity and not by id.
    const auto stranger = std::make_unique<guiButton>(103, &doc, "item");
    list->removeItem(stranger.get());
    EXPECT_EQ(list->getItemCount(), 4) << "a widget that is not an item is left alone";
    EXPECT_NE(list->getItemById(103), nullptr);

    list->clear();
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_FALSE(list->getSlider().isVisible());
}

// Both items have id 7. Removing index 1 must remove that very widget and leave the first one.
TEST_F(Lists, RemovingAnItemLeavesOthersOfTheSameId)
{
    makeList(listXml(true, "200 300"));
    addItems(1, 7);
    addItems(1, 7);
    guiObject* first = list->getItem(0);
    list->removeItem(list->getItem(1));
    ASSERT_EQ(list->getItemCount(), 1);
    EXPECT_EQ(list->getItem(0), first);
    EXPECT_EQ(list->getItemById(7), first);
    // The first step sets the pointer up and far away, so the press that follows is a change of
    // state. (100, 90) lies within item 0, whose screen area spans x 55 to 145 and y 44 to 134.
    step(false, 500, 500);
    step(true, 100, 90);
    step(false, 100, 90);
    EXPECT_EQ(list->getLastClickedId(), 7);
    EXPECT_EQ(list->getSelectedIndex(), 0);
}

TEST_F(Lists, AClickSelectsOnlyWhileTheSliderRests)
{
    makeList(listXml(true, "200 300"));
    addItems(5);
    step(false, 500, 500);
    // Item 1 spans y 144 to 234 on screen, so this tap lands on it.
    step(true, 100, 190);
    step(false, 100, 190);
    EXPECT_EQ(list->getLastClickedId(), 101);
    EXPECT_EQ(list->getSelectedIndex(), 1) << "a tap at rest selects";

    // A flick that starts and ends on item 2 is a click on it, made while the list glides.
    step(true, 100, 290);
    // A 15-pixel drag moves the scroll by 15 * 2 / 200. Item 2 then spans y 229 to 319, so the
    // release at 275 is still on it.
    step(true, 100, 275);
    EXPECT_FLOAT_EQ(list->getScroll(), 0.15f) << "15 pixels of 200 for a range of 2";
    step(false, 100, 275);
    EXPECT_EQ(list->getLastClickedId(), 102);
    // The click is reported as id 102, but the selection stays at 1 because the slider is moving.
    EXPECT_EQ(list->getSelectedIndex(), 1);
    int frames = 0;
    // The loop is capped at 1000 frames, so a glide that never stops fails the test instead of
    // hanging it.
    for (; !list->getSlider().isAtRest() && frames < 1000; ++frames)
        step(false, 100, 275);
    EXPECT_TRUE(list->getSlider().isAtRest());
    EXPECT_GT(list->getScroll(), 0.3f) << "it glided on";
    EXPECT_EQ(list->getSelectedIndex(), 1);
}

TEST_F(Lists, AHeldScrollButtonRepeatsAfterTimePlusTime2)
{
    makeList(listXml(true, "200 300"));
    addItems(10);
    // Ten items take 1000 pixels against 300, which is a range of 7.
    ASSERT_EQ(list->getSlider().getMax(), 7.0f);
    constexpr float kDt = 1.0f / 32.0f; // exact sums of hold time
    step(false, 500, 500, kDt);
    // (466, 156) is the middle of the right button, which spans x 450 to 482 and y 140 to 172 on
    // screen.
    step(true, 466, 156, kDt);
    EXPECT_EQ(list->getScroll(), 1.0f) << "the press steps once";
    std::vector<int> steps; // hold frames that moved the list
    float last = list->getScroll();
    // Hold frame k has held the button for k / 32 s. Frames 20, 24 and 28 step the list once each,
    // and after frame 30 the pointer is off the button, so the steps stop at 1 + 3 = 4.
    for (int k = 1; k <= 70; ++k) {
        // From frame 30 on the pointer is held beside the button.
        step(true, k < 30 ? 466.0f : 600.0f, 156, kDt);
        if (list->getScroll() != last)
            steps.push_back(k);
        last = list->getScroll();
    }
    // 0.625 s is the first hold time past 0.6; then one step every 0.125 s (more than 0.1).
    EXPECT_EQ(steps, (std::vector<int>{20, 24, 28}));
    EXPECT_EQ(list->getScroll(), 4.0f);
    step(false, 600, 156, kDt);

    // (466, 56) is the middle of the left button, 100 pixels above the right one.
    step(true, 466, 56, kDt);
    step(false, 466, 56, kDt);
    EXPECT_EQ(list->getScroll(), 3.0f) << "the left button steps back";
}

TEST_F(Lists, AListWithoutItsSliderNeverScrolls)
{
    std::vector<std::string> traces;
    // The lambda has no capture, so it converts to a plain function pointer. The vector reaches it
    // through the context pointer, and the listener is removed right after construction.
    Engine::setTraceListener([](const std::string& line, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(line); },
                             &traces);
    makeList(listXml(true, "200 300", kItemOffset, false));
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) { return t.find("no 'slider' child") != std::string::npos; }));

    addItems(5);
    EXPECT_FALSE(list->getSlider().isVisible());
    // A drag and a release inside the viewport, then a press on the scroll button: none of them
    // may move a list that has no slider.
    for (auto [down, x, y] : {std::tuple{true, 100.0f, 290.0f}, {true, 100.0f, 200.0f}, {false, 100.0f, 200.0f}})
        step(down, x, y);
    step(true, 466, 156); // the scroll button
    step(false, 466, 156);
    EXPECT_EQ(list->getScroll(), 0.0f);
    // Drawing the list with no slider child is still run.
    list->render();
}

TEST_F(Lists, DegenerateViewportsHideTheSlider)
{
    struct Case {
        const char* extents;
        const char* attributes;
    } cases[] = {{"-100 -100", R"( item_offset="0")"}, {"200 300", R"( item_offset="0")"}, {"200 300", R"( item_offset="-100")"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extents) + c.attributes);
        // makeList replaces the previous case's list.
        makeList(listXml(true, c.extents, c.attributes));
        addItems(5);
        EXPECT_FALSE(list->getSlider().isVisible());
        EXPECT_EQ(list->getSlider().getValue(), 0.0f);
        EXPECT_TRUE(std::isfinite(list->getSlider().getMax()));
        step(true, 100, 100);
        step(false, 100, 100);
        EXPECT_EQ(list->getScroll(), 0.0f);
    }
}

TEST_F(Lists, ItemsThatFitAfterARemovalStopScrolling)
{
    makeList(listXml(true, "200 300"));
    addItems(5);
    // 2 is the full range for five items. The step applies it before the removals.
    list->getSlider().setValue(2.0f);
    step(false, 500, 500);
    for (int i = 0; i < 3; ++i)
        list->removeItem(list->getItem(0));
    step(false, 500, 500);
    EXPECT_EQ(list->getScroll(), 0.0f);
    // A flick inside the viewport leaves the items where they fit.
    step(true, 100, 290);
    step(true, 100, 200);
    step(false, 100, 200);
    for (int i = 0; i < 100; ++i)
        step(false, 100, 200);
    EXPECT_EQ(list->getScroll(), 0.0f);
}

TEST_F(Lists, AListItemWrapsAWidgetWithAFixedRectangle)
{
    const Engine::cXML doc = document(kItemXml);
    // The wrapper takes ownership of the button and reports its id, 42. The size 30.5 x 20.9 is
    // fixed when it is made.
    guiListItem item(std::make_unique<guiButton>(42, &doc, "item"), {30.5f, 20.9f});
    EXPECT_EQ(item.getId(), 42);
    // The offset and position are passed on to the wrapped button unchanged.
    item.setOffset(10.7f, 20.2f);
    item.setPosition(5.0f, 5.0f);
    EXPECT_EQ(item.getContent().getPosition(), Engine::cVector2(5, 5));
    EXPECT_EQ(item.getContent().getOffset(), Engine::cVector2(10.7f, 20.2f));
    // The tested points put the hit area at x from 15 up to but not including 45, and y from 25 up
    // to but not including 45. These are whole-pixel bounds below the fractional offset plus
    // position and size.
    for (auto [x, y, hit] : {std::tuple{15.0f, 25.0f, true}, {44.9f, 44.9f, true}, {45.0f, 30.0f, false}, {14.9f, 30.0f, false},
                             {30.0f, 45.0f, false}})
        EXPECT_EQ(item.hitTest({x, y}), hit) << x << ", " << y;
    // The wrapper reports true for both the press and the release.
    EXPECT_TRUE(item.onMouseButton(true));
    EXPECT_TRUE(item.onMouseButton(false));

    makeList(listXml(true, "200 300"));
    list->addItem(new guiListItem(std::make_unique<guiButton>(43, &doc, "item"), {90, 90}));
    // The list subtracts its usual one pixel from the wrapper's (0, 0).
    EXPECT_EQ(list->getItem(0)->getPosition(), Engine::cVector2(0, -1)) << "a list item's own position starts at (0, 0)";
}

} // namespace
