/*
 * Checks that sound data is reached through the resource manager and that volumes are kept in the
 * settings. SetUp writes a short in-memory RIFF wave under a .wav name and an .ogg name, along
 * with non-wave data, then starts the manager, registers the sound kind and opens audio. TearDown
 * stops the manager before the audio system shuts down. A cResourceSoundLookup answers each name
 * with a cSoundResource, and whether that resource has a buffer shows if the bytes were playable.
 */
#include "sound/soundresource.h"

#include "audio/audiotest.h"
#include "config/csettings.h"
#include "engine/config/config_fixture.h"
#include "sound/soundadapters.h"

using namespace Engine;
using namespace configtest;

namespace {

std::string waveFile()
{
    using namespace audiotest;
    // A RIFF stream with a format chunk and 200 zero bytes of samples; the test expects it to load
    // under the .ogg name as well.
    const Bytes bytes = riff({chunk("fmt ", fmtBody(1, 22050, 16)), chunk("data", Bytes(200, 0))});
    return std::string(bytes.begin(), bytes.end());
}

class SoundResourceTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        writeData("sounds/beep.wav", waveFile());
        writeData("sounds/riff.ogg", waveFile());
        // Begins like an Ogg stream but is not a wave, so it is expected to yield a resource with
        // no buffer.
        writeData("sounds/tune.ogg", "OggS not a wave at all");
        start();
        registerSoundKind();
        ASSERT_TRUE(initAudioSystem());
    }
    void TearDown() override
    {
        // Buffers go before the device they live on.
        stop();
        shutdownAudioSystem();
        ConfigTest::TearDown();
    }
    cResourceSoundLookup m_lookup;
};

TEST_F(SoundResourceTest, WaveDataLoadsUnderEitherExtensionAndOtherDataGivesNoBuffer)
{
    struct Case {
        const char* name;
        bool playable;
    };
    for (const Case& c : {Case{"sounds/beep.wav", true}, Case{"Sounds/RIFF.ogg", true},
                          Case{"sounds/tune.ogg", false}, Case{"sounds/missing.wav", false}}) {
        SCOPED_TRACE(c.name);
        // Every name gets a resource back, even a missing file, and names match regardless of
        // case, as "Sounds/RIFF.ogg" shows.
        iSoundData* data = m_lookup.getSound(c.name);
        ASSERT_NE(data, nullptr);
        auto* resource = dynamic_cast<cSoundResource*>(data);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->getType(), kResourceSound);
        EXPECT_EQ(resource->getBuffer() != nullptr, c.playable);
    }
    // The cache hands out the same resource for the same name.
    EXPECT_EQ(m_lookup.getSound("sounds/beep.wav"), m_lookup.getSound("SOUNDS/BEEP.WAV"));
}

TEST_F(SoundResourceTest, LookupAnswersNullForAnotherKindOrWithoutResourceManager)
{
    m_resources->getXML("sys/constants.xml");
    EXPECT_EQ(m_lookup.getSound("sys/constants.xml"), nullptr);
    stop();
    EXPECT_EQ(m_lookup.getSound("sounds/beep.wav"), nullptr);
}

TEST_F(SoundResourceTest, VolumesLiveInTheSettings)
{
    cSettingsVolumeStore store;
    EXPECT_EQ(store.getFloat("Sound", "Music", 0.75f), 0.75f); // no settings yet
    // Before a cSettings exists, reads return the default and this write is dropped; the read
    // after construction still gives 0.75.
    store.setFloat("Sound", "Music", 0.5f);
    cSettings settings("sys/settings.xml");
    EXPECT_EQ(store.getFloat("Sound", "Music", 0.75f), 0.75f);
    store.setFloat("Sound", "Music", 0.25f);
    float stored = 0.0f;
    EXPECT_TRUE(settings.getFloat("Sound", "Music", stored));
    EXPECT_EQ(stored, 0.25f);
    EXPECT_EQ(store.getFloat("Sound", "Music", 0.75f), 0.25f);
}

} // namespace
