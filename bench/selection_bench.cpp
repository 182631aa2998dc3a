// One frame of the mission grid of a 30-mission world: the selector's update
// (slider, texts, buttons) and its drawing (tiles, numbers, page dots and the
// next mission's marker effects) through the renderer to the recording
// device. Reports buttons per second.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/gamestate.h"
#include "common/source_dir.h"
#include "gfx/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gui/manager.h"
#include "menus/missionselector.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "ui/effects_fixture.h"

namespace {

// This is the number of missions written into the generated level. It is also the per-frame
// multiplier of the buttons counter.
constexpr int kMissions = 30;

// Reads a file from the source tree. A file that cannot be opened gives an empty string.
std::string sourceFile(const std::string& relative)
{
    std::ifstream in(testpaths::sourceDir() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_MissionGridFrame(benchmark::State& state)
{
    const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    {
        effects_test::cEffectsWorld world(device.get());
        // The real fonts, selector layout, sheet and marker effects are copied into the in-memory
        // files under the same relative names.
        for (const char* file : {"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                 "missionselector/selectionmanager.xml", "missionselector/selection.png", "particles/next_mission_marker.pfx",
                                 "particles/next_mission_marker_sparcles.pfx"})
            world.files.add(file, sourceFile(std::string("data/") + file));
        // Registers both marker effects by name, each pointing at the effect file added above.
        world.addList(R"(<effect name="next_mission_marker" filename="particles/next_mission_marker.pfx" loop="-1"/>)"
                      R"(<effect name="next_mission_marker_sparcles" filename="particles/next_mission_marker_sparcles.pfx" loop="-1"/>)");
        // The configuration names a single world, number 0. Its level path points at the generated
        // file below.
        world.files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        world.files.add("game/worlds.xml", R"(<w><worlds><world world_number="0" path="game/levels/w.xml"><title string="W"/></world></worlds></w>)");
        std::string level = "<level>";
        // All 30 missions are identical, so every button differs only by its index and saved
        // state.
        for (int i = 0; i < kMissions; ++i)
            level += R"(<mission money_finish="3,2,1,1,0"/>)";
        world.files.add("game/levels/w.xml", level + "</level>");
        // start returns the effects manager, which is updated and flushed every frame.
        cExplodingManager& effects = world.start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        cTestTextureCreator creator(*device);
        cTestStrings strings;
        world.useGameState();
        // Ten missions won, the eleventh the next to play.
        for (int i = 0; i < 10; ++i)
            Engine::cProfile::setInt("world_0_mission_" + std::to_string(i) + "_state", 2 + i % 4);
        // Mission 10 gets state 1. The loop above gave the first ten missions states 2 to 5 in
        // turn: mission 0 gets 2, 3 gets 5, and 4 wraps back to 2.
        Engine::cProfile::setInt("world_0_mission_10_state", 1);
        // The layout is parsed from the file's text and its length, both read from the same file.
        const Engine::cXML layout(Engine::cXML(sourceFile("data/missionselector/selectionmanager.xml").c_str(),
                                               sourceFile("data/missionselector/selectionmanager.xml").size()));
        cMissionSelector selector(&layout);
        // Loads world 0, the only world the configuration names.
        selector.load(0);
        gfxRenderer& renderer = world.renderer();
        for (auto _ : state) {
            renderer.beginFrame();
            effects.update(1.0f / 60.0f);
            // The update's result is kept observable so the call is not dropped.
            benchmark::DoNotOptimize(selector.update(1.0f / 60.0f));
            selector.draw();
            renderer.endFrame();
            effects.flushQuads();
            // Clearing the recorded calls each frame keeps the device's record from growing across
            // iterations.
            device->clearCalls();
        }
        // For example, 1,000 frames in one second report 30,000 buttons per second.
        state.counters["buttons"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMissions, benchmark::Counter::kIsRate);
        // The mission states set above are cleared while the world still exists.
        Engine::cProfile::clearValues();
    }
    // This runs after the block, once every object that used the textures is gone.
    TexturesRegistry::destroyInstance();
}

} // namespace

BENCHMARK(BM_MissionGridFrame)->Unit(benchmark::kMicrosecond);
