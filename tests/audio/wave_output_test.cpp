// Renders through OpenAL's wave-file output and reads back what was mixed.
// The output is configured before the library first runs, in a config file
// this test writes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

#include "audiotest.h"
#include "mixed_time.h"
#include "sound/soundmanager.h"

using namespace audiotest;

namespace {

namespace fs = std::filesystem;

fs::path g_folder;
fs::path g_output;

class WaveOutputEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_folder = fs::temp_directory_path() / ("brax_audio_" + std::to_string(getpid()));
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

/**
 * Peak absolute sample of the mixed output, how many samples it holds and the
 * share of them that are clearly audible.
 */
void readOutput(int& peak, size_t& samples, double& loud)
{
    std::ifstream in(g_output, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::PcmWave wave;
    std::string error;
    ASSERT_TRUE(Engine::readWave(bytes.data(), bytes.size(), wave, error)) << error;
    ASSERT_EQ(wave.bitsPerSample, 16u);
    peak = 0;
    samples = wave.size() / 2;
    size_t audible = 0;
    for (size_t i = 0; i + 1 < wave.data.size(); i += 2) {
        const int v = std::abs(static_cast<int16_t>(wave.data[i] | (wave.data[i + 1] << 8)));
        peak = std::max(peak, v);
        audible += v > 256 ? 1 : 0;
    }
    loud = samples == 0 ? 0.0 : static_cast<double>(audible) / static_cast<double>(samples);
}

/** Runs a manager for a while, then closes it so the output file is complete. */
template <class Body>
void render(Body body)
{
    cMemoryFileManager files;
    files.files["tone.wav"] = tone(200, 22050, 0.8);
    cTestVolumes volumes;
    Engine::cSoundManager manager(nullptr, &volumes);
    ASSERT_TRUE(manager.isInitialized()) << "the wave-file output did not open";
    {
        cTestSound data("tone.wav");
        body(manager, data);
        // Longer than the tone: the output holds all of it.
        ASSERT_TRUE(waitMixed(300, [&] { manager.update(0.01f); })) << "the output did not mix";
    }
}

TEST(WaveOutput, PlayedSoundIsMixedIntoTheOutput)
{
    render([](Engine::cSoundManager& manager, cTestSound& data) { manager.playOnce(&data); });
    int peak = 0;
    size_t samples = 0;
    double loud = 0.0;
    readOutput(peak, samples, loud);
    EXPECT_GT(samples, 0u);
    EXPECT_GT(peak, 8000) << "the output is silent";
}

TEST(WaveOutput, MusicStartedWhilePausedIsNotHeard)
{
    render([](Engine::cSoundManager& manager, cTestSound&) {
        manager.setPaused(true);
        manager.playMusic("tone.wav");
    });
    int peak = 0;
    size_t samples = 0;
    double loud = 0.0;
    readOutput(peak, samples, loud);
    EXPECT_GT(samples, 0u) << "the output did not run";
    // The mixer may catch the instant between starting and pausing the track;
    // unpaused music fills nearly the whole output.
    EXPECT_LT(loud, 0.2) << "paused music was heard";

    render([](Engine::cSoundManager& manager, cTestSound&) {
        manager.setPaused(true);
        manager.playMusic("tone.wav");
        manager.setPaused(false);
    });
    readOutput(peak, samples, loud);
    // How much of the output the music fills depends on how busy the machine
    // is; that it is heard at full level does not.
    EXPECT_GT(peak, 8000) << "resuming did not start the music";
}

} // namespace
