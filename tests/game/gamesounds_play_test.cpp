// Game sounds on OpenAL's null output, which plays in real time without a
// sound card: instances really start, run out and are reaped, so the
// cool-down, the instance limit and the file turns can be watched.
#include <gtest/gtest.h>

#include "gamesounds_fixture.h"
#include "sound/soundresource.h"

namespace {

using soundtest::GameSoundsFixture;

// One frame at 60 frames a second, about 0.0167 s, passed to update as the time gone by since the
// last update.
constexpr float kFrame = 1.0f / 60.0f;

// Registers the tone files before any test calls load; the base fixture's own setup has to run
// first.
class GameSoundsPlay : public GameSoundsFixture {
protected:
    void SetUp() override
    {
        GameSoundsFixture::SetUp();
        addFile("sounds/short.wav", audiotest::tone(30));
        addFile("sounds/a.wav", audiotest::tone(30));
        addFile("sounds/b.wav", audiotest::tone(30));
        addFile("sounds/c.wav", audiotest::tone(30));
        // long.wav is built with an argument a hundred times that of the others, and is the file
        // used where an instance must still be playing and counted later on.
        addFile("sounds/long.wav", audiotest::tone(3000));
    }
};

TEST_F(GameSoundsPlay, ACooldownRefusesPlaysUntilTheFramesAddUpToIt)
{
    // A max_count of 10 keeps the instance limit out of the way, so every refusal here comes from
    // the 0.5 s cool-down alone.
    cGameSoundManager& sounds = load(R"(<s name="shot" timeout="0.5" max_count="10" filename="sounds/long.wav"/>)");
    ASSERT_NE(sounds.play("shot", false), nullptr);
    sounds.update(kFrame);
    EXPECT_EQ(sounds.play("shot", false), nullptr) << "the next frame is still cooling down";
    // Starts at one frame because one update has already run since the first play.
    float elapsed = kFrame;
    int frames = 0;
    // Each refused play is followed by one more frame, and the 100-frame cap ends the loop if the
    // cool-down never runs out. At 1/60 s a frame, 0.5 s takes 30 frames; rounding in the float
    // sum may make it 31, which the bounds below allow.
    while (sounds.play("shot", false) == nullptr && frames < 100) {
        sounds.update(kFrame);
        elapsed += kFrame;
        ++frames;
    }
    EXPECT_GE(elapsed, 0.5f - 1e-4f);
    EXPECT_LT(elapsed, 0.5f + kFrame + 1e-4f) << "played again as soon as the steps reached the timeout";
    // Two instances: the first play and the one that ended the loop; refused plays add none.
    EXPECT_EQ(sounds.getSound("shot")->getInstanceCount(), 2u);
}

TEST_F(GameSoundsPlay, TheLimitIsReachedWithinAFrameAndFreedOnceAnInstanceIsReaped)
{
    // A limit of 2, so a third play in the same frame is refused by the count alone.
    cGameSoundManager& sounds = load(R"(<s name="engine" max_count="2" filename="sounds/short.wav"/>)");
    Engine::cSound* first = sounds.play("engine", false);
    Engine::cSound* second = sounds.play("engine", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sounds.play("engine", false), nullptr) << "a third copy at once";

    // runUntil lets the null output play in real time until the first tone has stopped.
    ASSERT_TRUE(runUntil([&] { return !m_sound->isPlaying(first); })) << "the tone never ended";
    EXPECT_EQ(sounds.play("engine", false), nullptr) << "an ended instance counts until an update reaps it";
    // Only update drops ended instances from the count; it may fall to 0 or 1, depending on
    // whether the second tone has ended too.
    sounds.update(kFrame);
    EXPECT_LT(sounds.getSound("engine")->getInstanceCount(), 2u);
    Engine::cSound* third = sounds.play("engine", false);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(m_sound->isPlaying(third));
}

// Thirty-two looping copies would hold every source for ever; fire-and-forget
// plays give them back once their tone has run out.
TEST_F(GameSoundsPlay, AnUnlimitedSoundAskedToLoopPlaysOnceAndGivesNoHandle)
{
    // blip has no max_count, so its plays are fire-and-forget; probe has a limit of 1 and the long
    // tone, so a probe that is playing shows that a source was free.
    cGameSoundManager& sounds = load(R"(<s name="blip" filename="sounds/short.wav"/>)"
                                     R"(<s name="probe" max_count="1" filename="sounds/long.wav"/>)");
    // kMaxSources plays, each asked to loop, and none of them gives a handle back.
    for (size_t i = 0; i < Engine::cSoundManager::kMaxSources; ++i)
        EXPECT_EQ(sounds.play("blip", true), nullptr);
    EXPECT_EQ(sounds.getSound("blip")->getInstanceCount(), 0u);
    Engine::cSound* probe = nullptr;
    // Each try kills the previous probe first, since its limit of 1 would refuse the next one; the
    // loop ends only when a probe has a handle and is really playing.
    ASSERT_TRUE(runUntil([&] {
        if (probe != nullptr)
            sounds.kill(probe);
        probe = sounds.play("probe", false);
        return probe != nullptr && m_sound->isPlaying(probe);
    })) << "the fire-and-forget plays kept their sources";
}

TEST_F(GameSoundsPlay, FilesTakeTurnsAndARefusedPlayStillTakesOne)
{
    // Three files in declaration order: a from the attribute, then b and c from the more elements.
    cGameSoundManager& sounds = load(R"(<s name="step" max_count="1" filename="sounds/a.wav">)"
                                     R"(<more filename="sounds/b.wav"/><more filename="sounds/c.wav"/></s>)");
    ASSERT_EQ(sounds.getSound("step")->getFileCount(), 3u);
    // Maps a refused play's null handle to null, so a comparison never dereferences it.
    const auto fileOf = [&](Engine::cSound* handle) { return handle != nullptr ? handle->getResource() : nullptr; };
    // Each lookup here is matched by a releaseResource at the end of the test.
    Engine::iSoundData* a = m_resources->getSound("sounds/a.wav");
    Engine::iSoundData* b = m_resources->getSound("sounds/b.wav");
    Engine::iSoundData* c = m_resources->getSound("sounds/c.wav");

    Engine::cSound* handle = sounds.play("step", false);
    EXPECT_EQ(fileOf(handle), a);
    // The turns traced below run a, b (refused), c, a, b: the refused play still moves the turn
    // past b.
    EXPECT_EQ(sounds.play("step", false), nullptr) << "at its limit: refused, but b's turn is gone";
    // Killing frees the single slot, so the next play is not refused by the limit.
    sounds.kill(handle);
    EXPECT_EQ(fileOf(handle = sounds.play("step", false)), c);
    sounds.kill(handle);
    EXPECT_EQ(fileOf(handle = sounds.play("step", false)), a) << "round again";
    sounds.kill(handle);
    EXPECT_EQ(fileOf(sounds.play("step", false)), b);
    for (const char* name : {"sounds/a.wav", "sounds/b.wav", "sounds/c.wav"})
        m_resources->releaseResource(name);
}

TEST_F(GameSoundsPlay, KillingTwiceWarnsAndTheFirstDeclarationOfANameStays)
{
    // The second declaration differs in both limit and file, so the checks below can tell which
    // one was kept.
    cGameSoundManager& sounds = load(R"(<s name="loop" max_count="1" filename="sounds/long.wav"/>)"
                                     R"(<s name="loop" max_count="5" filename="sounds/short.wav"/>)");
    EXPECT_EQ(traced("(WW) Sound name 'loop' already loaded."), 1);
    ASSERT_TRUE(sounds.hasSound("loop"));
    Engine::cSound* handle = sounds.play("loop", true);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->isLooping());
    // The second play is refused, so the first declaration's max_count of 1 is in force and not
    // the second one's 5.
    EXPECT_EQ(sounds.play("loop", true), nullptr) << "max_count 1: the first declaration's";

    // kill takes the instance off the count at once, without waiting for an update.
    sounds.kill(handle);
    EXPECT_EQ(sounds.getSound("loop")->getInstanceCount(), 0u);
    EXPECT_EQ(traced("(WW) Kill sound failed"), 0);
    // A second kill of the same handle finds nothing to kill and warns once.
    sounds.kill(handle);
    EXPECT_EQ(traced("(WW) Kill sound failed: sound not found."), 1);
}

TEST_F(GameSoundsPlay, ASoundWithoutALoadableFilePlaysNothing)
{
    // Three ways to have no file: one never added, a path that climbs out with .., and no filename
    // attribute at all.
    cGameSoundManager& sounds = load(R"(<s name="gone" max_count="1" filename="sounds/missing.wav"/>)"
                                     R"(<s name="outside" max_count="1" filename="../outside.wav"/>)"
                                     R"(<s name="none" max_count="1"/>)");
    EXPECT_EQ(traced("(WW) Sound 'sounds/missing.wav' can't be loaded."), 1);
    EXPECT_EQ(traced("(WW) Sound '../outside.wav' can't be loaded."), 1);
    EXPECT_EQ(traced("(WW) Sound '' can't be loaded."), 1);
    // Each name is still registered despite its warning, but it has no file, so its plays give
    // nothing.
    for (const char* name : {"gone", "outside", "none"}) {
        EXPECT_TRUE(sounds.hasSound(name)) << name;
        EXPECT_EQ(sounds.play(name, false), nullptr) << name;
        EXPECT_EQ(sounds.getSound(name)->getFileCount(), 0u) << name;
    }
    // An undeclared name is refused and warned of by name.
    EXPECT_EQ(sounds.play("absent", false), nullptr);
    EXPECT_EQ(traced("(WW) Sound name 'absent' not found."), 1);
}

} // namespace
