// A game sound played by name is heard: OpenAL's wave-file output mixes it
// into a file that the test reads back once the output is closed. The output
// is configured before the library first runs, in a config file the test writes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gamesounds_fixture.h"
#include "sound/pcmwave.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;
fs::path g_output;

class WaveOutputEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_folder = fs::temp_directory_path() / ("brax_gamesounds_" + std::to_string(getpid()));
        fs::create_directories(g_folder);
        g_output = g_folder / "out.wav";
        const fs::path conf = g_folder / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\ndither = false\n"
                               "frequency = 22050\n[wave]\nfile = "
                            << g_output.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    void TearDown() override { fs::remove_all(g_folder); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new WaveOutputEnvironment);

/** The loudest sample of the mixed output. */
int outputPeak()
{
    std::ifstream in(g_output, std::ios::binary);
    const audiotest::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::PcmWave wave;
    std::string error;
    EXPECT_TRUE(Engine::readWave(bytes.data(), bytes.size(), wave, error)) << error;
    int peak = 0;
    for (size_t i = 0; i + 1 < wave.data.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(wave.data[i] | (wave.data[i + 1] << 8)))));
    return peak;
}

class GameSoundsHeard : public soundtest::GameSoundsFixture {};

TEST_F(GameSoundsHeard, ASoundPlayedByNameIsMixedIntoTheOutput)
{
    addFile("sounds/tone.wav", audiotest::tone(150, 22050, 0.8));
    cGameSoundManager& sounds = load(R"(<s name="upgrade_tower" max_count="1" filename="sounds/tone.wav"/>)");
    Engine::cSound* handle = sounds.play("upgrade_tower", false);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(runUntil([&] { return !m_sound->isPlaying(handle); })) << "the tone never ended";
    sounds.update(0.01f);
    EXPECT_EQ(sounds.getSound("upgrade_tower")->getInstanceCount(), 0u) << "reaped once it ended";
    // Closing the output completes its file.
    TearDown();
    EXPECT_GT(outputPeak(), 8000) << "the output is silent";
}

} // namespace
