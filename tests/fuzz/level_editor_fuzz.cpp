// The level editor's files: the input holds the first world's level file,
// then after a line "#--" its build mask (the level and the mask a saved
// edit leaves in the player's folder, which the editor and the game read
// back). The data set's first mission loads from them and the editor opens
// over it; every mode takes taps and drags across the map, edits are undone,
// the zoom changes, and everything is saved and read back twice. Nothing may
// crash or hang, whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/editor.h"
#include "fuzz/dataset_harness.h"
#include "game/panzoom.h"

namespace {

constexpr int kFrames = 10;

void edit(fuzz::cDataSet& dataSet, cEditor& editor)
{
    for (std::int32_t mode = 0; mode < cEditor::kModeCount; ++mode) {
        editor.setMode(mode);
        for (int i = 0; i < kFrames; ++i) {
            dataSet.pointerFrame(i, {{300, 200}, {310, 210}, {520, 400}, {800, 600}, {5, 125}, {5, 55}, {100, 700}});
            editor.update(1.0f / 60.0f);
            editor.draw();
        }
        editor.undo();
    }
    editor.zoomBy(2);
    editor.draw();
    editor.resetZoom();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kLevelEditor, [](fuzz::cDataSet& dataSet) {
        savetest::sMission mission;
        if (!mission.load(0, 0))
            return;
        fuzz::show(mission);
        cPanZoom camera(&mission.world, 8.0f, 1.0f);
        mission.game.m_panZoom = &camera;
        {
            cEditor editor;
            editor.setActive(true);
            edit(dataSet, editor);
            for (int round = 0; round < 2; ++round) {
                editor.saveAll();
                editor.update(1.0f / 60.0f);
                editor.draw();
            }
            editor.setActive(false);
        }
        // The game reads the saved level and mask again.
        mission.world.loadLevel(0);
        mission.game.m_panZoom = nullptr;
    });
}
