// The selection screen's world row and mission grid on an arbitrary document:
// the same text stands for the screen's layout, the worlds file and a world's
// level file (a per-user file may shadow any of them). Both selectors load,
// take taps, clicks and a resize, and draw; world unlocking and counting run
// over it; nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/gamestate.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "menus/missionselector.h"
#include "menus/selectionmanager.h"
#include "menus/worldselector.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace {

constexpr int kFrames = 8;
const Engine::cVector2 kPoints[] = {{400, 300}, {240, 300}, {220, 240}, {100, 100}, {560, 300}, {0, 0}};

void pointerFrame(cFakeInput& input, int i)
{
    input.position = kPoints[(i / 2) % 6];
    input.down = i % 2 == 0;
    updatePointerSnapshot();
}

// As a frame's end does: the queued quads are drawn before anything that owns their textures can go.
void endFrame() { gfxRenderer::getInstance()->flush(); }

void runWorlds(const Engine::iXML& layout, cFakeInput& input)
{
    cWorldSelector worlds(&layout);
    worlds.load();
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        worlds.update(0.1f);
        worlds.draw();
        endFrame();
    }
    worlds.unload();
    worlds.load();
    worlds.draw();
    endFrame();
}

void runMissions(const Engine::iXML& layout, cFakeInput& input)
{
    cMissionSelector missions(&layout);
    for (const int world : {0, 1, -1, 7}) {
        missions.load(world);
        for (int i = 0; i < kFrames; ++i) {
            pointerFrame(input, i);
            missions.update(0.1f);
            g_screenSizeChanged = i == 3 ? 1 : 0;
            missions.draw();
            endFrame();
        }
        g_screenSizeChanged = 0;
        missions.unload();
    }
    missions.load(0);
    unlockWorld(0);
    unlockWorld(5);
    getWorldMissionCount(0);
    getWorldMissionCount(3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string& text) {
        {
            cGameState state;
            Engine::cProfile::setInt("world_0_mission_0_state", 9);
            Engine::cProfile::setInt("world_0_mission_1_state", 1);
            Engine::cProfile::setInt("world_0_missions_count", 1);
            Engine::cProfile::setInt(cWorldSelector::kPageKey, 3);
            const Engine::cXML layout(text.data(), text.size());
            runWorlds(layout, input);
            runMissions(layout, input);
            gfxRenderer::getInstance()->flush();
            cWorld::clearMissionIcons();
        }
        Engine::cProfile::clearValues();
        delete Engine::cProfile::s_instance;
    };
    return fuzz::fuzzLayouts(data, size, {cSelectionManager::kFileName, cWorld::kWorldsFile, "game/levels/world_0.xml", "game/levels/world_1.xml"},
                             {{"game/game_configs.xml", R"(<c><worlds><world world_number="0"/><world world_number="1" mission_count="1"/>)"
                                                       R"(<world world_number="2" is_coming_soon="1"/></worlds></c>)"}}, exercise);
}
