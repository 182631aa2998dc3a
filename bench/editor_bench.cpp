// The level editor's per-frame costs: a held base point of a long path
// follows the pointer (the path is re-sampled every frame), and the tower
// cells grid of the data set's world is drawn to the recording device.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "common/source_dir.h"
#include "editor/patheditormode.h"
#include "editor/towereditormode.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/units/path.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "xmldocument.h"

namespace {

// Reads the whole file in binary mode, resolved against the source directory; if it cannot be
// opened, the stream yields nothing and the result is an empty string.
std::string readSourceFile(const std::string& relative)
{
    std::ifstream in(testpaths::sourceDir() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** One mission whose single path has count base points along a wave. */
std::string longPathLevel(int count)
{
    // Base point i sits at x = i * 40, and its y alternates between 300 and 380. For example, i =
    // 0 gives "0 300", i = 1 gives "40 380" and i = 2 gives "80 300".
    std::string text = "<level><mission><background><pathes><path id=\"0\">";
    for (int i = 0; i < count; ++i)
        text += "<point point=\"" + std::to_string(i * 40) + " " + std::to_string(300 + (i % 2) * 80) + "\"/>";
    return text + "</path></pathes></background></mission></level>";
}

void BM_DragBasePointOfLongPath(benchmark::State& state)
{
    // The device and renderer scope live for the whole benchmark, so every frame records into the
    // same 1024x768 target.
    const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(1024, 768);
    cRendererScope scope(device.get(), 1024, 768);
    cFakeInput input;
    cGame game;
    cPanZoom camera(nullptr, 8.0f, 1.0f);
    game.m_panZoom = &camera;
    // g_game points at a stack object, so it is reset to nullptr before the function returns.
    g_game = &game;
    const std::string text = longPathLevel(static_cast<int>(state.range(0)));
    Engine::cXML level(text.data(), text.size());
    Engine::iXML* mission = nullptr;
    // The first child of the level element is the mission that the mode loads.
    level.getChildAt(0, mission);
    cPathEditorMode mode;
    mode.load(mission);
    // The pointer is pressed at (400, 300) before the loop, so every iteration continues one held
    // drag.
    clearPointerCache();
    setPointerInputEnabled(true);
    input.down = true;
    input.position = {400.0f, 300.0f};
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        // x cycles from 400 to 406. For example, t = 1 gives 401, t = 6 gives 406 and t = 7 gives
        // 400, so the pointer moves on every frame.
        input.position = {400.0f + static_cast<float>(static_cast<int>(t) % 7), 300.0f};
        // The snapshot is taken before mode.update, so the update sees this frame's position.
        updatePointerSnapshot();
        mode.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(mode.getPaths().front()->getPointCount());
    }
    game.m_panZoom = nullptr;
    g_game = nullptr;
    clearPointerCache();
}
// Runs once with 50 base points and once with 200.
BENCHMARK(BM_DragBasePointOfLongPath)->Arg(50)->Arg(200);

void BM_DrawCellGrid(benchmark::State& state)
{
    const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(1024, 768);
    cRendererScope scope(device.get(), 1024, 768, 4096);
    cDrawableResources resources(*device);
    for (const char* file : {"game/worlds.xml", "game/textures/grid.png"})
        resources.addFile(file, readSourceFile(std::string("data/") + file));
    cGame game;
    cPanZoom camera(nullptr, 8.0f, 1.0f);
    game.m_panZoom = &camera;
    g_game = &game;
    const std::string text = "<level><mission><background/></mission></level>";
    Engine::cXML level(text.data(), text.size());
    Engine::iXML* mission = nullptr;
    level.getChildAt(0, mission);
    cTowerEditorMode cells;
    cells.load(mission);
    for (auto _ : state) {
        // Each iteration begins, draws, flushes and ends one full frame.
        scope.renderer->beginFrame();
        cells.draw();
        scope.renderer->flush();
        scope.renderer->endFrame();
    }
    // Reports the mask size after the timed loop.
    state.counters["cells"] = static_cast<double>(cells.getMask().size());
    game.m_panZoom = nullptr;
    g_game = nullptr;
}
BENCHMARK(BM_DrawCellGrid);

} // namespace
