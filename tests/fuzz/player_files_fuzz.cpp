// The player's own files, read through the profile, the game state and the
// event manager as the game reads them: the input holds "profiles.xml", then
// after lines "#--" the first player's property file, its backup and its
// event store. The player's profile opens (a damaged list or property file
// takes the recovery paths); the game state loads the scores, balances, hero
// deck and collection and the data set's first mission loads with them; the
// event store's events load, run and are written; the profile is written
// back and read again. Nothing may crash or hang, whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/gamestate.h"
#include "fuzz/dataset_harness.h"
#include "menus/eventmanager.h"
#include "profile.h"

namespace {

// The first player's files: the list names ids from 1, and the profiles
// folder is the per-user folder itself when no constants name one.
const std::string kList = "profiles.xml";
const std::string kProperties = Engine::cProfile::formatProfileId(1) + ".xml";
const std::string kBackup = kProperties + ".backup";
const std::string kEvents = Engine::cProfile::formatProfileId(1) + cEventManager::kStoreSuffix;

void useProfileValues(cGameState& state)
{
    state.load();
    for (unsigned world = 0; world < 3; ++world)
        state.getWorldScore(world);
    for (int slot = 0; slot < 10; ++slot)
        state.getHeroTower(slot);
    for (unsigned i = 0; i < state.getCollectionSize() + 1; ++i)
        state.getCollectionHeroTower(i);
    state.countAssignedHeroTowers();
    {
        savetest::sMission mission;
        if (mission.load(0, 0)) {
            mission.game.setPaused(false);
            for (int step = 0; step < 20; ++step)
                mission.game.playStep(cGame::kPlayStep);
            mission.game.storeHeroSlots();
        }
    }
    state.saveGame();
}

void runEvents()
{
    cEventManager events;
    g_eventManager = &events;
    events.loadSavedEvents();
    for (int i = 0; i < 4; ++i)
        events.update(600.0f);
    events.saveEvents();
    events.loadSavedEvents();
    events.flushEventChanges();
    g_eventManager = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, {{kList.c_str()}, {kProperties.c_str()}, {kBackup.c_str()}, {kEvents.c_str()}},
                             [](fuzz::cDataSet& dataSet) {
                                 dataSet.reopenProfile();
                                 useProfileValues(dataSet.state());
                                 runEvents();
                                 if (Engine::cProfile* profile = Engine::cProfile::s_instance) {
                                     profile->save();
                                     dataSet.reopenProfile();
                                 }
                                 Engine::cProfile::clearValues();
                             });
}
