// The game sounds' declarations from a player's own "sounds/soundmanager.xml",
// over the data set's sound files on OpenAL's null output: the sounds are read
// anew, every name the game plays (and a few it does not) is played, looped,
// killed and run through its cool-downs and copy limits, and the sounds go
// again. Nothing may crash or hang, whatever the declarations say.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/dataset_harness.h"
#include "game/gamesounds.h"

namespace {

const char* const kNames[] = {"unit_soldier_step", "unit_tank_light_engine", "lost_life", "explode_unit_soldier", "explode_unit_air",
                              "game_over", "mission_completed", "upgrade_tower", "build_tower", "shot_mg", "shot_cannon", "shot_rocket",
                              "shell_explode", "comics_dawn", "upgrade_star", "", "missing"};

void playAll(cGameSoundManager& sounds)
{
    std::vector<Engine::cSound*> looping;
    for (int round = 0; round < 3; ++round) {
        for (const char* name : kNames) {
            sounds.hasSound(name);
            if (Engine::cSound* handle = sounds.play(name, round == 1))
                looping.push_back(handle);
            playGameSoundOnce(name);
        }
        sounds.update(0.05f);
        sounds.update(2.0f);
    }
    for (Engine::cSound* handle : looping)
        sounds.kill(handle);
    sounds.update(10.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, {{cGameSoundManager::kSoundsFile}}, [](fuzz::cDataSet&) {
        cGameSoundManager* old = g_gameSoundManager;
        g_gameSoundManager = nullptr;
        {
            cGameSoundManager sounds;
            playAll(sounds);
        }
        g_gameSoundManager = old;
    });
}
