/*
 * Checks the engine's WAVE reader against small RIFF files built in memory with the shared riff,
 * chunk and fmtBody helpers. One table holds playable files with the format and sample bytes each
 * must yield; another holds broken or unplayable files with a fragment of the error text each must
 * produce. Each table is walked by one test, and SCOPED_TRACE names the case that fails. Two
 * further tests read through the in-memory file manager and read the click sound shipped in the
 * source tree, found through BRAX_SOURCE_DIR.
 */
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "audiotest.h"

using namespace audiotest;

namespace {

// One file that must read, with the channel count, sample rate, bits per sample and exact sample
// bytes that readWave must return for it.
struct GoodCase {
    const char* name;
    Bytes file;
    uint32_t channels, rate, bits;
    Bytes samples;
};

// Four bytes make whole frames for mono and stereo 8-bit; the eight 16-bit bytes make four mono or
// two stereo frames, so neither loses a partial frame in any good case.
const Bytes kEight{0x80, 0x90, 0xA0, 0xB0};
const Bytes kSixteen{0x00, 0x10, 0xFF, 0x7F, 0x01, 0x80, 0x34, 0x12};

// Builds a 40-byte extensible format body (tag 0xFFFE) for stereo 8 kHz 16-bit, with the caller's
// byte first in the sub-format GUID: 1 must be read as PCM, 3 must be refused.
Bytes extensibleFmt(const uint8_t subFormat0)
{
    Bytes b = fmtBody(2, 8000, 16, 0xFFFE, 40);
    const uint8_t guid[16] = {subFormat0, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    // Offset 16 holds the extension size, which is 22 bytes in the extensible layout.
    b[16] = 22;
    // The sub-format GUID starts at offset 24, after the valid-bits field and the channel mask.
    std::memcpy(b.data() + 24, guid, 16);
    return b;
}

std::vector<GoodCase> goodCases()
{
    const Bytes fmt16 = fmtBody(1, 8000, 16);
    // In the partial-frame case a stereo 16-bit frame is 4 bytes, so of the 7 data bytes one frame
    // of 4 is kept and 3 are dropped. The odd-size case passes false so the chunk is written
    // without its pad byte.
    return {
        {"mono 8-bit", riff({chunk("fmt ", fmtBody(1, 8000, 8)), chunk("data", kEight)}), 1, 8000, 8, kEight},
        {"stereo 8-bit", riff({chunk("fmt ", fmtBody(2, 11025, 8)), chunk("data", kEight)}), 2, 11025, 8, kEight},
        {"mono 16-bit", riff({chunk("fmt ", fmt16), chunk("data", kSixteen)}), 1, 8000, 16, kSixteen},
        {"stereo 16-bit", riff({chunk("fmt ", fmtBody(2, 44100, 16)), chunk("data", kSixteen)}), 2, 44100, 16,
         kSixteen},
        {"LIST and fact between fmt and data",
         riff({chunk("fmt ", fmt16), chunk("LIST", Bytes(13, 'x')), chunk("fact", {4, 0, 0, 0}),
               chunk("data", kSixteen)}),
         1, 8000, 16, kSixteen},
        {"JUNK before fmt", riff({chunk("JUNK", Bytes(3, 0)), chunk("fmt ", fmt16), chunk("data", kSixteen)}), 1,
         8000, 16, kSixteen},
        {"18-byte format chunk", riff({chunk("fmt ", fmtBody(1, 8000, 16, 1, 18)), chunk("data", kSixteen)}), 1, 8000,
         16, kSixteen},
        {"extensible PCM", riff({chunk("fmt ", extensibleFmt(1)), chunk("data", kSixteen)}), 2, 8000, 16, kSixteen},
        {"partial last frame dropped", riff({chunk("fmt ", fmtBody(2, 8000, 16)), chunk("data", Bytes(7, 1))}), 2,
         8000, 16, Bytes(4, 1)},
        {"odd data chunk without its pad byte", riff({chunk("fmt ", fmtBody(1, 8000, 8)), chunk("data", {1, 2, 3}, false)}),
         1, 8000, 8, {1, 2, 3}},
    };
}

// Every case must read, and data must match exactly, so any extra or missing byte fails it.
TEST(WaveReader, ReadsPlayableFormats)
{
    for (const GoodCase& c : goodCases()) {
        SCOPED_TRACE(c.name);
        Engine::PcmWave wave;
        std::string error;
        ASSERT_TRUE(Engine::readWave(c.file.data(), c.file.size(), wave, error)) << error;
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.sampleRate, c.rate);
        EXPECT_EQ(wave.bitsPerSample, c.bits);
        EXPECT_EQ(wave.data, c.samples);
    }
}

// One file that must be refused, with text that must appear somewhere in the reader's error.
struct BadCase {
    const char* name;
    Bytes file;
    const char* reason; // a fragment of the error text
};

std::vector<BadCase> badCases()
{
    const Bytes fmt16 = fmtBody(1, 8000, 16);
    const Bytes good = riff({chunk("fmt ", fmt16), chunk("data", kSixteen)});
    Bytes notWave = good;
    // Byte 8 is the first letter of the form type after "RIFF" and the 4-byte size, so the file
    // now reads "AAVE".
    notWave[8] = 'A';
    Bytes truncatedData = good;
    // The good file ends with its 8-byte data chunk, so dropping one byte gives the "8 bytes
    // announced, 7 present" error.
    truncatedData.resize(truncatedData.size() - 1);
    Bytes cutInHeader = riff({chunk("fmt ", fmt16)});
    // Three bytes are too few for an 8-byte chunk header, so the reader must report no data chunk
    // instead of a truncated one.
    cutInHeader.insert(cutInHeader.end(), {'d', 'a', 't'});
    Bytes cutInList = riff({chunk("fmt ", fmt16), chunk("LIST", Bytes(20, 0))});
    // The 20-byte LIST chunk loses its last 5 bytes, so its declared size runs past the end of the
    // buffer.
    cutInList.resize(cutInList.size() - 5);
    // The "format chunk cut short" case keeps the 12-byte RIFF header, the fmt chunk's 8-byte
    // header and only the first 10 bytes of its body.
    return {
        {"empty", {}, "not a RIFF/WAVE"},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE"},
        {"not WAVE", notWave, "not a RIFF/WAVE"},
        {"header only", riff({}), "no \"fmt \""},
        {"no data chunk", riff({chunk("fmt ", fmt16)}), "no \"data\""},
        {"chunk header cut short", cutInHeader, "no \"data\""},
        {"data before fmt", riff({chunk("data", kSixteen), chunk("fmt ", fmt16)}), "before"},
        {"format chunk too short", riff({chunk("fmt ", Bytes(fmt16.begin(), fmt16.begin() + 14)), chunk("data", kSixteen)}),
         "chunk size 14"},
        {"format chunk too large", riff({chunk("fmt ", fmtBody(1, 8000, 16, 1, 1024)), chunk("data", kSixteen)}),
         "chunk size 1024"},
        {"format chunk cut short", Bytes(good.begin(), good.begin() + 30), "truncated \"fmt \""},
        {"truncated samples", truncatedData, "truncated sample data: 8 bytes announced, 7 present"},
        {"skipped chunk runs past the end", cutInList, "truncated chunk"},
        {"24-bit samples", riff({chunk("fmt ", fmtBody(1, 8000, 24)), chunk("data", Bytes(6, 0))}), "24 bits"},
        {"float samples", riff({chunk("fmt ", fmtBody(1, 8000, 32, 3)), chunk("data", Bytes(8, 0))}), "format tag 3"},
        {"extensible float", riff({chunk("fmt ", extensibleFmt(3)), chunk("data", kSixteen)}), "format tag 65534"},
        {"four channels", riff({chunk("fmt ", fmtBody(4, 8000, 16)), chunk("data", Bytes(16, 0))}), "channel count 4"},
        {"no channels", riff({chunk("fmt ", fmtBody(0, 8000, 16)), chunk("data", kSixteen)}), "channel count 0"},
        {"zero sample rate", riff({chunk("fmt ", fmtBody(1, 0, 16)), chunk("data", kSixteen)}), "sample rate 0"},
        {"two format chunks", riff({chunk("fmt ", fmt16), chunk("fmt ", fmt16), chunk("data", kSixteen)}), "second"},
    };
}

// A failing read must also reset the output wave, even when it already held data before the call.
TEST(WaveReader, RefusesBrokenAndUnplayableFilesWithAReason)
{
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        Engine::PcmWave wave;
        wave.data = {1, 2, 3}; // left over from an earlier read: must go
        std::string error;
        EXPECT_FALSE(Engine::readWave(c.file.data(), c.file.size(), wave, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(wave.data.empty());
        EXPECT_EQ(wave.channels, 0u);
    }
}

// The Ogg file and the missing name must each give their own full error text, not just a fragment.
TEST(WaveReader, ReadsThroughTheFileManager)
{
    cMemoryFileManager files;
    files.files["sounds/ok.wav"] = riff({chunk("fmt ", fmtBody(1, 8000, 8)), chunk("data", kEight)});
    files.files["sounds/music.ogg"] = Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    Engine::PcmWave wave;
    std::string error;
    EXPECT_TRUE(Engine::readWaveFile(wave, "sounds/ok.wav", &error));
    EXPECT_EQ(wave.data, kEight);
    EXPECT_FALSE(Engine::readWaveFile(wave, "sounds/music.ogg", &error));
    EXPECT_EQ(error, "not a RIFF/WAVE file");
    EXPECT_FALSE(Engine::readWaveFile(wave, "sounds/missing.wav", &error));
    EXPECT_EQ(error, "file not found");
    // The wave held the first read's samples, so this checks that a failing read through the file
    // manager clears them.
    EXPECT_TRUE(wave.data.empty());
}

TEST(WaveReader, ReadsTheShippedClick)
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::FILE* f = std::fopen((std::string(root) + "/data/sounds/click.wav").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer holds at most 64 KiB; the count fread returns becomes the size given to the
    // reader.
    Bytes bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    Engine::PcmWave wave;
    std::string error;
    ASSERT_TRUE(Engine::readWave(bytes.data(), bytes.size(), wave, error)) << error;
    EXPECT_EQ(wave.bitsPerSample, 16u);
    EXPECT_GT(wave.size(), 0u);
}

} // namespace
