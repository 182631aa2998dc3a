// The selection screen over the data set from a player's own files: the
// input holds "missionselector/selectionmanager.xml", then after lines "#--"
// "game/worlds.xml" and the first world's level file. The profile holds
// played missions with their stars and medals; the screen loads, shows the
// worlds' icons and each world's mission buttons with their awards and
// mission icons, takes taps and drags, opens a mission's goals and goes back.
// Nothing may crash or hang, whatever the files say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "fuzz/dataset_harness.h"
#include "game/world.h"
#include "menus/missionselector.h"
#include "menus/selectionmanager.h"
#include "menus/worldselector.h"
#include "profile.h"

namespace {

constexpr int kFrames = 12;

void playedMissions()
{
    for (int world = 0; world < 2; ++world) {
        for (int mission = 0; mission < 6; ++mission) {
            const std::string key = "world_" + std::to_string(world) + "_mission_" + std::to_string(mission) + "_";
            Engine::cProfile::setInt(key + "state", mission < 4 ? 1 + mission % 3 : 0);
            Engine::cProfile::setInt(key + "stars", mission % 4);
            Engine::cProfile::setInt(key + "score", mission * 700);
        }
        Engine::cProfile::setInt("world_" + std::to_string(world) + "_missions_count", 6);
    }
}

void frames(fuzz::cDataSet& dataSet, cSelectionManager& screen)
{
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{400, 300}, {200, 300}, {600, 300}, {120, 200}, {280, 200}, {440, 200}, {40, 560}, {760, 40}});
        screen.update(0.2f);
        // Drawing took half of an input: each state is drawn as it comes and as it goes.
        if (i == 0 || i == kFrames - 1)
            screen.draw();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kSelectionScreen,
                             [](fuzz::cDataSet& dataSet) {
                                 g_rendererReady = true;
                                 g_loadState = 1;
                                 cWorld::loadWorldList();
                                 playedMissions();
                                 {
                                     cSelectionManager screen;
                                     screen.precache();
                                     bool loaded = false;
                                     for (int i = 0; i < 50 && !loaded; ++i)
                                         loaded = screen.loadPending();
                                     if (loaded) {
                                         fuzz::show(screen);
                                         for (const std::int32_t selector : {cSelectionManager::kWorlds, cSelectionManager::kMissions,
                                                                             cSelectionManager::kWorlds, cSelectionManager::kMissions})
                                             for (const std::int32_t world : {0, 1}) {
                                                 dataSet.state().m_currentWorld = world;
                                                 screen.setSelector(0);
                                                 screen.setSelector(selector);
                                                 frames(dataSet, screen);
                                             }
                                         if (cMissionSelector* missions = screen.getMissionSelector()) {
                                             missions->openMissionGoals();
                                             frames(dataSet, screen);
                                         }
                                     }
                                     screen.unloadResources();
                                 }
                                 cWorld::clearMissionIcons();
                                 Engine::cProfile::clearValues();
                                 dataSet.state().m_currentWorld = 0;
                             });
}
