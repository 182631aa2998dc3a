// Bridges, crossroads, object places and tower cells over the host's level.
#include <filesystem>

#include "editor/bridgeseditormode.h"
#include "editor/crossroadseditormode.h"
#include "editor/editor_fixture.h"
#include "editor/objectseditormode.h"
#include "editor/towereditormode.h"
#include "gfx/animation2.h"
#include "xmldocument.h"

namespace {

using namespace editortest;

using Modes = EditorHost;

TEST_F(Modes, BridgeGetsDefaultPointsThatSaveWrites)
{
    open();
    // Before any edit the bridge already has enter x 480 and exit x 520, and saveAll must write
    // exactly these as "x y" pairs into the level's per-user copy, which readUser returns.
    auto& bridges = mode<cBridgesEditorMode>(4);
    ASSERT_EQ(bridges.getBridges().size(), 1u);
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].enter.x, 480.0f);
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].exit.x, 520.0f);
    saveAll();
    const std::string text = readUser("game/level.xml");
    EXPECT_NE(text.find("enter_pos=\"480 300\""), std::string::npos);
    EXPECT_NE(text.find("exit_pos=\"520 300\""), std::string::npos);
}

TEST_F(Modes, BridgeMovesAndPointModeSequence)
{
    open();
    // setMode(4) makes the bridges mode the active one, so the fixture's drags and clicks reach
    // it; the previous test only reads state and needs no switch.
    m_editor->setMode(4);
    auto& bridges = mode<cBridgesEditorMode>(4);
    // The press lands on the bridge and the release point becomes its position, so x goes to 600.
    drag({510.0f, 310.0f}, {600.0f, 400.0f});
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].position.x, 600.0f);
    // The toggle button sits at the screen's bottom right; its click moves nothing.
    click({1024.0f - 230.0f, 770.0f});
    // With move mode off, clicks select a bridge and then set its points: select, a repeated click
    // on the same bridge is ignored, the next click sets enter, and the one after sets exit and
    // clears the selection to -1.
    ASSERT_FALSE(bridges.isMoveMode());
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].position.x, 600.0f);
    click({610.0f, 410.0f}); // select
    EXPECT_EQ(bridges.getSelectedBridge(), 0);
    click({612.0f, 412.0f}); // the same bridge again: nothing
    EXPECT_FALSE(bridges.isSettingExit());
    click({100.0f, 700.0f}); // enter
    EXPECT_TRUE(bridges.isSettingExit());
    click({900.0f, 700.0f}); // exit, released
    EXPECT_EQ(bridges.getSelectedBridge(), -1);
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].enter.x, 100.0f);
    EXPECT_FLOAT_EQ(bridges.getBridges()[0].exit.x, 900.0f);
}

TEST_F(Modes, CrossroadPressRemovesTheFirstAndDragThresholdIsStrict)
{
    open();
    m_editor->setMode(3);
    auto& crossroads = mode<cCrossroadsEditorMode>(3);
    // The point 310,600 lies inside two crossroads, and only the first in the list is removed,
    // which leaves the one at x 320.
    click({310.0f, 600.0f}); // inside both: only the first goes
    ASSERT_EQ(crossroads.getCrossroads().size(), 1u);
    EXPECT_FLOAT_EQ(crossroads.getCrossroads()[0].x, 320.0f);
    // The drag distance must be strictly greater than 10 to create a crossroad: 600→610 is exactly
    // 10 and adds nothing, while 600→610.01 adds one.
    drag({600.0f, 300.0f}, {610.0f, 300.0f});
    EXPECT_EQ(crossroads.getCrossroads().size(), 1u) << "exactly 10 creates nothing";
    drag({600.0f, 300.0f}, {610.01f, 300.0f});
    EXPECT_EQ(crossroads.getCrossroads().size(), 2u);
}

TEST_F(Modes, CrossroadWithoutRadiusKeepsZero)
{
    std::string level = editorLevel();
    // The 12 characters are the attribute with its leading blank, so the first crossroad loads
    // with no radius at all.
    level.replace(level.find(" radius=\"50\""), 12, "");
    open(level);
    EXPECT_FLOAT_EQ(mode<cCrossroadsEditorMode>(3).getCrossroads()[0].radius, 0.0f);
}

TEST_F(Modes, ObjectPrototypeIsIdModuloCountAndDragSaves)
{
    open();
    m_editor->setMode(2);
    auto& objects = mode<cObjectsEditorMode>(2);
    // The fixture defines two prototypes, so place id 7 uses prototype 7 % 2 = 1, which is 20
    // wide.
    ASSERT_EQ(objects.getPrototypeCount(), 2u);
    EXPECT_EQ(objects.prototypeOf(objects.getPlaces()[0])->getWidth(), 20) << "id 7 shows prototype 1";
    // The drag moves the place under 705,655 to a fractional position; after saveAll the mode is
    // fetched again and must still show three places in the same order, with the moved id 0
    // second.
    drag({705.0f, 655.0f}, {720.5f, 640.0f});
    saveAll();
    const auto& places = mode<cObjectsEditorMode>(2).getPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].id, 7u);
    EXPECT_EQ(places[1].id, 0u);
    EXPECT_FLOAT_EQ(places[1].position.x, 720.5f);
    EXPECT_FLOAT_EQ(places[1].position.y, 640.0f);
}

TEST_F(Modes, ObjectsWithoutPrototypesAreNeverPicked)
{
    std::string level = editorLevel();
    const size_t from = level.find("<objectslist>");
    // The +14 covers the length of "</objectslist>", so the whole list is erased, closing tag
    // included.
    level.erase(from, level.find("</objectslist>") + 14 - from);
    open(level);
    auto& objects = mode<cObjectsEditorMode>(2);
    EXPECT_FALSE(objects.pickObject({150.0f, 650.0f}));
    // draw() must also run with an empty prototype list.
    objects.draw();
}

TEST_F(Modes, CellGridOriginAndPressCycle)
{
    // For this test the world is 1000×600 with 64-unit cells, and the cell texture rect is 66
    // wide.
    writeData("game/worlds.xml", R"(<r world_size="1000,600">
      <cell texture="game/cells.raw" rect="0,0,66,66" frames="5" cell_size="64"/>
      <worlds><world world_number="4" path="game/level.xml" units_path="game/units.xml"/></worlds></r>)");
    // 160 bytes match the grid: columns are 1000/64 = 15.6 rounded up to 16, and rows are 600/64 =
    // 9.4 rounded up to 10, so 16×10 = 160, and the mask is kept.
    writeData("game/level.mask", std::string(160, '\1'));
    open();
    auto& cells = mode<cTowerEditorMode>(0);
    ASSERT_EQ(cells.getColumns(), 16);
    ASSERT_EQ(cells.getRows(), 10);
    // The world is centred on the 1024×768 screen, giving offsets 12 and (768-600)/2 = 84; the
    // 16×64 = 1024 by 10×64 = 640 grid overhangs the world by 24 and 40, and half of each is
    // subtracted, which puts the origin at 0,64.
    const float offsetX = (1024 - 1000) / 2 * 1.0f; // background wider than the world
    EXPECT_FLOAT_EQ(cells.getGridOrigin().x, offsetX - 12.0f);
    EXPECT_FLOAT_EQ(cells.getGridOrigin().y, 84.0f - 20.0f);
    // The scale is cell_size over the rect width less 2, so 64/(66-2) = 1.
    EXPECT_FLOAT_EQ(cells.getCellScale(), 64.0f / 64.0f) << "66 - 2 pixels wide";
    // This point is 5 units inside the second cell of the first row, which is mask index 1.
    const cVector2 cell1 = cells.getGridOrigin() + cVector2(64.0f + 5.0f, 5.0f);
    // Starting from the file's 1, each press steps the cell 1→2→0→1.
    for (int expected : {2, 0, 1})
    {
        click(cell1);
        EXPECT_EQ(cells.getMask()[1], expected);
    }
    const std::vector<std::uint8_t> before = cells.getMask();
    // The offset (1,-5) puts the point one unit left of the grid and 5 down, so no cell changes.
    click(cells.getGridOrigin() - cVector2(1.0f, -5.0f));
    EXPECT_EQ(cells.getMask(), before) << "outside the grid";
}

TEST_F(Modes, WrongSizeMaskIsRewrittenAndSaveLoadKeepsBytes)
{
    // A 7-byte mask does not fit the fixture's grid, so it is replaced by 192 bytes of 1 under the
    // same name.
    writeData("game/level.mask", std::string(7, '\0'));
    open();
    auto& cells = mode<cTowerEditorMode>(0);
    EXPECT_EQ(cells.getMaskFileName(), "game/level.mask");
    EXPECT_EQ(cells.getMask(), std::vector<std::uint8_t>(192, 1));
    // A press in the first cell turns its 1 into 2; the save must write all 192 bytes and the mode
    // must still show the 2.
    click(cells.getGridOrigin() + cVector2(5.0f, 5.0f));
    saveAll();
    const std::string bytes = readUser("game/level.mask");
    ASSERT_EQ(bytes.size(), 192u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(mode<cTowerEditorMode>(0).getMask()[0], 2);
}

TEST_F(Modes, BadCellSizeMakesNoGrid)
{
    // A cell_size of 0 gives no grid, so the mask stays empty, and clicks, draw and save must run
    // without one.
    writeData("game/worlds.xml", R"(<r world_size="1024,768">
      <cell texture="game/cells.raw" rect="0,0,66,66" frames="5" cell_size="0"/>
      <worlds><world world_number="4" path="game/level.xml" units_path="game/units.xml"/></worlds></r>)");
    open();
    auto& cells = mode<cTowerEditorMode>(0);
    EXPECT_TRUE(cells.getMask().empty());
    click({100.0f, 100.0f});
    cells.draw();
    saveAll();
    // With no grid, saveAll writes no mask file to the per-user folder.
    EXPECT_FALSE(m_files->isUserFile("game/level.mask"));
}

} // namespace
