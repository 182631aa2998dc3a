/*
 * Tests the view tree's inherited state and the scavenger that frees views. Visibility and
 * enabling pass from parent to child, and a view that is shown and enabled under shown, enabled
 * ancestors joins the set that Engine::stepViews updates. Absolute enabling drives a second pass
 * that ignores visibility. Fades advance transparency by speed times the fake clock's step and
 * hold back other updates while they run. Views are not deleted directly: cScavenger::discard
 * queues them, and cScavenger::free or the end of a cLogic frame deletes them, with cProbeView
 * counting each deletion in g_deleted.
 */
#include "ui/view.h"

#include <gtest/gtest.h>

#include "logic/framedriver.h"
#include "ui/fakes.h"
#include "ui/scavenger.h"
#include "xmldocument.h"

using Engine::cScavenger;
using Engine::cView;
using uitest::cProbeView;
using uitest::g_deleted;

namespace {

class ViewTest : public ::testing::Test {
protected:
    // g_deleted is one inline global shared by every test, so each test starts it from zero.
    void SetUp() override { g_deleted = 0; }
    // Its step is the delta that stepViews advances fades by, as the fade test relies on.
    uitest::cFakeTime time;
};

TEST_F(ViewTest, VisibilityAndEnablingAreInheritedAndDriveTheUpdateSet)
{
    auto* root = new cProbeView(nullptr);
    auto* child = new cProbeView(root);
    auto* grandchild = new cProbeView(child);
    child->show();
    child->enable();
    grandchild->show();
    grandchild->enable();
    // The root is hidden: nothing below it is visible or updated.
    EXPECT_FALSE(grandchild->isVisible());
    EXPECT_FALSE(Engine::isViewSubscribed(grandchild));

    root->show();
    root->enable();
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(grandchild->isVisible());
    EXPECT_TRUE(grandchild->isEnabled());
    Engine::stepViews();
    EXPECT_EQ(root->updates, 1);
    EXPECT_EQ(grandchild->updates, 1);

    // Disabling keeps the subtree visible but drops child and grandchild from updates: neither
    // count moves on the next step.
    child->disable();
    EXPECT_FALSE(grandchild->isEnabled());
    EXPECT_TRUE(grandchild->isVisible());
    Engine::stepViews();
    EXPECT_EQ(child->updates, 1);
    EXPECT_EQ(grandchild->updates, 1);
    child->enable();
    EXPECT_TRUE(grandchild->isEnabled());

    // Hiding the root unsubscribes the whole subtree; showing it again restores the grandchild,
    // whose own flags were kept.
    root->hide();
    EXPECT_FALSE(grandchild->isVisible());
    EXPECT_FALSE(Engine::isViewSubscribed(grandchild));
    EXPECT_FALSE(Engine::isViewSubscribed(root));
    root->show();
    EXPECT_TRUE(Engine::isViewSubscribed(grandchild));
    uitest::freeAll({root});
    // Freeing the root deletes its two descendants with it.
    EXPECT_EQ(g_deleted, 3);
}

TEST_F(ViewTest, AbsoluteEnablingIgnoresVisibility)
{
    auto* root = new cProbeView(nullptr);
    auto* child = new cProbeView(root);
    // Created under a parent that is not absolutely enabled, the child waits for it.
    child->absoluteEnable();
    EXPECT_FALSE(child->isAbsoluteEnabled());
    root->absoluteEnable();
    EXPECT_TRUE(child->isAbsoluteEnabled());
    EXPECT_FALSE(child->isVisible());
    // The absolute pass reaches the hidden child: one absolute update and no ordinary update.
    Engine::stepViews();
    EXPECT_EQ(child->absoluteUpdates, 1);
    EXPECT_EQ(child->updates, 0);

    // Disabling the root absolutely stops the child's absolute updates; the child's own flag
    // survives, so re-enabling the root restores it.
    root->absoluteDisable();
    EXPECT_FALSE(child->isAbsoluteEnabled());
    Engine::stepViews();
    EXPECT_EQ(child->absoluteUpdates, 1);
    root->absoluteEnable();
    EXPECT_TRUE(child->isAbsoluteEnabled());
    uitest::freeAll({root});
}

TEST_F(ViewTest, SetChangesDuringAPassWaitForTheNextFrame)
{
    auto* a = new cProbeView(nullptr);
    auto* b = new cProbeView(nullptr);
    auto* joiner = new cProbeView(nullptr);
    joiner->show();  // visible but not enabled: not in the set yet
    // The two are picked by address so that first is updated before second, which the expected
    // counts show is the order the set is walked in.
    cProbeView* first = a < b ? a : b;
    cProbeView* second = a < b ? b : a;
    // While first updates, it removes second from the set and adds joiner; neither change applies
    // to the pass that is running.
    first->onUpdate = [second, joiner] {
        second->disable();
        joiner->enable();
    };
    for (cProbeView* v : {a, b}) {
        v->show();
        v->enable();
    }
    Engine::stepViews();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);  // left the set during the pass
    EXPECT_EQ(joiner->updates, 0);  // joined during the pass
    first->onUpdate = nullptr;
    Engine::stepViews();
    EXPECT_EQ(joiner->updates, 1);
    // second stays out, since its disable still holds.
    EXPECT_EQ(second->updates, 0);
    uitest::freeAll({a, b, joiner});
}

TEST_F(ViewTest, FadesAdvanceByTimeAndHoldBackUpdates)
{
    auto* fading = new cProbeView(nullptr);
    auto* other = new cProbeView(nullptr);
    other->show();
    other->enable();
    time.step = 0.1f;
    // At 4 per second and 0.1 s steps, transparency rises by 0.4 each step.
    fading->setTransparencySpeed(4.0f);
    fading->fadeIn();
    EXPECT_TRUE(fading->isVisible());
    Engine::stepViews();
    EXPECT_NEAR(fading->getTransparency(), 0.4f, 1e-6f);
    // While a view fades, the other subscribed views are not updated.
    EXPECT_EQ(other->updates, 0);
    Engine::stepViews();
    Engine::stepViews();
    // 1.2: the fade ends past 1 by less than one step and is not clamped.
    EXPECT_NEAR(fading->getTransparency(), 1.2f, 1e-5f);
    EXPECT_EQ(fading->getTransition(), cView::kNone);
    EXPECT_FALSE(Engine::isViewInTransition(fading));
    // Only the step after the fade ended updates other again.
    Engine::stepViews();
    EXPECT_EQ(other->updates, 1);

    fading->enable();
    // Fading out drops the view from the update set at once, though it stays visible until the
    // fade completes.
    fading->fadeOut();
    EXPECT_FALSE(Engine::isViewSubscribed(fading));
    for (int i = 0; i < 3; ++i)
        Engine::stepViews();
    EXPECT_TRUE(fading->isVisible());
    // The fourth step ends the fade-out: the view is hidden and its transparency is exactly 0.
    Engine::stepViews();
    EXPECT_FALSE(fading->isVisible());
    EXPECT_EQ(fading->getTransparency(), 0.0f);
    uitest::freeAll({fading, other});
}

TEST_F(ViewTest, CloseDisablesAtOnceThenHidesAndDiscardsWhenFadedOut)
{
    auto* view = new cProbeView(nullptr);
    view->show();
    view->enable();
    view->absoluteEnable();
    // 10 per second at 0.1 s steps completes the fade in one step.
    view->setTransparencySpeed(10.0f);
    // close drops both enable flags at once but hides only when the fade ends, then discards;
    // deletion still waits for free.
    view->close();
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(view->isAbsoluteEnabled());
    EXPECT_TRUE(view->isVisible());
    Engine::stepViews();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(cScavenger::isDiscarded(view));
    EXPECT_EQ(g_deleted, 0);
    cScavenger::free();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ViewTest, ViewDiscardedDuringAFrameIsFreedAtItsEnd)
{
    Engine::cLogic logic;
    // The handlers capture nothing, so the view and the observed count go through statics.
    static cProbeView* s_view = nullptr;
    static int s_deletedWhileUpdating = -1;
    s_view = new cProbeView(nullptr);
    logic.setRenderHandler([] {});
    logic.setUpdateHandler([](float) {
        cScavenger::discard(s_view);
        // A second discard of the same view still leads to a single deletion.
        cScavenger::discard(s_view);
        s_deletedWhileUpdating = g_deleted;
    });
    logic.update();
    // Nothing is deleted while the update handler runs; the end of the frame frees the queue,
    // leaves it empty and clears the freeing flag.
    EXPECT_EQ(s_deletedWhileUpdating, 0);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(cScavenger::getDiscardedCount(), 0u);
    EXPECT_FALSE(cScavenger::isNowFreeing());
}

TEST_F(ViewTest, SuspendedFrameFreesDiscardedViews)
{
    Engine::cLogic logic;
    // Even a suspended frame frees the discard queue.
    logic.setSuspended(true);
    cScavenger::discard(new cProbeView(nullptr));
    logic.update();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ViewTest, DiscardedParentAndChildAreEachFreedOnce)
{
    auto* parent = new cProbeView(nullptr);
    auto* child = new cProbeView(parent);
    new cProbeView(parent);  // not discarded: goes with its parent
    auto* kept = new cProbeView(nullptr);
    auto* keptChild = new cProbeView(kept);
    // Four deletions follow: parent, both of its children and keptChild, each once, although child
    // is queued and also owned by parent.
    cScavenger::discard(child);
    cScavenger::discard(parent);
    cScavenger::discard(keptChild);
    cScavenger::free();
    EXPECT_EQ(g_deleted, 4);
    // Deleting keptChild detaches it from kept, which survives.
    EXPECT_TRUE(kept->getChildren().empty());
    uitest::freeAll({kept});
}

TEST_F(ViewTest, SetParentBringsInheritedStatesUpToDate)
{
    auto* shown = new cProbeView(nullptr);
    auto* hidden = new cProbeView(nullptr);
    shown->show();
    shown->enable();
    auto* child = new cProbeView(hidden);
    child->show();
    child->enable();
    EXPECT_FALSE(child->isVisible());
    // Under a shown, enabled parent the child's own flags take effect and it is subscribed; both
    // parents' child sets change with it.
    child->setParent(shown);
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(Engine::isViewSubscribed(child));
    EXPECT_EQ(shown->getChildren().count(child), 1u);
    EXPECT_TRUE(hidden->getChildren().empty());
    child->setParent(hidden);
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(Engine::isViewSubscribed(child));
    // Without a parent only the child's own flags count, so it is visible again.
    child->setParent(nullptr);
    EXPECT_TRUE(child->isVisible());
    uitest::freeAll({shown, hidden, child});
}

TEST_F(ViewTest, LoadAppliesTheAttributesAndAnEmptyNodeHidesAndDisables)
{
    auto* view = new cProbeView(nullptr);
    const char text[] = R"(<v Visible="1" Enable="1" TranparencySpeed="2.5" AbsoluteEnable="1"/>)";
    // sizeof counts the terminating zero, hence the minus one.
    Engine::cXML node(text, sizeof text - 1);
    view->load(&node);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->isAbsoluteEnabled());
    EXPECT_FLOAT_EQ(view->getTransparencySpeed(), 2.5f);

    // An empty node turns Visible and Enable off; absolute enabling and transparency speed keep
    // their values.
    Engine::cXML empty("<v/>", 4);
    view->load(&empty);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_TRUE(view->isAbsoluteEnabled());  // an absent flag never disables
    EXPECT_FLOAT_EQ(view->getTransparencySpeed(), 2.5f);
    uitest::freeAll({view});
}

TEST_F(ViewTest, CopyTakesParentAndFlagsAndSubscribes)
{
    auto* parent = new cProbeView(nullptr);
    parent->show();
    parent->enable();
    auto* original = new cProbeView(parent);
    original->show();
    original->enable();
    original->flagSubtree();
    // The copy joins the original's parent and takes its flag, but has no children, starts at
    // transparency 0 and is subscribed at once.
    auto* copy = new cProbeView(*original);
    EXPECT_EQ(copy->getParent(), parent);
    EXPECT_EQ(parent->getChildren().size(), 2u);
    EXPECT_TRUE(copy->isFlagged());
    EXPECT_TRUE(copy->getChildren().empty());
    EXPECT_EQ(copy->getTransparency(), 0.0f);
    EXPECT_TRUE(Engine::isViewSubscribed(copy));
    // The copy is a child of parent, so freeing parent deletes it and takes it out of the set.
    uitest::freeAll({parent});
    EXPECT_FALSE(Engine::isViewSubscribed(copy));
}

TEST(ScavengerTest, EmptyFreeLeavesTheFlagAndValidityHoldsForAll)
{
    // Freeing an empty queue leaves isNowFreeing false, and isValid accepts null.
    cScavenger::free();
    EXPECT_FALSE(cScavenger::isNowFreeing());
    EXPECT_TRUE(cView::isValid(nullptr));
}

#ifndef NDEBUG
TEST(ScavengerDeathTest, DirectDestructionAndNullDiscardAreRefused)
{
    // In debug builds, deleting a view outside a free aborts with a message naming isNowFreeing,
    // and discarding null aborts with Discard error.
    EXPECT_DEATH(delete new cView(nullptr), "isNowFreeing");
    EXPECT_DEATH(cScavenger::discard(nullptr), "Discard error");
}
#endif

// Once setNowFreeing is called, direct deletion passes, and a later free empties the queue without
// clearing the switch; the child process exits with 0 only if both hold.
TEST(ScavengerDeathTest, TheExitSwitchLetsDestructionPassForGood)
{
    // The switch cannot be turned off again, so it is tried in a child process.
    EXPECT_EXIT(
        {
            cScavenger::setNowFreeing();
            delete new cView(nullptr);
            cScavenger::discard(new cView(nullptr));
            cScavenger::free();
            std::exit(cScavenger::isNowFreeing() && cScavenger::getDiscardedCount() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
