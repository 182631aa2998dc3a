// The mission start view on an arbitrary document: the same text stands for
// the view's layout and for the level file of world 0 (a per-user file may
// shadow either). The view is opened for three missions, one of them past
// any level, with a deck hero of a world without an entry; it takes clicks,
// is updated and drawn; nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/gamestate.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "menus/missiongoals.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcemanager.h"

namespace {

constexpr int kFrames = 6;
const Engine::cVector2 kPoints[] = {{0, 0}, {400, 300}, {656, 536}, {104, 536}, {100, 400}};

void run(cFakeInput& input, int world, int mission)
{
    cMissionGoalsView view;
    view.setMission(world, mission);
    view.show();
    for (int i = 0; i < kFrames && view.getResult() == 0; ++i) {
        input.position = kPoints[(i / 2) % 5];
        input.down = i % 2 == 0;
        updatePointerSnapshot();
        view.update(0.1f);
        view.render();
    }
    view.onAccept();
    view.onAccept();
    view.onClose();
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string&) {
        g_screenWidth = 800;
        g_screenHeight = 600;
        Engine::cProfile::clearValues();
        {
            cGameState state;
            cHeroTowerProperties stray(2);
            stray.m_world = 9;
            state.replaceHeroTower(2, stray);
            Engine::cProfile::setInt("hero_towers_in_collection_additional", 1);
            run(input, 0, 0);
            run(input, 0, 1);
            run(input, 0, 1000);
            delete g_gameConfig;
        }
        g_worldCount = 0;
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
    };
    return fuzz::fuzzLayouts(
        data, size, {cMissionGoalsView::kFileName, "game/levels/fuzz.xml"},
        {{cWorld::kWorldsFile, R"(<w><worlds><world world_number="0" path="game/levels/fuzz.xml"><title string="t %s %d"/></world></worlds></w>)"},
         {"game/game_configs.xml", R"(<c><worlds><world world_number="0" mission_count="3"/></worlds></c>)"}},
        exercise);
}
