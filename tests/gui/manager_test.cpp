// The widget manager: depth order, drawing, and the touch-like pointer dispatch.

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "gui/manager.h"
#include "gui/object.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records renders, holds, presses, releases and deletions in the order they happen. Each test's
// SetUp empties it.
std::vector<std::string> g_managerLog;

/** A rectangle that behaves like a push button: a release after its own press is a click. */
class cBox final : public guiObject {
public:
    // A depth of 0 is not kept as given: the manager assigns it a rising value, as the depth-order
    // test shows.
    cBox(std::int32_t id, float l, float t, float r, float b, float deep = 0.0f) : guiObject(id), m_l(l), m_t(t), m_r(r), m_b(b)
    {
        m_deep = deep;
    }
    // Logging the deletion lets the tests see the order in which the manager frees its widgets.
    ~cBox() override { g_managerLog.push_back(name() + " deleted"); }

    void render() override { g_managerLog.push_back(name() + " render"); }
    std::int32_t update(float) override
    {
        ++updates;
        return m_id;
    }
    // A half-open rectangle: the right and bottom edges are outside.
    bool hitTest(const Engine::cVector2& p) override { return p.x >= m_l && p.x < m_r && p.y >= m_t && p.y < m_b; }
    void setHover(bool hover) override { m_hover = hover; }
    void onMouseHold(const Engine::cVector2&) override { g_managerLog.push_back(name() + " hold"); }
    // A press only marks the box and returns false. A release returns true, meaning a click, only
    // after the box's own press, and then clears the mark.
    bool onMouseButton(bool down) override
    {
        g_managerLog.push_back(name() + (down ? " down" : " up"));
        if (down) {
            m_pressed = true;
            return false;
        }
        const bool click = m_pressed;
        m_pressed = false;
        return click;
    }
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

    std::string name() const { return "#" + std::to_string(m_id); }
    int updates = 0;

private:
    float m_l, m_t, m_r, m_b;
    bool m_pressed = false;
    Engine::cVector2 m_position;
};

class GuiManager : public ::testing::Test {
protected:
    // Resets the log and the pointer cache, then takes a snapshot so that the first frame is
    // compared against the pointer at rest.
    void SetUp() override
    {
        g_managerLog.clear();
        clearPointerCache();
        updatePointerSnapshot();
    }
    void TearDown() override { clearPointerCache(); }

    /** One frame with the pointer in the given state; returns the clicked id. */
    std::int32_t frame(bool down, float x = 0, float y = 0, bool* captured = nullptr)
    {
        input.down = down;
        input.position = {x, y};
        updatePointerSnapshot();
        return manager.update(0.016f, captured);
    }

    cBox* add(std::int32_t id, float l, float t, float r, float b, float deep = 0.0f)
    {
        auto* box = new cBox(id, l, t, r, b, deep);
        manager.addObject(box);
        return box;
    }

    cFakeInput input;
    guiManager manager;
};

TEST_F(GuiManager, EmptyManagerReportsNothing)
{
    // Starts at true to show that the manager writes false when nothing is captured.
    bool captured = true;
    EXPECT_EQ(frame(true, 5, 5, &captured), 0);
    EXPECT_FALSE(captured);
    EXPECT_EQ(frame(false), 0);
}

TEST_F(GuiManager, WidgetsAreKeptInDepthOrderAndDrawnDeepestFirst)
{
    cBox* a = add(1, 0, 0, 1, 1);
    cBox* b = add(2, 0, 0, 1, 1, 0.5f);
    cBox* c = add(3, 0, 0, 1, 1);
    // The first box given depth 0 gets 0.00001, and the next gets 0.00002.
    cBox* d = add(4, 0, 0, 1, 1, 0.00002f); // equal depth: added later, drawn later
    EXPECT_FLOAT_EQ(a->getDeep(), 0.00001f);
    EXPECT_FLOAT_EQ(c->getDeep(), 0.00002f);
    manager.setVisible(1, false);
    manager.render();
    // Box #1 is hidden and not drawn. The others are drawn in rising depth value, with #3 before
    // #4 at equal depth.
    EXPECT_THAT(g_managerLog, ElementsAre("#3 render", "#4 render", "#2 render"));
    (void)b;
    (void)d;
    // The counter survives clear.
    manager.clear();
    // The first three log lines are the renders. clear deletes the widgets from the highest depth
    // value to the lowest.
    EXPECT_THAT(std::vector<std::string>(g_managerLog.begin() + 3, g_managerLog.end()), ElementsAre("#2 deleted", "#4 deleted", "#3 deleted", "#1 deleted"));
    // The automatic depth goes on from 0.00003 after the clear.
    EXPECT_FLOAT_EQ(add(5, 0, 0, 1, 1)->getDeep(), 0.00003f);
}

TEST_F(GuiManager, TopMostOverlappingWidgetIsPressedAndClicked)
{
    cBox* low = add(1, 0, 0, 100, 100, 1.0f);
    cBox* top = add(2, 50, 50, 150, 150, 2.0f);
    bool captured = false;
    // Both boxes contain (60, 60). The box with the greater depth value, #2, gets the press,
    // captures the pointer and consumes the press.
    EXPECT_EQ(frame(true, 60, 60, &captured), 0);
    EXPECT_TRUE(captured);
    EXPECT_TRUE(top->isHovered());
    EXPECT_FALSE(low->isHovered());
    EXPECT_FALSE(isPointerDownUnconsumed(0));
    EXPECT_EQ(frame(true, 60, 60), 0);
    // The release frame puts the pointer at (0, 0), outside both boxes, yet #2 gets the release,
    // returns the click, and loses its hover.
    EXPECT_EQ(frame(false), 2);
    EXPECT_THAT(g_managerLog, ElementsAre("#2 hold", "#2 down", "#2 hold", "#2 up"));
    EXPECT_FALSE(top->isHovered());
    // Every widget is updated every frame.
    EXPECT_EQ(low->updates, 3);
    // Outside the top widget the lower one gets the pointer.
    g_managerLog.clear();
    frame(true, 10, 10);
    // The release frame logs no hold, only the release.
    EXPECT_EQ(frame(false, 10, 10), 1);
    EXPECT_THAT(g_managerLog, ElementsAre("#1 hold", "#1 down", "#1 up"));
}

TEST_F(GuiManager, DisabledWidgetOnTopSwallowsThePointer)
{
    cBox* low = add(1, 0, 0, 100, 100, 1.0f);
    add(2, 0, 0, 100, 100, 2.0f);
    manager.setEnabled(2, false);
    // The disabled box is on top, so the press reaches no widget, nothing is logged, and the press
    // still counts as consumed.
    frame(true, 10, 10);
    EXPECT_FALSE(low->isHovered());
    EXPECT_FALSE(isPointerDownUnconsumed(0));
    EXPECT_EQ(frame(false), 0);
    EXPECT_THAT(g_managerLog, IsEmpty());
}

TEST_F(GuiManager, CaptureHoldsWhileDraggedAndReleasingElsewhereIsNoClick)
{
    cBox* a = add(1, 0, 0, 10, 10);
    cBox* b = add(2, 20, 0, 30, 10);
    frame(true, 5, 5);
    // While the pointer is dragged off, the press stays with #1. The release is not delivered at
    // all, so no click is made.
    frame(true, 25, 5); // dragged onto b: a keeps the pointer, nobody is hovered
    EXPECT_FALSE(a->isHovered());
    EXPECT_FALSE(b->isHovered());
    EXPECT_EQ(frame(false), 0);
    EXPECT_THAT(g_managerLog, ElementsAre("#1 hold", "#1 down"));
}

TEST_F(GuiManager, PressOutsideThenMoveOntoWidgetGivesOnlyTheReleaseChange)
{
    cBox* a = add(1, 0, 0, 10, 10);
    frame(true, 50, 50);
    frame(true, 5, 5);
    EXPECT_TRUE(a->isHovered());
    // The box is hovered and gets the release, but cBox saw no press of its own, so it reports no
    // click.
    EXPECT_EQ(frame(false), 0);
    EXPECT_THAT(g_managerLog, ElementsAre("#1 hold", "#1 up"));
    EXPECT_FALSE(a->isHovered());
}

TEST_F(GuiManager, ClipRectangleKeepsInputOutsideAway)
{
    cBox* a = add(1, 0, 0, 100, 100);
    const Engine::cRect clip{0, 0, 50, 50, 0};
    manager.setClipRect(&clip);
    // The press is outside the clip, so no widget is hovered and the press stays unconsumed. The
    // box is still updated.
    frame(true, 60, 60);
    EXPECT_FALSE(a->isHovered());
    EXPECT_EQ(a->updates, 1);
    EXPECT_TRUE(isPointerDownUnconsumed(0));
    manager.setClipRect(nullptr);
    frame(true, 60, 60);
    EXPECT_TRUE(a->isHovered());
}

TEST_F(GuiManager, HidingOrRemovingTheCapturedWidgetReleasesTheCapture)
{
    cBox* a = add(1, 0, 0, 10, 10);
    // Both boxes get automatic depths, and #2, added later, has the higher value and takes the
    // press.
    add(2, 0, 0, 10, 10);
    bool captured = false;
    frame(true, 5, 5, &captured);
    EXPECT_TRUE(captured);
    manager.setVisible(2, false);
    frame(true, 5, 5, &captured);
    // The widget below takes the pointer, but as a move, not a press.
    EXPECT_TRUE(a->isHovered());
    EXPECT_THAT(g_managerLog, ElementsAre("#2 hold", "#2 down", "#1 hold"));
    // removeObject hands the widget back to the caller, who must delete it; the manager no longer
    // finds it.
    guiObject* removed = manager.removeObject(1);
    ASSERT_EQ(removed, a);
    EXPECT_EQ(manager.getObject(1), nullptr);
    delete removed;
    // Once the only widget under the pointer is gone, nothing is captured.
    frame(true, 5, 5, &captured);
    EXPECT_FALSE(captured);
}

} // namespace
