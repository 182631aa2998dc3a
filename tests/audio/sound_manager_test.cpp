// The sound manager on OpenAL's null output, which plays in real time without
// a sound card: sounds really start, run out and get reclaimed.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "audiotest.h"
#include "mixed_time.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"

using namespace audiotest;
using Engine::cSound;
using Engine::cSoundManager;

namespace {

// Each test gets a started manager on the null output. short is a 30 ms tone and long a 3 s tone.
// broken holds Ogg bytes, so its buffer is null.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_files.files["short.wav"] = tone(30);
        m_files.files["long.wav"] = tone(3000);
        m_files.files["music.ogg"] = Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0};
        m_manager = std::make_unique<cSoundManager>(&m_lookup, &m_volumes);
        ASSERT_TRUE(m_manager->isInitialized()) << "the null audio output did not open";
        // The sound data is loaded after the manager because, without an audio device,
        // loadWaveBuffer gives null, as the no-device test shows.
        m_short = std::make_unique<cTestSound>("short.wav");
        m_long = std::make_unique<cTestSound>("long.wav");
        m_broken = std::make_unique<cTestSound>("music.ogg");
        m_lookup.sounds = {{"short", m_short.get()}, {"long", m_long.get()}, {"broken", m_broken.get()}};
    }

    void TearDown() override
    {
        // Caller-owned sounds must be deleted before the manager, so they are cleared first.
        m_sounds.clear();
        m_manager.reset();
    }

    /** A caller-owned sound, deleted before the manager. */
    cSound* make(Engine::iSoundData* data, bool loop)
    {
        // The fixture takes ownership of each sound the manager returns; a null result is not
        // stored.
        cSound* sound = m_manager->createSound(data, loop);
        if (sound != nullptr)
            m_sounds.emplace_back(sound);
        return sound;
    }

    /** Holds every free source with looping sounds; returns how many it took. */
    size_t fillPool()
    {
        size_t held = 0;
        // Stops at the first play that fails. With kMaxSources free sources, that many plays
        // succeed, the next one fails, and the result is kMaxSources. The bound caps the attempts
        // at kMaxSources + 1.
        while (held <= cSoundManager::kMaxSources && make(m_long.get(), true)->play())
            ++held;
        return held;
    }

    /**
     * Runs frames until the condition holds; false after a minute, which only
     * a hang reaches (the sounds here last 30 ms).
     */
    bool runUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < limit) {
            // Each frame updates the manager by 5 ms, checks the condition, then sleeps 5 ms.
            m_manager->update(0.005f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    cMemoryFileManager m_files;
    cTestLookup m_lookup;
    cTestVolumes m_volumes;
    std::unique_ptr<cSoundManager> m_manager;
    std::unique_ptr<cTestSound> m_short, m_long, m_broken;
    std::vector<std::unique_ptr<cSound>> m_sounds;
};

TEST_F(SoundManagerTest, PlayOnceGivesItsSourceBackWhenItEnds)
{
    // Takes all but one source with looping sounds, and the play-once takes the last one. waiting
    // then fails until the 30 ms sound ends and an update gives its source back.
    for (size_t i = 0; i + 1 < cSoundManager::kMaxSources; ++i)
        ASSERT_TRUE(make(m_long.get(), true)->play());
    m_manager->playOnceByName("short");
    cSound* waiting = make(m_long.get(), true);
    EXPECT_FALSE(waiting->play()) << "the pool holds more than 32 sources";
    EXPECT_TRUE(runUntil([&] { return waiting->play(); })) << "the ended play-once sound kept its source";
}

TEST_F(SoundManagerTest, PlayOnceWithEverySourceBusyIsDropped)
{
    // With every source held, the play-once is dropped. After one source is freed, a pause, a
    // resume and an update must not start the dropped sound there: exactly one further play
    // succeeds, and the next one fails.
    ASSERT_EQ(fillPool(), cSoundManager::kMaxSources);
    m_manager->playOnce(m_short.get());
    // Free one source: nothing left over from the dropped sound may take it.
    m_sounds.front().reset();
    m_manager->setPaused(true);
    m_manager->setPaused(false);
    m_manager->update(0.0f);
    EXPECT_TRUE(make(m_long.get(), true)->play());
    EXPECT_FALSE(make(m_long.get(), true)->play());
}

TEST_F(SoundManagerTest, LoopingSoundKeepsOneSourceUntilStopped)
{
    cSound* loop = make(m_short.get(), true);
    ASSERT_TRUE(loop->play());
    // After 100 ms of mixing, several times the 30 ms length, the looping sound still plays and
    // has taken only one source.
    ASSERT_TRUE(loop->play()) << "starting again resumes, it takes no second source";
    ASSERT_TRUE(waitMixed(100)) << "several times the sound's length";
    m_manager->update(0.0f);
    EXPECT_TRUE(loop->isPlaying());
    loop->pause();
    m_manager->update(0.0f);
    EXPECT_TRUE(loop->isPlaying()) << "a paused sound keeps its source";
    // The paused loop still holds its source, so fillPool takes one fewer. Stopping the loop frees
    // that source, so one more long sound can start.
    EXPECT_EQ(fillPool(), cSoundManager::kMaxSources - 1);
    loop->stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(make(m_long.get(), true)->play());
}

TEST_F(SoundManagerTest, OwnerPauseOutlastsAGlobalPauseAndResume)
{
    // held is paused by its owner before the global pause. The global resume must restart only
    // free. After free ends and 100 ms more is mixed, held still counts as playing and keeps its
    // source, then runs out once played.
    cSound* held = make(m_short.get(), false);
    cSound* free = make(m_short.get(), false);
    ASSERT_TRUE(held->play());
    ASSERT_TRUE(free->play());
    held->pause();
    m_manager->setPaused(true);
    m_manager->setPaused(false);
    EXPECT_TRUE(runUntil([&] { return !free->isPlaying(); })) << "the resumed sound did not run out";
    ASSERT_TRUE(waitMixed(100));
    m_manager->update(0.0f);
    EXPECT_TRUE(held->isPlaying()) << "the owner's pause was lifted by the global resume";
    held->play();
    EXPECT_TRUE(runUntil([&] { return !held->isPlaying(); }));
}

TEST_F(SoundManagerTest, SoundEndedWhilePausedIsReclaimedNotReplayed)
{
    // While the manager is paused, update reclaims nothing, so the 30 ms sound still counts as
    // playing after 150 ms of mixing. After the resume, an update reclaims it instead of playing
    // it again.
    m_manager->setPaused(true);
    cSound* sound = make(m_short.get(), false);
    ASSERT_TRUE(sound->play()) << "starting does not look at the pause";
    ASSERT_TRUE(waitMixed(150)) << "the sound has run out";
    m_manager->update(0.0f);
    EXPECT_TRUE(sound->isPlaying()) << "nothing is reclaimed while paused";
    m_manager->setPaused(false);
    m_manager->update(0.0f);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundManagerTest, CreatorsRefuseUnknownNamesAndUnloadedData)
{
    // An unknown name and data whose buffer failed to load both give null, and play-once calls
    // with them are ignored. A new sound is not playing and starts at volume 1 and pitch 1.
    EXPECT_EQ(m_manager->createSound("nothing", false), nullptr);
    EXPECT_EQ(m_manager->createSound("broken", false), nullptr);
    EXPECT_EQ(m_manager->createSound(m_broken.get(), false, true), nullptr);
    m_manager->playOnceByName("nothing");
    m_manager->playOnce(m_broken.get());
    cSound* sound = m_manager->createSound("short", false);
    ASSERT_NE(sound, nullptr);
    m_sounds.emplace_back(sound);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getVolume(), 1.0f);
    EXPECT_EQ(sound->getPitch(), 1.0f);
}

TEST(SoundManagerVolumes, StoredVolumesAreClampedAndKeptAtShutdown)
{
    struct Case {
        const char* name;
        std::map<std::string, float> stored;
        float sound, music;
    };
    // Stored volumes are clamped to 0..1 when the manager starts and written back at shutdown: 1.7
    // becomes 1, negative values become 0, and a missing value gives 1.
    const Case cases[] = {
        {"above one", {{"Sound/Sound", 1.7f}, {"Sound/Music", 1.7f}}, 1.0f, 1.0f},
        {"missing", {}, 1.0f, 1.0f},
        {"in range", {{"Sound/Sound", 0.25f}, {"Sound/Music", 0.5f}}, 0.25f, 0.5f},
        {"negative", {{"Sound/Sound", -0.5f}, {"Sound/Music", -2.0f}}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTestVolumes volumes;
        // Each case gets a fresh store and a scoped manager, so the write-back has happened before
        // the checks that follow.
        volumes.values = c.stored;
        {
            cSoundManager manager(nullptr, &volumes);
            ASSERT_TRUE(manager.isInitialized());
            EXPECT_EQ(manager.getVolume(), c.sound);
            EXPECT_EQ(Engine::musicGetVolume(), c.music);
        }
        EXPECT_EQ(volumes.values["Sound/Sound"], c.sound);
        EXPECT_EQ(volumes.values["Sound/Music"], c.music);
    }
}

TEST(SoundManagerVolumes, NewVolumeIsSavedAndASecondManagerIsRefused)
{
    cTestVolumes volumes;
    {
        cSoundManager manager(nullptr, &volumes);
        // The new volume reaches the store when the manager is destroyed, and building a second
        // manager while this one exists throws a C string.
        manager.setVolume(0.3f);
        EXPECT_THROW(cSoundManager second, const char*);
    }
    EXPECT_EQ(volumes.values["Sound/Sound"], 0.3f);
}

} // namespace
