// Game sounds by name: the first declaration of a name wins, files play in
// turn, a cool-down refuses plays (still taking a turn), and unknown names
// and handles are warned of. Without an audio device nothing sounds, but the
// turns and cool-downs run the same.
#include <gtest/gtest.h>

#include <memory>

#include "game/gamesounds.h"
#include "game/world_fixture.h"
#include "sound/soundadapters.h"

namespace {

class GameSounds : public worldtest::WorldFiles {};

TEST_F(GameSounds, PlaysTakeTurnsAndACooldownRefusesThem)
{
    for (const char* name : {"sounds/a.wav", "sounds/b.wav", "sounds/c.wav"})
        writeData(name, "RIFF");
    writeData("sounds/soundmanager.xml", R"(<r><sounds>
      <s name="beep" timeout="0.5" filename="sounds/a.wav"><f filename="sounds/b.wav"/><f filename="sounds/c.wav"/></s>
      <s name="beep" filename="sounds/c.wav"/>
    </sounds></r>)");
    start();
    Engine::registerSoundKind();
    auto sounds = std::make_unique<cGameSoundManager>();
    EXPECT_EQ(g_gameSoundManager, sounds.get());
    EXPECT_EQ(traced("(WW) Sound name 'beep' already loaded."), 1);
    EXPECT_TRUE(sounds->hasSound("beep"));
    EXPECT_FALSE(sounds->hasSound("boom"));
    cGameSound& beep = *sounds->getSound("beep");
    ASSERT_EQ(beep.getFileCount(), 3u) << "the first declaration stays";

    EXPECT_EQ(sounds->play("beep", true), nullptr) << "without a limit a play is fire-and-forget";
    EXPECT_EQ(beep.getCooldown(), 0.5f);
    EXPECT_EQ(beep.getNextIndex(), 1u);
    sounds->play("beep", false);
    EXPECT_EQ(beep.getNextIndex(), 2u) << "a refused play still takes its turn";
    sounds->update(0.25f);
    EXPECT_EQ(beep.getCooldown(), 0.25f);
    sounds->update(0.25f);
    sounds->play("beep", false);
    EXPECT_EQ(beep.getCooldown(), 0.5f) << "played again";
    EXPECT_EQ(beep.getNextIndex(), 0u);

    EXPECT_EQ(sounds->play("boom", false), nullptr);
    EXPECT_EQ(traced("(WW) Sound name 'boom' not found."), 1);
    sounds->kill(nullptr);
    EXPECT_EQ(traced("(WW) Kill sound failed: sound not found."), 1);
    sounds.reset();
    EXPECT_EQ(g_gameSoundManager, nullptr);
}

} // namespace
