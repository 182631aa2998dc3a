// The stack of open dialogs: only the topmost is updated, all are drawn bottom
// up except below the topmost full-screen one, and a stack emptied by the
// grouping operations or a dialog deleted while open never leaves a dangling entry.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/dialogsmanager.h"
#include "gui/templatedialog.h"

namespace {

std::vector<std::string> g_log;

class cTestDialog final : public cTemplateDialog {
public:
    explicit cTestDialog(std::string name, bool fullscreen = false) : m_name(std::move(name)) { setFullscreen(fullscreen); }
    void render() override { g_log.push_back("draw " + m_name); }
    std::int32_t update(float) override
    {
        g_log.push_back("update " + m_name);
        return 0;
    }

private:
    std::string m_name;
};

class DialogsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_dialogsManager = &manager;
    }
    void TearDown() override { g_dialogsManager = nullptr; }

    std::vector<std::string> frame()
    {
        g_log.clear();
        manager.update(0.1f);
        manager.draw();
        return g_log;
    }

    cDialogsManager manager;
};

using Log = std::vector<std::string>;

TEST_F(DialogsManagerTest, NothingOpenUpdatesAndDrawsNothing)
{
    EXPECT_FALSE(manager.update(0.1f));
    EXPECT_EQ(frame(), Log{});
    EXPECT_EQ(manager.getGroupCount(), 1u);
}

TEST_F(DialogsManagerTest, OnlyTheTopmostIsUpdatedAndClosingItHandsBackTheInput)
{
    cTestDialog a("A"), b("B");
    EXPECT_FALSE(a.isVisible());
    a.open();
    b.open();
    EXPECT_TRUE(a.isVisible() && a.isEnabled());
    EXPECT_TRUE(manager.update(0.1f));
    EXPECT_EQ(frame(), (Log{"update B", "draw A", "draw B"}));

    b.close();
    EXPECT_FALSE(b.isVisible() || b.isEnabled());
    EXPECT_EQ(frame(), (Log{"update A", "draw A"}));

    a.open(); // already open: no new group, no new order
    EXPECT_EQ(manager.getGroupCount(), 2u);
    a.close();
    EXPECT_FALSE(manager.update(0.1f));
}

TEST_F(DialogsManagerTest, FullScreenDialogsHideWhatIsBelowThemUntilTheyClose)
{
    const struct {
        bool lowerFullscreen, upperFullscreen;
        Log drawn;
    } cases[] = {
        {true, false, {"draw lower", "draw upper"}},
        {false, true, {"draw upper"}},
        {false, false, {"draw lower", "draw upper"}},
    };
    for (const auto& c : cases) {
        cTestDialog lower("lower", c.lowerFullscreen), upper("upper", c.upperFullscreen);
        lower.open();
        upper.open();
        EXPECT_EQ(manager.isFullscreen(), c.lowerFullscreen || c.upperFullscreen);
        g_log.clear();
        manager.draw();
        EXPECT_EQ(g_log, c.drawn) << c.lowerFullscreen << c.upperFullscreen;

        upper.close();
        EXPECT_EQ(manager.isFullscreen(), c.lowerFullscreen) << "recomputed from what is still open";
        lower.close();
        EXPECT_FALSE(manager.isFullscreen());
    }
}

TEST_F(DialogsManagerTest, ClosingADialogBelowTheTopLeavesTheStackAsItIs)
{
    cTestDialog a("A"), b("B");
    a.open();
    b.open();
    a.close(); // not in the top group: it stays, only deactivated
    EXPECT_TRUE(manager.isOpen(&a));
    EXPECT_FALSE(a.isVisible());
    b.close();
    EXPECT_EQ(frame(), (Log{"update A", "draw A"})) << "once alone again, A is the topmost entry";
}

TEST_F(DialogsManagerTest, GroupsRaiseTheirDialogsAndCloseThemOneByOne)
{
    cTestDialog a("A"), b("B"), c("C");
    a.open();
    manager.addDialog(&b);
    manager.addDialog(&c);
    EXPECT_EQ(frame(), (Log{"update C", "draw A", "draw B", "draw C"}));
    EXPECT_TRUE(manager.raiseDialog(&b));
    EXPECT_EQ(frame(), (Log{"update B", "draw A", "draw C", "draw B"}));
    EXPECT_TRUE(manager.raiseDialog(&a)) << "the first of a group stays where it is";
    EXPECT_EQ(frame(), (Log{"update B", "draw A", "draw C", "draw B"}));

    manager.closeDialog(&b);
    manager.closeDialog(&c);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(frame(), (Log{"update A", "draw A"}));
}

// Left open: closing every dialog of the top group leaves it empty, and a
// dialog added to the bottom group then removed takes the bottom group with it.
TEST_F(DialogsManagerTest, AnEmptiedOrMissingTopGroupMeansNoOpenDialog)
{
    cTestDialog a("A"), b("B");
    a.open();
    manager.closeDialog(&a);
    EXPECT_EQ(manager.getGroupCount(), 2u);
    EXPECT_FALSE(manager.update(0.1f)) << "an empty top group";
    manager.popGroup();

    manager.addDialog(&b); // joins the bottom group behind its null entry
    b.close();             // the bottom group goes with it
    EXPECT_EQ(manager.getGroupCount(), 0u);
    EXPECT_FALSE(manager.update(0.1f));
    EXPECT_EQ(frame(), Log{});
    manager.removeDialog(&a);
    manager.closeDialog(&a);
    EXPECT_FALSE(manager.raiseDialog(&a));
    EXPECT_FALSE(manager.isInTopGroup(&a));

    a.open(); // the stack works again from nothing
    EXPECT_EQ(frame(), (Log{"update A", "draw A"}));
    a.close();
}

TEST_F(DialogsManagerTest, ADialogDeletedWhileOpenLeavesTheStack)
{
    cTestDialog a("A");
    auto b = std::make_unique<cTestDialog>("B", true);
    a.open();
    b->open();
    b.reset();
    EXPECT_FALSE(manager.isFullscreen());
    EXPECT_EQ(frame(), (Log{"update A", "draw A"}));

    auto c = std::make_unique<cTestDialog>("C");
    manager.addDialog(c.get()); // shares A's group
    c.reset();
    EXPECT_EQ(manager.getGroupCount(), 2u) << "A's group keeps A";
    EXPECT_EQ(frame(), (Log{"update A", "draw A"}));
    a.close();
}

} // namespace
