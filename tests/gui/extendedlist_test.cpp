// Extended lists: how a drag is classified from its length, its unsigned
// angle and where it started, scrolling by dragging, and the nearest item
// and drop target of a point.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "gui/extendedlist.h"
#include "gui/slider.h"
#include "list_fixture.h"

namespace {

/** Horizontal, viewport (50, 40) to (350, 140): five items overflow it, so the slider shows. */
const std::string kExtended = listXml(false, "300 100",
                                      std::string(kItemOffset) + R"( sector_start="45" sector_end="135")"
                                                                 R"( distance_to_change_list_state="20" distance_to_drop="30")");

// Each test builds one extended list from kExtended; makeExtended also gives it five items.
class ExtendedLists : public ListTest {
protected:
    guiExtendedList* makeExtended()
    {
        guiExtendedList* made = makeList<guiExtendedList>(kExtended);
        // Five items overflow the viewport, which the first test checks through the slider's
        // visibility.
        addItems(5);
        return made;
    }
};

TEST_F(ExtendedLists, ADragIsClassifiedByItsLengthAngleAndStart)
{
    // A drag is classified only once it is longer than distance_to_change_list_state, 20, so the
    // 10 case stays 0. Up or down, both inside the 45 to 135 sector, on the selected item gives 1.
    // Sideways, a drag ending at y 25 above the item's top at 45, or nothing selected gives 2. A
    // press at x 400, past the viewport's 350, is never classified.
    struct Case {
        const char* name;
        float pressX, pressY, dx, dy;
        std::int32_t selected;
        std::int32_t state;
    } cases[] = {
        // Item 1 covers (154, 45) to (244, 135).
        {"25 up from the selected item", 200, 120, 0, -25, 1, 1},
        {"25 down on the selected item", 200, 60, 0, 25, 1, 1},
        {"25 sideways inside the viewport", 200, 120, 25, 0, 1, 2},
        {"25 up leaving the selected item", 200, 50, 0, -25, 1, 2},
        {"25 up with nothing selected", 200, 120, 0, -25, -1, 2},
        {"10 up: still undecided", 200, 120, 0, -10, 1, 0},
        {"25 sideways from outside the viewport", 400, 120, 25, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guiExtendedList* extended = makeExtended();
        ASSERT_TRUE(extended->getSlider().isVisible());
        extended->setSelectedIndex(c.selected);
        // A pointer-up frame away from the list before each press, so every case starts with no
        // drag.
        step(false, 600, 300);
        step(true, c.pressX, c.pressY);
        // The press alone classifies nothing; it only stores where it happened.
        EXPECT_EQ(extended->getDragState(), 0);
        EXPECT_EQ(extended->getPressPoint(), Engine::cVector2(c.pressX, c.pressY));
        step(true, c.pressX + c.dx, c.pressY + c.dy);
        EXPECT_EQ(extended->getDragState(), c.state);
        step(false, c.pressX + c.dx, c.pressY + c.dy);
        EXPECT_EQ(extended->getDragState(), 0) << "the release ends it";
        // After the release the press point is the zero vector again.
        EXPECT_EQ(extended->getPressPoint(), Engine::cVector2());
    }
}

TEST_F(ExtendedLists, WhileScrollingTheListFollowsThePointer)
{
    guiExtendedList* extended = makeExtended();
    step(false, 600, 300);
    step(true, 100, 120);
    // A 25-pixel sideways drag inside the viewport starts scrolling, state 2.
    step(true, 125, 120);
    ASSERT_EQ(extended->getDragState(), 2);
    // The slider's track starts at the list's origin and is 300 long for a range of 2.
    for (auto [x, scroll] : {std::pair{200.0f, 1.0f}, {125.0f, 0.5f}, {500.0f, 2.0f}}) {
        step(true, x, 120);
        EXPECT_FLOAT_EQ(extended->getScroll(), scroll) << x;
    }
    // Moving back and past the end never ends the scroll while the button stays down.
    EXPECT_EQ(extended->getDragState(), 2);
}

TEST_F(ExtendedLists, NearestItemAndDropTarget)
{
    guiExtendedList* extended = makeList<guiExtendedList>(kExtended);
    const Engine::cVector2 size(90, 90);
    // With no items both lookups return -1.
    EXPECT_EQ(extended->findNearestItem({100, 90}, size), -1) << "an empty list";
    EXPECT_EQ(extended->findItemForDrop({100, 90}, size), -1);
    addItems(5);
    // Centres at (99 + 100 i, 90).
    struct Case {
        float x, y;
        std::int32_t nearest, drop;
    } cases[] = {{300, 90, 2, 2}, {250, 90, 2, -1}, {249, 90, 1, -1}, {-500, 0, 0, -1}, {420, 100, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(extended->findNearestItem({c.x, c.y}, size), c.nearest) << c.x << ", " << c.y;
        EXPECT_EQ(extended->findItemForDrop({c.x, c.y}, size), c.drop) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(extended->hitTest({50, 40}));
    // The viewport's right and bottom edges are exclusive: (349, 139) is inside, x 350 is out.
    EXPECT_TRUE(extended->hitTest({349, 139}));
    EXPECT_FALSE(extended->hitTest({350, 100}));
}

} // namespace
