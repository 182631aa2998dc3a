// The OpenAL wrappers on the null output.
#include <AL/al.h>

#include <gtest/gtest.h>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "audiotest.h"

namespace {

// Each test starts a fresh audio system and shuts it down afterwards. device() dereferences the
// device pointer, so it relies on SetUp's assertion that starting succeeded.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Engine::initAudioSystem()); }
    void TearDown() override { Engine::shutdownAudioSystem(); }
    Engine::iAudioDevice& device() { return *Engine::getAudioDevice(); }
};

TEST_F(AudioDeviceTest, BuffersTakeEveryPlayableFormat)
{
    // Eight bytes are whole frames in all four formats: 8 frames mono 8-bit, 4 stereo 8-bit, 4
    // mono 16-bit and 2 stereo 16-bit.
    const uint8_t samples[8] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87};
    for (uint32_t channels : {1u, 2u}) {
        for (uint32_t bits : {8u, 16u}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bits) + " bits");
            auto buffer = device().createBuffer();
            ASSERT_TRUE(buffer->create(22050, bits, channels, sizeof samples));
            EXPECT_TRUE(buffer->setData(samples, sizeof samples));
        }
    }
}

TEST_F(AudioDeviceTest, CreatingAgainReplacesTheBuffer)
{
    auto buffer = device().createBuffer();
    // The cast exposes the OpenAL buffer name. A buffer that was never created has name 0.
    auto& al = dynamic_cast<Engine::cAudioBufferAL&>(*buffer);
    EXPECT_EQ(al.getId(), 0u);
    ASSERT_TRUE(buffer->create(8000, 8, 1, 0));
    const ALuint first = al.getId();
    // Creating again with another format must leave a valid name. OpenAL may hand back the same
    // name, so the old one is checked for deletion only when the name changed.
    ASSERT_TRUE(buffer->create(8000, 16, 2, 0));
    EXPECT_NE(al.getId(), 0u);
    if (al.getId() != first) {
        EXPECT_FALSE(alIsBuffer(first)) << "the first buffer was not deleted";
    }
}

TEST_F(AudioDeviceTest, SourceStateReadsBack)
{
    auto buffer = device().createBuffer();
    // 4000 bytes at 8000 Hz, 8-bit mono, is half a second of sound.
    const uint8_t silence[4000] = {};
    ASSERT_TRUE(buffer->create(8000, 8, 1, sizeof silence));
    ASSERT_TRUE(buffer->setData(silence, sizeof silence));
    auto source = device().createSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->hasBuffer());
    source->attachBuffer(buffer.get());
    EXPECT_TRUE(source->hasBuffer());
    source->setLooping(true);
    EXPECT_TRUE(source->isLooping());
    source->setGain(0.5f);
    EXPECT_FLOAT_EQ(source->getGain(), 0.5f);
    source->setPitch(1.5f);
    EXPECT_FLOAT_EQ(source->getPitch(), 1.5f);
    // Pause leaves the source paused and not playing, play resumes it, and stop clears both
    // states.
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    source->detachBuffer();
    EXPECT_FALSE(source->hasBuffer());
}

TEST_F(AudioDeviceTest, SoundDataLoadsOnlyFromPlayableWaveFiles)
{
    // a.wav is a valid 16-bit tone. b.ogg holds Ogg bytes and is refused. c.ogg holds WAV data and
    // loads anyway. d.wav declares 24-bit samples and is refused. A name not in the map gives
    // null.
    audiotest::cMemoryFileManager files;
    files.files["a.wav"] = audiotest::tone(10);
    files.files["b.ogg"] = audiotest::Bytes{'O', 'g', 'g', 'S', 0, 2};
    files.files["c.ogg"] = audiotest::tone(10);
    files.files["d.wav"] = audiotest::riff(
        {audiotest::chunk("fmt ", audiotest::fmtBody(1, 8000, 24)), audiotest::chunk("data", audiotest::Bytes(6))});
    EXPECT_NE(Engine::loadWaveBuffer("a.wav"), nullptr);
    EXPECT_EQ(Engine::loadWaveBuffer("b.ogg"), nullptr);
    EXPECT_NE(Engine::loadWaveBuffer("c.ogg"), nullptr) << "WAV data plays whatever the extension";
    EXPECT_EQ(Engine::loadWaveBuffer("d.wav"), nullptr);
    EXPECT_EQ(Engine::loadWaveBuffer("missing.wav"), nullptr);
}

} // namespace
