// The sliding panel's motion: pending states applied between the owner's
// callbacks at the next update, arrival on x, inverse panels, anchors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/slidingpanel.h"
#include "gfx/renderer.h"
#include "xmldocument.h"

namespace {

using Engine::cVector2;

// Records each callback with the panel's state at the moment it fires, so a test can tell whether
// a callback ran before or after a state change. Both callbacks read log->panel, which SetUp fills
// in before any test calls the panel.
struct Log {
    std::vector<std::string> calls;
    cSlidingPanel* panel = nullptr;
    static void before(void* self)
    {
        auto* log = static_cast<Log*>(self);
        log->calls.push_back("before " + std::to_string(log->panel->getState()));
    }
    static void after(void* self)
    {
        auto* log = static_cast<Log*>(self);
        log->calls.push_back("after " + std::to_string(log->panel->getState()));
    }
};

// The screen is set to 800 by 600 before each load, because anchored positions are measured from
// the screen's edges.
class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_screenWidth = 800;
        g_screenHeight = 600;
        log.panel = &panel;
    }
    // Wraps the attributes into one empty element, so each test describes a panel in a single
    // line.
    void load(const std::string& attributes)
    {
        const std::string text = "<m " + attributes + "/>";
        const Engine::cXML node(text.data(), text.size());
        panel.load(node);
    }
    Log log;
    // The log is declared before the panel, so it is already constructed when its address reaches
    // the panel; the panel's back pointer is set later, in SetUp.
    cSlidingPanel panel{&Log::before, &Log::after, &log};
};

TEST_F(Panel, AnchorsMeasureFromTheBottomCorners)
{
    struct Case {
        int anchor;
        cVector2 start, target;
    } const cases[] = {
        {2, {760, 504}, {428, 504}},
        {3, {40, 504}, {372, 504}},
        {0, {0, 0}, {0, 0}},
        {5, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The same panel is loaded again on each pass. For anchor 2, x and y are measured from the
        // bottom right: 800-40=760, 800-372=428 and 600-96=504. Anchor 3 keeps x and takes y from
        // the bottom. Anchors 0 and 5 leave start and target at zero.
        load("anchor=\"" + std::to_string(c.anchor) + R"(" start="40,96" target="372,96" speed="10,0")");
        EXPECT_EQ(panel.getStart(), c.start) << c.anchor;
        EXPECT_EQ(panel.getTarget(), c.target) << c.anchor;
        EXPECT_EQ(panel.getPosition(), c.start) << c.anchor;
    }
    load(R"(anchor="2" start="40,96" target="372,96")");
    g_screenWidth = 1024;
    panel.applyAnchor();
    EXPECT_EQ(panel.getStart(), cVector2(984, 504)) << "the raw values serve a new screen size";
}

TEST_F(Panel, AnUpdateAppliesTheRequestBetweenTheCallbacksThenMoves)
{
    // The start maps to (0,500) and the target to (100,500). The y speed still moves the panel by
    // 20 per second, and only x decides arrival.
    load(R"(anchor="3" start="0,100" target="100,100" speed="100,20")");
    panel.enterState(cSlidingPanel::kClosed, false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"after 0"}));
    log.calls.clear();
    panel.requestOpen();
    EXPECT_EQ(panel.getState(), cSlidingPanel::kClosed) << "a request waits for the update";
    // The pending open is applied between the two callbacks. The panel then moves by speed times
    // time: x is 0+50 and y is 500+10.
    panel.update(0.5f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"before 0", "after 1"}));
    EXPECT_EQ(panel.getPosition(), cVector2(50, 510));
    panel.update(0.5f);
    EXPECT_EQ(panel.getPosition(), cVector2(100, 500)) << "set exactly on arrival";
    EXPECT_EQ(panel.getState(), cSlidingPanel::kOpening);
    EXPECT_EQ(panel.getPendingState(), cSlidingPanel::kOpen);
    log.calls.clear();
    panel.update(0.5f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"before 1", "after 2"})) << "the arrival takes effect one update later";
    EXPECT_EQ(panel.getPosition(), cVector2(100, 500));
}

TEST_F(Panel, AskedToOpenWhileClosingItTurnsWhereItStands)
{
    load(R"(anchor="3" start="0,100" target="100,100" speed="100,0")");
    panel.enterState(cSlidingPanel::kOpen, false);
    panel.requestClose();
    // It closes from 100 at 100 per second, so after 0.3 s it is at 70. The open request then
    // reverses it from 70 to 80, with no jump to either end.
    panel.update(0.3f);
    EXPECT_FLOAT_EQ(panel.getPosition().x, 70.0f);
    panel.requestOpen();
    panel.update(0.1f);
    EXPECT_EQ(panel.getState(), cSlidingPanel::kOpening);
    EXPECT_FLOAT_EQ(panel.getPosition().x, 80.0f);
}

TEST_F(Panel, ASpeedOfZeroNeverArrives)
{
    load(R"(anchor="3" start="0,100" target="100,100" speed="0,5")");
    panel.enterState(cSlidingPanel::kClosed, false);
    // A zero x speed never reaches either end, so no arrival is ever queued in either direction.
    for (const auto request : {&cSlidingPanel::requestOpen, &cSlidingPanel::requestClose}) {
        (panel.*request)();
        for (int i = 0; i < 100; ++i)
            panel.update(1.0f);
        EXPECT_EQ(panel.getPendingState(), cSlidingPanel::kNone);
        EXPECT_FLOAT_EQ(panel.getPosition().x, 0.0f);
    }
}

TEST_F(Panel, AnInversePanelWithANegativeSpeedOpensLeftwards)
{
    // Start x is 760 and target x is 428. While opening, the negative speed moves x by -100 per
    // second: 760 becomes 660, then 420 after 2.4 s, which is past 428. Closing moves it back by
    // +100 per second: 428 plus 340 is 768, which is past 760.
    load(R"(anchor="2" start="40,96" target="372,96" speed="-100,0" inverse="1")");
    panel.enterState(cSlidingPanel::kClosed, false);
    panel.requestOpen();
    panel.update(1.0f);
    EXPECT_FLOAT_EQ(panel.getPosition().x, 660.0f);
    panel.update(2.4f);
    EXPECT_EQ(panel.getPendingState(), cSlidingPanel::kOpen) << "past the target at 420";
    EXPECT_EQ(panel.getPosition(), panel.getTarget());
    panel.update(0.0f);
    panel.requestClose();
    panel.update(3.4f);
    EXPECT_EQ(panel.getPendingState(), cSlidingPanel::kClosed) << "at or past the start";
    EXPECT_EQ(panel.getPosition(), panel.getStart());
}

} // namespace
