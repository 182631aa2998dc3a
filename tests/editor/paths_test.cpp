// The path mode: ids, picking by pointing, point and path deletion with the
// satellites left behind, the refused commands, and save then load.
#include "editor/editor_fixture.h"
#include "editor/patheditormode.h"
#include "game/units/path.h"

namespace {

using namespace editortest;

// paths() activates mode 1 before returning it, so the fixture's frames and clicks go to the path
// editor; byId searches the current list in order and returns nullptr when no path has that id.
class Paths : public EditorHost {
protected:
    cPathEditorMode& paths()
    {
        m_editor->setMode(1);
        return mode<cPathEditorMode>(1);
    }
    cPath* byId(int id)
    {
        for (cPath* path : mode<cPathEditorMode>(1).getPaths())
            if (path->getId() == id)
                return path;
        return nullptr;
    }
};

TEST_F(Paths, LoadDropsTheOrphanAndLinksTheSatellite)
{
    open();
    auto& pm = paths();
    ASSERT_EQ(pm.getPaths().size(), 3u) << "mains 1 and 0, satellite 4; the orphan is dropped";
    ASSERT_NE(byId(4), nullptr);
    // The satellite with id 4 is linked to main path 1 at load time.
    EXPECT_TRUE(byId(1)->hasSatellite(byId(4)));
    EXPECT_EQ(byId(6), nullptr);
    EXPECT_EQ(pm.getSelectedPath(), nullptr);
}

TEST_F(Paths, NextFreeIdFillsTheFirstGap)
{
    open();
    auto& pm = paths();
    // The ids in use are 1, 0 and 4, so the lowest unused one is 2; command 1 with a press creates
    // a path that takes 2 and selects it, which makes 3 the next free id.
    EXPECT_EQ(pm.nextFreePathId(), 2) << "ids 1, 0, 4";
    pm.setPendingCommand(1);
    frame(true, {300.0f, 700.0f});
    EXPECT_EQ(pm.getSelectedPath()->getId(), 2);
    EXPECT_EQ(pm.nextFreePathId(), 3);
}

TEST_F(Paths, PointingSelectsAPathAndHoldingDragsItsPoint)
{
    open();
    auto& pm = paths();
    // The point lies within the pick radius of a point on path 0, so path 0 becomes selected and
    // the status text names its id.
    ASSERT_TRUE(pm.pickPoint({402.0f, 503.0f}));
    ASSERT_EQ(pm.getSelectedPath(), byId(0));
    EXPECT_EQ(pm.getStatusText(), L"Path editor. 0 is selected");
    // The first pressed frame grabs the point and the second moves it, so base point 1 follows the
    // pointer to y 530.
    frame(true, {402.0f, 503.0f});
    frame(true, {420.0f, 530.0f});
    EXPECT_FLOAT_EQ(byId(0)->getBasePoints()[1].y, 530.0f);
    // 10 units away is outside the strict radius.
    EXPECT_FALSE(pm.pickPoint({210.0f, 500.0f}));
    // 9.9 units away is inside the radius, so picking uses strictly less than 10.
    EXPECT_TRUE(pm.pickPoint({209.9f, 500.0f}));
}

TEST_F(Paths, DeletingPointsAcrossTheSampleThreshold)
{
    open();
    auto& pm = paths();
    cPath* five = byId(1);
    // Each call arms command 5, presses on the point so it is deleted, and releases so the next
    // call starts with a fresh press.
    const auto deleteAt = [&](cVector2 at) {
        pm.setPendingCommand(5);
        frame(true, at);
        frame(false);
    };
    deleteAt({900.0f, 150.0f});
    // Going from five base points to four still leaves samples, which are rebuilt at once.
    ASSERT_EQ(five->getBasePointCount(), 4u);
    EXPECT_GT(five->getPointCount(), 0u) << "rebuilt";
    deleteAt({800.0f, 100.0f});
    deleteAt({600.0f, 100.0f});
    ASSERT_EQ(five->getBasePointCount(), 2u);
    EXPECT_EQ(five->getPointCount(), 0u) << "two points have no curve";
    // A path without samples goes as a whole.
    deleteAt({400.0f, 100.0f});
    EXPECT_EQ(byId(1), nullptr);
    EXPECT_EQ(pm.getSelectedPath(), nullptr);
    EXPECT_EQ(pm.getPendingCommand(), 0);
}

TEST_F(Paths, RefusedCommandsCreateNothingAndClear)
{
    open();
    auto& pm = paths();
    // Command 2 with nothing selected creates no path and clears the pending command to 0.
    pm.setPendingCommand(2);
    frame(true, {300.0f, 700.0f});
    EXPECT_EQ(pm.getPaths().size(), 3u) << "no path selected";
    EXPECT_EQ(pm.getPendingCommand(), 0);
    frame(false);
    frame(true, {200.0f, 120.0f}); // selects satellite 4
    ASSERT_EQ(pm.getSelectedPath(), byId(4));
    frame(false);
    // Command 2 again, this time with satellite 4 selected, is refused the same way.
    pm.setPendingCommand(2);
    frame(true, {300.0f, 700.0f});
    EXPECT_EQ(pm.getPaths().size(), 3u) << "a satellite gets no satellite";
    frame(false);
    // Command 4 with a press adds a base point to the selected satellite, taking it from 4 to 5.
    pm.setPendingCommand(4);
    frame(true, {500.0f, 200.0f});
    EXPECT_EQ(byId(4)->getBasePointCount(), 5u);
}

TEST_F(Paths, DeletedMainPathLeavesItsSatelliteMainAndSaveLoadKeepsAll)
{
    open();
    auto& pm = paths();
    // The press selects path 1; after the release, command 3 acts on the next frame with no press
    // and deletes the selected path.
    frame(true, {200.0f, 100.0f});
    ASSERT_EQ(pm.getSelectedPath(), byId(1));
    frame(false);
    pm.setPendingCommand(3);
    frame(false);
    ASSERT_EQ(byId(1), nullptr);
    // With its main gone, satellite 4 has no links and stands as a main path.
    EXPECT_EQ(byId(4)->getLinkCount(), 0);
    // A new satellite of path 0, then save all and read back.
    frame(true, {200.0f, 500.0f});
    frame(false);
    pm.setPendingCommand(2);
    frame(true, {250.5f, 612.25f});
    saveAll();
    // The mode is fetched again after saveAll, and all three paths, their ids, the link and the
    // fractional point must come back unchanged.
    auto& loaded = mode<cPathEditorMode>(1);
    ASSERT_EQ(loaded.getPaths().size(), 3u);
    ASSERT_NE(byId(4), nullptr);
    EXPECT_EQ(byId(4)->getLinkCount(), 0) << "written under pathes";
    cPath* added = byId(1);
    ASSERT_NE(added, nullptr) << "the freed id 1 was reused";
    EXPECT_TRUE(byId(0)->hasSatellite(added));
    EXPECT_FLOAT_EQ(added->getBasePoints()[0].x, 250.5f);
    EXPECT_FLOAT_EQ(added->getBasePoints()[0].y, 612.25f);
    EXPECT_EQ(byId(4)->getBasePointCount(), 4u);
}

TEST_F(Paths, PathWithoutIdGetsAFreeOne)
{
    std::string level = editorLevel();
    // Erasing the first id="0" (6 characters) leaves that path without an id, so it must be given
    // a free one when it loads.
    level.replace(level.find("id=\"0\""), 6, "");
    open(level);
    EXPECT_NE(byId(0), nullptr) << "ids 1 and 4 taken at its load, 0 free";
}

} // namespace
