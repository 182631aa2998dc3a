// Without any audio output the program runs silent: every call is harmless.
#include <gtest/gtest.h>

#include "audiotest.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"

namespace {

TEST(NoAudioDevice, ManagerStaysSilentAndHarmless)
{
    // a.wav is valid, so the null results below come from the missing output, not from bad data.
    audiotest::cMemoryFileManager files;
    files.files["a.wav"] = audiotest::tone(10);
    audiotest::cTestVolumes volumes;
    // One stored value; the manager must neither change it nor add another.
    volumes.values["Sound/Sound"] = 0.4f;
    {
        Engine::cSoundManager manager(nullptr, &volumes);
        EXPECT_FALSE(manager.isInitialized());
        EXPECT_EQ(Engine::getAudioDevice(), nullptr);
        EXPECT_EQ(Engine::loadWaveBuffer("a.wav"), nullptr);
        audiotest::cTestSound data("a.wav");
        EXPECT_EQ(manager.createSound(&data, true, true), nullptr);
        EXPECT_EQ(manager.createSound("a", false), nullptr);
        manager.playOnce(&data);
        manager.playOnceByName("a");
        manager.playMusic("a.wav");
        manager.setMusicEnabled(false);
        manager.setMusicEnabled(true);
        manager.setPaused(true);
        manager.setPaused(false);
        manager.update(0.016f);
        // The player's choice is kept although nothing can play it.
        Engine::musicSetVolume(0.3f);
        EXPECT_EQ(Engine::musicGetVolume(), 0.3f);
    }
    // After the manager is destroyed, the store still holds just the one original entry with its
    // value. A started manager, by contrast, writes its volumes back.
    EXPECT_EQ(volumes.values.size(), 1u) << "nothing is stored by a manager that never started";
    EXPECT_EQ(volumes.values["Sound/Sound"], 0.4f);
}

} // namespace
