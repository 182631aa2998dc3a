/*
 * Checks the two float tweens against closed-form references computed in double: values at each
 * step, clamping at and past the end, zero and negative durations, copies that keep the elapsed
 * time, and a 16-byte save/load round trip through real files in a temporary folder. A bad or
 * short record must leave the tween unchanged. TempFolder, fileBytes and writeBytes give the save
 * tests a private directory and raw byte access to what the tween wrote or will read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "file/realfile.h"
#include "game/interceptors/serializabletween.h"

namespace {

namespace fs = std::filesystem;

// Straight interpolation, e.g. 2 to 6 over 2 at time 0.5 gives 2 + 4 × 0.25 = 3.
double linearValue(double from, double to, double duration, double time)
{
    return from + (to - from) * time / duration;
}

// Ease-out curve; at time = duration it gives only 1 − 1/1024 of the range, so the exact end value
// is expected only once time is past the duration.
double expoValue(double from, double to, double duration, double time)
{
    return from + (to - from) * (1 - std::pow(2.0, -10 * time / duration));
}

TEST(Tween, LinearRunHeldAtTheEnd)
{
    // Steps of 0.5 from 2 to 6 over 2 give 3, 4, 5, 6. The tween is finished from the fourth step
    // (time 2) on, and its time stays at 2 after six steps (3 s).
    cLinearTween tween(2.0f, 6.0f, 2.0f);
    const float expected[] = {3, 4, 5, 6, 6, 6};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(tween.step(0.5f), expected[i]) << i;
        EXPECT_EQ(tween.isFinished(), i >= 3) << i;
    }
    EXPECT_EQ(tween.getTime(), 2.0f);
}

TEST(Tween, RunsSteppedPastTheirDuration)
{
    struct Case {
        bool expo;
        float from, to, duration, dt;
        int steps;
    };
    const Case cases[] = {
        {false, -3.0f, 7.5f, 1.3f, 0.2f, 9},
        {false, 100.0f, 20.0f, 0.7f, 1.0f / 60, 50},
        {true, 0.0f, 100.0f, 5.0f, 2.5f, 4},
        {true, 0.0f, 100.0f, 1.0f, 0.25f, 6},
        {true, 24.0f, 3.0f, 2.0f, 0.3f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.expo ? "expo " : "linear ") << c.from << " -> " << c.to << " in " << c.duration);
        cLinearTween linear(c.from, c.to, c.duration);
        cExpoTween expo(c.from, c.to, c.duration);
        // A zero step leaves time at 0, so both kinds return the start value.
        EXPECT_EQ(c.expo ? expo.step(0.0f) : linear.step(0.0f), c.from) << "a step of 0 reads the start";
        // Time is summed in double apart from the tween's float, so the reference is not affected
        // by the tween's rounding.
        double time = 0;
        for (int i = 1; i <= c.steps; ++i) {
            time += c.dt;
            const float value = c.expo ? expo.step(c.dt) : linear.step(c.dt);
            // Steps within 1e-5 of the duration are skipped, since float and double sums can fall
            // on either side; case four lands exactly on 1.0 at step 4.
            if (time < c.duration - 1e-5) {
                const double expected = c.expo ? expoValue(c.from, c.to, c.duration, time) : linearValue(c.from, c.to, c.duration, time);
                // Tolerance scales with the range: −3 to 7.5 allows 1e-4 × 10.5 = 1.05e-3.
                EXPECT_NEAR(value, expected, 1e-4 * std::fabs(c.to - c.from)) << "step " << i;
                EXPECT_FALSE(c.expo ? expo.isFinished() : linear.isFinished());
            } else if (time > c.duration + 1e-5) {
                EXPECT_EQ(value, c.to) << "step " << i << ": the end exactly, and held";
                EXPECT_TRUE(c.expo ? expo.isFinished() : linear.isFinished());
            }
        }
    }
}

TEST(Tween, ExpoFirstStepOfTheEdgeCase)
{
    cExpoTween tween(0.0f, 100.0f, 5.0f);
    // Half the duration: 100 × (1 − 2^−5) = 96.875, exact in float. The next step reaches the
    // duration and gives 100, not the curve's 99.90234375.
    EXPECT_EQ(tween.step(2.5f), 96.875f);
    EXPECT_EQ(tween.step(2.5f), 100.0f);
    EXPECT_TRUE(tween.isFinished());
}

TEST(Tween, ZeroAndNegativeDurations)
{
    // Observed behaviour with zero duration: linear always returns the start and expo always the
    // end, for any step including 0.
    cLinearTween linear0(4.0f, 9.0f, 0.0f);
    cExpoTween expo0(4.0f, 9.0f, 0.0f);
    for (const float dt : {0.0f, 0.5f, 3.0f}) {
        EXPECT_EQ(linear0.step(dt), 4.0f) << dt;
        EXPECT_EQ(expo0.step(dt), 9.0f) << dt;
    }
    // Owners compute durations as (end - start) / acceleration: a ramp down
    // gives a negative one, and the first step lands on the end value.
    cLinearTween linear(10.0f, 4.0f, -2.0f);
    cExpoTween expo(10.0f, 4.0f, -2.0f);
    // A negative duration is not finished before any step; the first step returns the end value
    // and time reads the duration, −2.
    EXPECT_FALSE(linear.isFinished());
    EXPECT_EQ(linear.step(1.0f / 60), 4.0f);
    EXPECT_EQ(expo.step(1.0f / 60), 4.0f);
    EXPECT_TRUE(linear.isFinished());
    EXPECT_TRUE(expo.isFinished());
    EXPECT_EQ(linear.getTime(), -2.0f);
}

TEST(Tween, CopyKeepsTheElapsedTime)
{
    // One step of 1 out of 4; the copy's next step reaches time 2, so 0 + 8 × 2/4 = 4.
    cLinearTween original(0.0f, 8.0f, 4.0f);
    original.step(1.0f);
    cLinearTween copy(original);
    EXPECT_EQ(copy.getTime(), 1.0f);
    EXPECT_EQ(copy.step(1.0f), 4.0f);
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tween-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern holds the created path;
        // failure throws before any member is set.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Reads the whole file; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // reader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(Tween, RoundTripThroughAFileContinuesFromTheSavedTime)
{
    TempFolder folder;
    const std::string path = folder.file("save.bin");
    cExpoTween original(1.5f, -40.0f, 3.0f);
    original.step(0.75f);
    {
        // The scope closes the file before its bytes are read back.
        Engine::cRealFile file(path, Engine::kFileWrite, Engine::kFileCreateAlways);
        original.save(&file);
    }
    // Four little-endian floats: from, to, duration, time.
    const std::vector<uint8_t> bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 16u);
    const float fields[] = {1.5f, -40.0f, 3.0f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &fields[i], 4);
        // Checks the lowest byte first and the highest last for each field, which pins
        // little-endian order.
        EXPECT_EQ(bytes[4 * i], bits & 0xFF) << i;
        EXPECT_EQ(bytes[4 * i + 3], bits >> 24) << i;
    }

    // All-zero fields, so every value checked below must come from the file.
    cExpoTween loaded(0.0f, 0.0f, 0.0f);
    {
        Engine::cRealFile file(path, Engine::kFileRead, Engine::kFileOpenExisting);
        loaded.load(&file);
    }
    EXPECT_EQ(loaded.getTime(), 0.75f);
    // Stepped in lockstep from 0.75; by the third pair time reaches 3 and both hold at −40.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.step(0.75f), original.step(0.75f)) << i;
    EXPECT_TRUE(loaded.isFinished());
}

TEST(Tween, ABadRecordLeavesTheTweenAsItWas)
{
    TempFolder folder;
    const std::string path = folder.file("bad.bin");
    const float nan = std::nanf("");
    const float inf = INFINITY;
    std::vector<std::vector<uint8_t>> records;
    // NaN and infinity as the duration of otherwise full 16-byte records.
    for (const float bad : {nan, inf}) {
        std::vector<uint8_t> bytes(16);
        const float fields[] = {1.0f, 2.0f, bad, 0.5f};
        std::memcpy(bytes.data(), fields, 16);
        records.push_back(bytes);
    }
    records.push_back(std::vector<uint8_t>(15, 0)); // a record cut short
    records.push_back({});
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        writeBytes(path, records[i]);
        // Stepped to 0.25 before each load, so the time check proves the elapsed time was not
        // touched either.
        cLinearTween tween(3.0f, 5.0f, 1.0f);
        tween.step(0.25f);
        Engine::cRealFile file(path, Engine::kFileRead, Engine::kFileOpenExisting);
        tween.load(&file);
        EXPECT_EQ(tween.getFrom(), 3.0f);
        EXPECT_EQ(tween.getTo(), 5.0f);
        EXPECT_EQ(tween.getDuration(), 1.0f);
        EXPECT_EQ(tween.getTime(), 0.25f);
    }
    // Without a stream both do nothing.
    cLinearTween tween(3.0f, 5.0f, 1.0f);
    tween.save(nullptr);
    tween.load(nullptr);
    EXPECT_EQ(tween.getFrom(), 3.0f);
}

} // namespace
