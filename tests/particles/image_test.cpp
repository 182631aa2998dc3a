// The kit's image reader and the frame textures made from it.
#include <cstring>

#include <gtest/gtest.h>

#include "BitmapFile.h"
#include "emitter_fixtures.h"
#include "tga_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

/** Memory bytes of each decoded pixel: blue, green, red, alpha. */
std::vector<std::array<uint8_t, 4>> decode(const std::vector<uint8_t>& file, bool* ok = nullptr)
{
    // Pixels are copied out byte by byte, so the expected order is memory order whatever the
    // host's integer layout; a failed decode leaves the result empty.
    CBitmapIO::CMemoryFile source(file.data(), static_cast<int32_t>(file.size()));
    CDecodedImage image;
    const bool decoded = CBitmapFile::Decode(image, source, 255);
    if (ok)
        *ok = decoded;
    std::vector<std::array<uint8_t, 4>> out;
    for (int32_t i = 0; decoded && i < image.m_nWidth * image.m_nHeight; ++i) {
        std::array<uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &image.m_pPixels[i], 4);
        out.push_back(bytes);
    }
    return out;
}

using Px = std::array<uint8_t, 4>;

// One TGA built from a header and body, and the pixels it must decode to.
struct DecodeCase {
    const char* name;
    TgaHeader header;
    std::vector<uint8_t> body;
    std::vector<Px> pixels; // top row first, left to right
};

class PfxTgaDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(PfxTgaDecode, DeliversBlueGreenRedAlphaTopRowFirst)
{
    const DecodeCase& c = GetParam();
    bool ok = false;
    EXPECT_EQ(decode(makeTga(c.header, c.body), &ok), c.pixels);
    EXPECT_TRUE(ok);
}

// TGA header with image type, bits per pixel and size; in the descriptor, 0x20 stores rows
// top-down and 0x10 right to left, as the cases below use them.
TgaHeader header(uint8_t type, uint8_t bits, int16_t w, int16_t h, uint8_t descriptor = 0)
{
    TgaHeader s;
    s.imageType = type;
    s.pixelBits = bits;
    s.width = w;
    s.height = h;
    s.descriptor = descriptor;
    return s;
}

// A one-row image of 8-bit indices into a colour map with entries of entryBits each.
TgaHeader mapped(uint8_t type, uint16_t entries, uint8_t entryBits, int16_t w)
{
    TgaHeader s = header(type, 8, w, 1);
    s.colorMapType = 1;
    s.colorMapLength = entries;
    s.colorMapBits = entryBits;
    return s;
}

// 24-bit pixels get alpha 255; a 5-bit 31 widens to 248 (31 × 8); packet byte 0x81 repeats one
// pixel twice and 0x01 is followed by two raw pixels, and a run may carry into the next row; in
// map15, index 1 picks 0x03E0 (green) and index 0 picks 0x7C00 (red).
INSTANTIATE_TEST_SUITE_P(
    Table, PfxTgaDecode,
    testing::Values(
        // Bottom-up: the second stored row is the top one.
        DecodeCase{"trueColor24BottomUp", header(2, 24, 1, 2), {1, 2, 3, 4, 5, 6}, {{4, 5, 6, 255}, {1, 2, 3, 255}}},
        DecodeCase{"trueColor32TopDown", header(2, 32, 2, 1, 0x20), {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        DecodeCase{"rightToLeft", header(2, 24, 2, 1, 0x10), {1, 2, 3, 4, 5, 6}, {{4, 5, 6, 255}, {1, 2, 3, 255}}},
        // 0x7C1F: red 31, green 0, blue 31.
        DecodeCase{"highColor16", header(2, 16, 1, 1), {0x1F, 0x7C}, {{248, 0, 248, 255}}},
        DecodeCase{"grey", header(3, 8, 2, 1), {9, 200}, {{9, 9, 9, 255}, {200, 200, 200, 255}}},
        DecodeCase{"runPacket", header(10, 24, 2, 1), {0x81, 1, 2, 3}, {{1, 2, 3, 255}, {1, 2, 3, 255}}},
        DecodeCase{"rawPacket", header(10, 24, 2, 1), {0x01, 1, 2, 3, 4, 5, 6}, {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        DecodeCase{"runAcrossRows", header(10, 32, 1, 2, 0x20), {0x81, 1, 2, 3, 4}, {{1, 2, 3, 4}, {1, 2, 3, 4}}},
        DecodeCase{"map15", mapped(1, 2, 15, 2), {0x00, 0x7C, 0xE0, 0x03, 1, 0}, {{0, 248, 0, 255}, {0, 0, 248, 255}}},
        DecodeCase{"map24", mapped(1, 2, 24, 2), {1, 2, 3, 4, 5, 6, 1, 1}, {{4, 5, 6, 255}, {4, 5, 6, 255}}},
        DecodeCase{"map32Rle", mapped(9, 1, 32, 3), {1, 2, 3, 4, 0x82, 0}, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

bool g_engineDecoderCalled = false;

// Engine decoder for the test: records that it ran, refuses inputs under 4 bytes, and otherwise
// returns one pixel 0x11223344, expected in memory as 44 33 22 11 at the end of the next test.
bool fakeEngineDecoder(const uint8_t*, uint32_t size, int32_t* width, int32_t* height, uint32_t** pixels)
{
    g_engineDecoderCalled = true;
    if (size < 4)
        return false;
    *width = *height = 1;
    *pixels = new uint32_t[1]{0x11223344};
    return true;
}

} // namespace

// Each file must fail with no pixels: bodies too short for the header's size, a run cut off, 30000
// × 30000 images backed by 64 bytes, index 2 into a 2-entry map, a mapped type with no map, 257
// map entries, 8-bit map entries, and an image-ID length of 200 in byte 0 with nothing after the
// header.
TEST(PfxTgaReader, RefusesWhatItCannotReadSafely)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    TgaHeader huge = header(2, 32, 30000, 30000);
    TgaHeader hugeRle = header(10, 32, 30000, 30000);
    TgaHeader longMap = mapped(1, 257, 24, 1);
    TgaHeader badEntry = mapped(1, 1, 8, 1);
    const Case cases[] = {
        {"cut short", makeTga(header(2, 24, 2, 2), {1, 2, 3, 4, 5, 6})},
        {"cut inside a run", makeTga(header(10, 24, 4, 1), {0x81, 1, 2, 3, 0x81})},
        {"far more pixels than bytes", makeTga(huge, std::vector<uint8_t>(64, 0))},
        {"far more run pixels than bytes", makeTga(hugeRle, std::vector<uint8_t>(64, 0x80))},
        {"index past the colour map", makeTga(mapped(1, 2, 24, 1), {1, 2, 3, 4, 5, 6, 2})},
        {"colour-mapped without a map", makeTga(header(1, 8, 1, 1), {0})},
        {"colour map over 256 entries", makeTga(longMap, std::vector<uint8_t>(257 * 3 + 1, 0))},
        {"colour-map entry of 8 bits", makeTga(badEntry, {1, 0})},
        {"image id past the end", [] {
             TgaHeader s = header(2, 24, 1, 1);
             auto file = makeTga(s, {});
             file[0] = 200;
             return file;
         }()},
    };
    // No engine decoder, so nothing can take over once the TGA reader refuses.
    SetPfxImageDecoder(nullptr);
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_TRUE(decode(c.file, &ok).empty()) << c.name;
        EXPECT_FALSE(ok) << c.name;
    }
}

// With pixel bits 0 the TGA reader passes the file on; without an engine decoder that fails, and
// with fakeEngineDecoder its one pixel comes back.
TEST(PfxTgaReader, OtherFormatsGoToTheEngineDecoder)
{
    // Pixel bits 0: not a TGA header.
    const std::vector<uint8_t> notTga = makeTga(header(2, 0, 4, 4), {1, 2, 3, 4});
    g_engineDecoderCalled = false;
    bool ok = true;
    decode(notTga, &ok);
    EXPECT_FALSE(ok); // no engine decoder set
    SetPfxImageDecoder(fakeEngineDecoder);
    const auto pixels = decode(notTga, &ok);
    SetPfxImageDecoder(nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(g_engineDecoderCalled);
    EXPECT_EQ(pixels, (std::vector<Px>{{0x44, 0x33, 0x22, 0x11}}));
}

// Two embedded frames, 2 × 1 at 32 bits and 1 × 1 at 24 bits, become two device textures when the
// Scene creates them; pixels arrive as blue, green, red, alpha, with 255 filling the 24-bit alpha.
TEST(PfxTextures, EmbeddedFramesAreDecodedDestroyedAndMadeAgain)
{
    PfxWriter::Effect effect;
    PfxWriter::Shape shape;
    shape.name = "dots";
    shape.id = 1;
    shape.frames = {{solidTga32(2, 1, 10, 20, 30, 40), 2, 1}, {makeTga(header(2, 24, 1, 1), {7, 8, 9}), 1, 1}};
    effect.shapes.push_back(shape);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = plainLayer("dots", 1, 1);
    l.shapeId = 1;
    e.layers.push_back(l);
    effect.emitters.push_back(e);

    SetPfxImageDecoder(nullptr);
    Scene scene(effect); // creates the textures
    EXPECT_EQ(scene.device.texturesAlive, 2);
    ASSERT_EQ(scene.device.bitmaps.size(), 2u);
    EXPECT_EQ(scene.device.bitmaps[0].m_nFormat, kBitmapPixels);
    EXPECT_EQ(scene.device.bitmaps[0].m_nWidth, 2u);

    const auto& frames = static_cast<CPfxFile&>(*scene.file).GetShapes()[0]->m_pFrameList;
    auto* first = static_cast<RecordingGraphicsDevice::Texture*>(frames[0]->m_pTexture);
    auto* second = static_cast<RecordingGraphicsDevice::Texture*>(frames[1]->m_pTexture);
    // Memory order blue, green, red, alpha, as from every other image source.
    uint8_t bytes[4];
    std::memcpy(bytes, &first->pixels[1], 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{10, 20, 30, 40}));
    std::memcpy(bytes, &second->pixels[0], 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{7, 8, 9, 255}));

    // Restore reaches each live texture once; Destroy frees both and clears the frames' pointers,
    // after which Restore finds nothing and Create makes both again.
    scene.file->RestoreTextures();
    EXPECT_EQ(first->restores, 1);
    EXPECT_EQ(second->restores, 1);
    scene.file->DestroyTextures();
    EXPECT_EQ(scene.device.texturesAlive, 0);
    EXPECT_EQ(frames[0]->m_pTexture, nullptr);
    scene.file->RestoreTextures(); // nothing to restore, nothing breaks
    scene.file->CreateTextures();
    EXPECT_EQ(scene.device.texturesAlive, 2);
    EXPECT_NE(frames[1]->m_pTexture, nullptr);
}

// A mesh bitmap embedded in the file is decoded on load into a width-2 bitmap on the device.
TEST(PfxTextures, DecodedMeshBitmapsGoWithTheirFile)
{
    // Pixels left behind are the sanitized pass's leak report.
    PfxWriter::Effect effect;
    effect.mesh.bitmaps.push_back({1, "skin", solidTga32(2, 2, 1, 2, 3, 4)});
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(plainLayer("dots", 1, 1));
    effect.emitters.push_back(e);
    SetPfxImageDecoder(nullptr);
    Scene scene(effect);
    ASSERT_EQ(scene.device.bitmaps.size(), 1u);
    EXPECT_EQ(scene.device.bitmaps[0].m_nFormat, kBitmapPixels);
    EXPECT_EQ(scene.device.bitmaps[0].m_nWidth, 2u);
}

TEST(PfxTextures, ABrokenEmbeddedImageFailsTextureCreation)
{
    PfxWriter::Effect effect;
    PfxWriter::Shape shape;
    shape.name = "bad";
    shape.id = 1;
    // A 4 × 4 24-bit image needs 48 bytes but has 3, so texture creation inside the Scene
    // constructor throws with code −1.
    shape.frames = {{makeTga(header(2, 24, 4, 4), {1, 2, 3}), 1, 1}};
    effect.shapes.push_back(shape);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = plainLayer("dots", 1, 1);
    l.shapeId = 1;
    e.layers.push_back(l);
    effect.emitters.push_back(e);
    try {
        Scene scene(effect);
        FAIL() << "no exception";
    } catch (const PfxGraphics::CPfxGraphicsException& error) {
        EXPECT_STREQ(error.GetMessage(), "Unable to load bitmap");
        EXPECT_EQ(error.GetCode(), -1);
    }
}
