// The editor over a loaded mission: its menu, modes, zoom steps, undo, and
// save all into the per-user folder with the reload that follows.
#include <cmath>
#include <locale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/kill_writer.h"
#include "editor/crossroadseditormode.h"
#include "gui/text.h"
#include "editor/editor_fixture.h"
#include "editor/objectseditormode.h"
#include "editor/patheditormode.h"
#include "editor/towereditormode.h"
#include "game/units/path.h"
#include "gui/manager.h"
#include "xmldocument.h"

namespace {

using namespace editortest;
namespace fs = std::filesystem;

// Reads the whole file as binary. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using Editor = EditorHost;

TEST_F(Editor, MenuNextModeWrapsAndStatusFollowsTheMode)
{
    cEditor& editor = open();
    ASSERT_NE(editor.getMenu(), nullptr);
    // Six menu objects are expected: the status text and five buttons.
    EXPECT_EQ(editor.getMenu()->getObjects().size(), 6u) << "status text and five buttons";
    EXPECT_EQ(editor.getModeIndex(), 0);
    // Five presses of the next-mode button at 5,125 visit 1, 2, 3 and 4, then wrap back to 0.
    for (int expected : {1, 2, 3, 4, 0}) {
        nextMode();
        EXPECT_EQ(editor.getModeIndex(), expected);
    }
    editor.setMode(3);
    // A frame runs after setMode, so that the update can refresh the status text before it is
    // read.
    frame(false);
    auto* status = dynamic_cast<guiText*>(editor.getMenu()->getObject(0));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getText(), L"crossroads editor mode");
}

TEST_F(Editor, ZoomStepsAreUndoneWhenSwitchedOff)
{
    cEditor& editor = open();
    const float before = m_camera->getZoom();
    editor.zoomBy(1);
    editor.zoomBy(1);
    // The net count is one step in. The expected zoom is before / 0.65, so from zoom 1 it is about
    // 1.538.
    editor.zoomBy(-1);
    EXPECT_EQ(editor.getZoomSteps(), 1);
    EXPECT_NEAR(m_camera->getZoom(), before / 0.65f, 1e-5f);
    // Switching off reverses the net steps, which gives back the starting zoom and resets the
    // count to 0.
    editor.setActive(false);
    EXPECT_NEAR(m_camera->getZoom(), before, 1e-5f);
    EXPECT_EQ(editor.getZoomSteps(), 0);
}

TEST_F(Editor, OutsideZoomChangeDropsTheSteps)
{
    cEditor& editor = open();
    editor.zoomBy(2);
    // When the zoom is changed from outside, the next frame drops the editor's steps, so switching
    // off leaves 3.0 in place.
    m_camera->setZoom(3.0f);
    frame(false);
    EXPECT_EQ(editor.getZoomSteps(), 0);
    editor.setActive(false);
    EXPECT_FLOAT_EQ(m_camera->getZoom(), 3.0f);
}

TEST_F(Editor, ZeroZoomTakesNoStepAndPicksNothing)
{
    cEditor& editor = open();
    // At zoom 0, zoomBy takes no step, and even the point at 200,100, which is on path 1, cannot
    // be picked.
    m_camera->setZoom(0.0f);
    frame(false);
    editor.zoomBy(1);
    EXPECT_EQ(editor.getZoomSteps(), 0);
    EXPECT_FALSE(mode<cPathEditorMode>(1).pickPoint({200.0f, 100.0f}));
}

TEST_F(Editor, UndoRestoresTheCurrentModeFromTheDocument)
{
    cEditor& editor = open();
    editor.setMode(3);
    auto& crossroads = mode<cCrossroadsEditorMode>(3);
    // Dragging from 600,400 to 600,450 in the crossroads mode adds a third crossroad to the
    // level's two. The undo button at 5,55 brings the count back to two.
    drag({600.0f, 400.0f}, {600.0f, 450.0f});
    ASSERT_EQ(crossroads.getCrossroads().size(), 3u);
    undoButton();
    EXPECT_EQ(crossroads.getCrossroads().size(), 2u);
}

TEST_F(Editor, OddSizeDifferenceGivesAHalfOffset)
{
    // Background width 1025 against 16 columns of 64 (1024) leaves a difference of 1, which gives
    // a grid origin x of 0.5 + 0 = 0.5.
    open(editorLevel(1025));
    auto& objects = mode<cObjectsEditorMode>(2);
    // The place at 150,650 is found with the pointer half a unit further right.
    EXPECT_TRUE(objects.pickObject({150.0f, 650.0f}));
    auto& cells = mode<cTowerEditorMode>(0);
    EXPECT_FLOAT_EQ(cells.getGridOrigin().x, 0.5f + (1024 - 16 * 64) / 2);
}

TEST_F(Editor, NoMenuDescriptionStillRunsTheMode)
{
    // The menu description is empty in the test data and gone from the base data. The menu then
    // has no objects, but setMode and the crossroads drag still work.
    writeData("game/in_game_menu.xml", "");
    std::filesystem::remove(m_root / "base/data/game/in_game_menu.xml");
    cEditor& editor = open();
    EXPECT_TRUE(editor.getMenu()->getObjects().empty());
    editor.setMode(3);
    drag({600.0f, 400.0f}, {600.0f, 450.0f});
    EXPECT_EQ(mode<cCrossroadsEditorMode>(3).getCrossroads().size(), 3u);
}

TEST_F(Editor, SaveAllWritesPerUserCopiesAndReloadsThem)
{
    const fs::path dataLevel = m_root / "base/data/game/level.xml";
    const fs::path dataMask = m_root / "base/data/game/level.mask";
    cEditor& editor = open();
    const std::string levelBefore = fileBytes(dataLevel);
    const std::string maskBefore = fileBytes(dataMask);
    editor.setMode(3);
    drag({600.0f, 400.0f}, {600.0f, 450.0f});
    editor.setMode(1);
    ASSERT_TRUE(mode<cPathEditorMode>(1).pickPoint({200.0f, 100.0f}));
    // Saving writes the per-user copies and reloads from them. The data files stay byte for byte
    // the same, and the picked path point is no longer selected.
    saveAll();
    EXPECT_EQ(mode<cPathEditorMode>(1).getSelectedPath(), nullptr) << "selections are dropped by the reload";
    EXPECT_EQ(fileBytes(dataLevel), levelBefore);
    EXPECT_EQ(fileBytes(dataMask), maskBefore);
    EXPECT_TRUE(m_files->isUserFile("game/level.xml"));
    EXPECT_TRUE(m_files->isUserFile("game/level.mask"));
    EXPECT_EQ(mode<cCrossroadsEditorMode>(3).getCrossroads().size(), 3u) << "read back from the per-user copy";
    EXPECT_NE(readUser("game/level.xml").find("crossroad"), std::string::npos);
}

TEST_F(Editor, UnwritableUserFolderWritesNothing)
{
    cEditor& editor = open();
    // A file where the per-user "game" folder would be: nothing can be created under it.
    writeBytes(m_root / "xdg/BraxProfiles/game", "in the way");
    const std::string dataLevel = fileBytes(m_root / "base/data/game/level.xml");
    editor.setMode(3);
    drag({600.0f, 400.0f}, {600.0f, 450.0f});
    m_input.position = {2000.0f, 2000.0f};
    saveAll();
    EXPECT_FALSE(m_files->isUserFile("game/level.xml"));
    EXPECT_FALSE(m_files->isUserFile("game/level.mask"));
    EXPECT_EQ(fileBytes(m_root / "base/data/game/level.xml"), dataLevel);
    EXPECT_EQ(mode<cCrossroadsEditorMode>(3).getCrossroads().size(), 2u) << "reloaded from the unchanged file";
}

// A program killed while the editor saves all: the mask and the level are
// each whole, read by the game's own loading, and the level is never newer
// than the mask written before it. Every save is one step on from the level
// on disk: a crossroad's radius counts the steps, a mask cell repeats them
// modulo 3.
TEST_F(Editor, AKillWhileTheEditorSavesLeavesTheLevelAndItsMaskWhole)
{
    open();
    // The mask is copied before the click. after is a reference to the live mask, so it follows
    // every later click.
    const std::vector<std::uint8_t> before = mode<cTowerEditorMode>(0).getMask();
    click({500.0f, 500.0f});
    const std::vector<std::uint8_t>& after = mode<cTowerEditorMode>(0).getMask();
    size_t cell = 0;
    // cell is the first mask cell changed by the click at 500,500.
    while (cell < after.size() && after[cell] == before[cell])
        ++cell;
    ASSERT_LT(cell, after.size());
    const auto savedStep = [this] {
        const auto& crossroads = mode<cCrossroadsEditorMode>(3).getCrossroads();
        // The third crossroad's radius minus 20 is the saved step, and -1 means there is no third
        // crossroad.
        return crossroads.size() == 3 ? static_cast<int>(std::lround(crossroads.back().radius)) - 20 : -1;
    };
    // The next step is one past the saved one. Up to three clicks bring the cell to step % 3, the
    // drag to 420 + step sets the radius for that step, and then everything is saved.
    const auto saveNextStep = [this, cell, &savedStep](std::uint32_t) {
        const int step = savedStep() + 1;
        m_editor->setMode(0);
        for (int i = 0; i < 3 && mode<cTowerEditorMode>(0).getMask()[cell] != step % 3; ++i)
            click({500.0f, 500.0f});
        // A press inside the crossroad replaces it by the one dragged out.
        m_editor->setMode(3);
        drag({600.0f, 400.0f}, {600.0f, 420.0f + static_cast<float>(step)});
        saveAll();
    };
    saveNextStep(0);
    ASSERT_EQ(savedStep(), 0);
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(100), m_root / "xdg/BraxProfiles/game", saveNextStep, [&] {
            open();
            // The mask is written before the level, so it may be one step ahead: at level step 4
            // the cell holds 1 or 2.
            const int step = savedStep();
            ASSERT_GE(step, 0);
            const std::vector<std::uint8_t>& mask = mode<cTowerEditorMode>(0).getMask();
            ASSERT_GT(mask.size(), cell);
            const std::string file = readUser("game/level.mask");
            // The file's bytes must match the mask as the game loaded it, so a partly written mask
            // file fails here.
            EXPECT_EQ(file, std::string(mask.begin(), mask.end())) << "the mask file is whole";
            EXPECT_TRUE(mask[cell] == step % 3 || mask[cell] == (step + 1) % 3)
                << "mask step " << int{mask[cell]} << ", level step " << step;
            const std::string level = readUser("game/level.xml");
            EXPECT_TRUE(Engine::cXML(level.data(), level.size()).lastError().empty());
        });
}

/** A decimal comma, as a German numeric locale would give. */
struct CommaPunct : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
};
struct CommaPunctNarrow : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(Editor, PointsAreWrittenInTheClassicLocaleWhateverTheGlobalOne)
{
    // The classic locale with both the wide and the narrow punctuation set to a decimal comma,
    // made global for the editor's open and save.
    std::locale comma(std::locale(std::locale::classic(), new CommaPunct), new CommaPunctNarrow);
    const std::locale old = std::locale::global(comma);
    cEditor& editor = open();
    editor.setMode(3);
    drag({600.5f, 400.25f}, {600.5f, 450.0f});
    saveAll();
    // The old locale comes back before any assertion can end the test early.
    std::locale::global(old);
    // The saved level must hold the press point with decimal points. Reading it back gives y
    // 400.25 for the third crossroad.
    EXPECT_NE(readUser("game/level.xml").find("600.5 400.25"), std::string::npos);
    const auto& crossroads = mode<cCrossroadsEditorMode>(3).getCrossroads();
    ASSERT_EQ(crossroads.size(), 3u);
    EXPECT_FLOAT_EQ(crossroads[2].y, 400.25f);
}

} // namespace
