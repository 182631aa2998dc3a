/*
 * Tests the engine's image decoders on small files built in memory by the fixtures: recognition
 * from the first bytes, RAW headers and pixel formats, PNG, JPEG, JNG and MNG decoding, the
 * refusal of broken or oversized files, and readImageSize against what decoding finds.
 * decodeTextureImage fills a cImage, with 32-bit pixels stored blue, green, red, alpha, and leaves
 * it empty with width 0 when it refuses a file. decodeImage and decodeJpeg hand back a pixel
 * buffer instead; the tests release it with std::free, and decodeImage reports failure by throwing
 * a cString holding the error text.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "image.h"
#include "trace.h"

using Engine::cImage;
using Engine::ePixelFormat;
using fixtures::Bytes;

namespace {

// A pixel of a decoded 32-bit image as (blue, green, red, alpha).
Bytes bgraAt(const cImage& image, int x, int y)
{
    // Rows are pitch bytes apart and pixels 4 bytes wide, so in a 2-wide image with pitch 8 the
    // pixel (1, 1) starts at byte 12.
    const size_t at = size_t(y) * image.pitch + size_t(x) * 4;
    return Bytes(image.pixels.begin() + at, image.pixels.begin() + at + 4);
}

void expectNear(const Bytes& actual, const Bytes& expected, int tolerance)
{
    // A size mismatch ends only this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "byte " << i;
}

bool decode(const Bytes& file, cImage& image)
{
    // Passes the whole file with its size; the result says whether image was filled.
    return Engine::decodeTextureImage(file.data(), file.size(), image);
}

// Cuts the entropy-coded data of a JPEG in half (the headers stay whole).
Bytes cutJpegScan(const Bytes& jpeg)
{
    // Searches from byte 2, past the start marker, for the first 0xFF 0xDA start-of-scan marker
    // and keeps everything up to halfway between it and the end; a file without one comes back
    // whole.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            return Bytes(jpeg.begin(), jpeg.begin() + (i + jpeg.size()) / 2);
    return jpeg;
}

// The same JPEG with its frame header declaring another size.
Bytes withJpegSize(Bytes jpeg, uint16_t width, uint16_t height)
{
    // Finds the first baseline frame header, 0xFF 0xC0; after its two length bytes and one
    // precision byte come the height, then the width, each big-endian, at offsets 5 to 8. The
    // bound keeps offset 8 inside the file.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

} // namespace

TEST(ImageRecognition, FirstBytesAtTheEdges)
{
    // A 48-byte block with PVR! in its last four bytes; one more byte makes it recognised.
    Bytes pvr48(48, 0);
    std::memcpy(pvr48.data() + 44, "PVR!", 4);
    Bytes pvr49 = pvr48;
    pvr49.push_back(0);
    const struct {
        const char* name;
        Bytes bytes;
        bool supported;
    } cases[] = {
        {"RAW alone", {'R', 'A', 'W'}, false},
        {"RAW and a format byte", {'R', 'A', 'W', 9}, true},
        {"PNG", {0x89, 'P', 'N', 'G'}, true},
        {"JNG", {0x8B, 'J', 'N', 'G'}, true},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, true},
        {"JPEG, three bytes", {0xFF, 0xD8, 0xFF}, false},
        {"MNG", {0x8A, 'M', 'N', 'G'}, false},
        {"BMP", {'B', 'M', 0, 0}, false},
        {"PVR! in 48 bytes", pvr48, false},
        {"PVR! in 49 bytes", pvr49, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::isSupportedImage(c.bytes.data(), int32_t(c.bytes.size())), c.supported) << c.name;
    // Null data is refused even with a size given.
    EXPECT_FALSE(Engine::isSupportedImage(nullptr, 8));
}

TEST(ImageRaw, EachFormatGivesRedThenBlue)
{
    // Two pixels, pure red then pure blue, in each format's little-endian layout.
    const struct {
        uint8_t formatByte;
        ePixelFormat format;
        Bytes pixels;
    } cases[] = {
        {1, ePixelFormat::R5G6B5, {0x00, 0xF8, 0x1F, 0x00}},
        {2, ePixelFormat::A4R4G4B4, {0x00, 0xFF, 0x0F, 0xF0}},
        {3, ePixelFormat::A1R5G5B5, {0x00, 0xFC, 0x1F, 0x80}},
        {0, ePixelFormat::A8R8G8B8, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
        {7, ePixelFormat::A8R8G8B8, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
    };
    // Format bytes 1, 2 and 3 give 16-bit formats whose pixels are kept as stored, and 0 and 7
    // both give 32-bit pixels; red in R5G6B5 is 0xF800, stored low byte first as 00 F8.
    for (const auto& c : cases) {
        cImage image;
        ASSERT_TRUE(decode(fixtures::makeRaw(c.formatByte, 2, 1, c.pixels), image)) << int(c.formatByte);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        // Pitch is width times bytes per pixel: 2 x 2 = 4 for the 16-bit formats, 2 x 4 = 8 for
        // 32-bit.
        EXPECT_EQ(image.pitch, c.pixels.size());
        EXPECT_EQ(image.pixels, c.pixels) << int(c.formatByte);
    }
}

TEST(ImageRaw, RowsAreReadFromTheTopWithoutPadding)
{
    const Bytes pixels = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    cImage image;
    ASSERT_TRUE(decode(fixtures::makeRaw(1, 3, 2, pixels), image));
    // 3 pixels of 2 bytes give a pitch of 6, and the rows follow in file order with no gap.
    EXPECT_EQ(image.pitch, 6u);
    EXPECT_EQ(image.pixels, pixels);
}

TEST(ImageRaw, BadHeadersAreRefused)
{
    // Eight bytes: two 32-bit pixels, making one row.
    const Bytes two32 = fixtures::fill(2, 1, {1, 2, 3, 4});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"width 0", fixtures::makeRaw(0, 0, 1, two32)},
        {"height 0", fixtures::makeRaw(0, 2, 0, two32)},
        {"one byte short", fixtures::makeRaw(0, 2, 1, Bytes(two32.begin(), two32.end() - 1))},
        {"header cut", Bytes{'R', 'A', 'W', 1, 2, 0, 1}},
        {"huge size, no pixels", fixtures::makeRaw(0, 65535, 65535, {})},
        {"R5G6B5 pixels cut", fixtures::makeRaw(1, 2, 1, {0, 0})},
    };
    for (const auto& c : cases) {
        cImage image;
        // Set beforehand, so the check below proves that a refused file resets the width to 0.
        image.width = 5;
        EXPECT_FALSE(decode(c.file, image)) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

TEST(ImagePng, AlphaIsKeptAndBytesAreBlueGreenRedAlpha)
{
    // Four RGBA pixels: opaque red, transparent blue, green at half alpha, opaque white.
    const Bytes rgba = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 128, 255, 255, 255, 255};
    cImage image;
    ASSERT_TRUE(decode(fixtures::makePng(2, 2, fixtures::kRgba, rgba), image));
    EXPECT_EQ(image.format, ePixelFormat::A8R8G8B8);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // 2 pixels of 4 bytes give a pitch of 8.
    EXPECT_EQ(image.pitch, 8u);
    EXPECT_EQ(bgraAt(image, 0, 0), (Bytes{0, 0, 255, 255}));
    // A fully transparent pixel keeps only its alpha: the canvas is composed over.
    EXPECT_EQ(bgraAt(image, 1, 0)[3], 0);
    EXPECT_EQ(bgraAt(image, 0, 1), (Bytes{0, 255, 0, 128}));
    EXPECT_EQ(bgraAt(image, 1, 1), (Bytes{255, 255, 255, 255}));
}

TEST(ImagePng, GreyAndRgbComeOutOpaque)
{
    cImage grey;
    // A 1 x 2 grey image of black over white, then a single magenta RGB pixel; both gain alpha
    // 255.
    ASSERT_TRUE(decode(fixtures::makePng(1, 2, fixtures::kGrey, {0, 255}), grey));
    EXPECT_EQ(bgraAt(grey, 0, 0), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(bgraAt(grey, 0, 1), (Bytes{255, 255, 255, 255}));
    cImage rgb;
    ASSERT_TRUE(decode(fixtures::makePng(1, 1, fixtures::kRgb, {255, 0, 255}), rgb));
    EXPECT_EQ(bgraAt(rgb, 0, 0), (Bytes{255, 0, 255, 255}));
}

TEST(ImageJpeg, ColourAndGreyDecodeOpaque)
{
    cImage colour;
    // JPEG is lossy, so channels are compared within a tolerance; RGB 200, 40, 10 reads back as
    // blue 10, green 40, red 200.
    ASSERT_TRUE(decode(fixtures::makeJpeg(16, 8, 3, fixtures::fill(16, 8, {200, 40, 10})), colour));
    EXPECT_EQ(colour.width, 16);
    EXPECT_EQ(colour.height, 8);
    expectNear(bgraAt(colour, 0, 0), {10, 40, 200, 255}, 4);
    expectNear(bgraAt(colour, 15, 7), {10, 40, 200, 255}, 4);

    // One component: widened to three equal samples, never read as three bytes a pixel.
    cImage grey;
    ASSERT_TRUE(decode(fixtures::makeJpeg(9, 7, 1, fixtures::fill(9, 7, {128})), grey));
    EXPECT_EQ(grey.width, 9);
    // 9 x 7 pixels of 4 bytes each make 252 bytes.
    EXPECT_EQ(grey.pixels.size(), 9u * 7 * 4);
    expectNear(bgraAt(grey, 8, 6), {128, 128, 128, 255}, 2);
}

TEST(ImageJpeg, BrokenDataIsRefusedAndTheProcessGoesOn)
{
    // 64 x 64, so that the scan is long enough to be cut.
    const Bytes jpeg = fixtures::makeJpeg(64, 64, 3, fixtures::fill(64, 64, {1, 2, 3}));
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"only the start marker", Bytes{0xFF, 0xD8}},
        {"garbage after the start marker", Bytes{0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A}},
        {"headers only", Bytes(jpeg.begin(), jpeg.begin() + 200)},
        {"scan cut in half", cutJpegScan(jpeg)},
        {"declared 60000 x 60000", withJpegSize(jpeg, 60000, 60000)},
        {"declared 0 wide", withJpegSize(jpeg, 0, 64)},
    };
    for (const auto& c : cases) {
        cImage image;
        EXPECT_FALSE(decode(c.file, image)) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
        int32_t width = 0;
        int32_t height = 0;
        // A non-null sentinel, so the check below proves decodeJpeg sets pixels to null when it
        // refuses a file.
        uint8_t* pixels = reinterpret_cast<uint8_t*>(1);
        EXPECT_FALSE(Engine::decodeJpeg(c.file.data(), uint32_t(c.file.size()), width, height, pixels)) << c.name;
        EXPECT_EQ(pixels, nullptr) << c.name;
    }
}

TEST(ImageJng, ColourWithAndWithoutAlpha)
{
    // A JPEG of RGB 0, 0, 250 wrapped in JNG, first without and then with an alpha channel whose
    // first sample is 0.
    const Bytes jpeg = fixtures::makeJpeg(8, 8, 3, fixtures::fill(8, 8, {0, 0, 250}));
    cImage plain;
    ASSERT_TRUE(decode(fixtures::makeJng(8, 8, jpeg), plain));
    EXPECT_EQ(plain.width, 8);
    EXPECT_EQ(plain.height, 8);
    expectNear(bgraAt(plain, 3, 3), {250, 0, 0, 255}, 4);

    Bytes alpha = fixtures::fill(8, 8, {255});
    alpha[0] = 0;
    cImage masked;
    ASSERT_TRUE(decode(fixtures::makeJng(8, 8, jpeg, alpha), masked));
    // Only the masked pixel loses its alpha; the others stay opaque.
    EXPECT_EQ(bgraAt(masked, 0, 0)[3], 0);
    expectNear(bgraAt(masked, 7, 7), {250, 0, 0, 255}, 4);
}

TEST(ImageMng, TheDecoderTakesMngButTexturesDoNot)
{
    const Bytes mng = fixtures::makeMng(2, 1, fixtures::makePng(2, 1, fixtures::kRgba, {255, 0, 0, 255, 0, 255, 0, 255}));
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    // decodeImage accepts MNG and gives a buffer the test releases with std::free; the embedded
    // PNG's RGBA pixels come back as blue, green, red, alpha.
    Engine::decodeImage(mng.data(), mng.size(), width, height, pixels);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(Bytes(pixels, pixels + 8), (Bytes{0, 0, 255, 255, 0, 255, 0, 255}));
    std::free(pixels);

    cImage image;
    // decodeTextureImage refuses the same bytes.
    EXPECT_FALSE(decode(mng, image));
}

TEST(ImageMng, TruncatedAndOversizeFilesAreRefused)
{
    const Bytes png = fixtures::makePng(32, 32, fixtures::kRgb, fixtures::fill(32, 32, {9, 8, 7}));
    // A PNG signature, then an IHDR declaring a width and height of 0x00010000 = 65536 each, then
    // the original file after its own IHDR: 8 signature bytes plus a 25-byte IHDR chunk end at
    // offset 33.
    Bytes huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    fixtures::appendChunk(huge, "IHDR", {0, 1, 0, 0, 0, 1, 0, 0, 8, 6, 0, 0, 0});
    huge.insert(huge.end(), png.begin() + 33, png.end());
    const Bytes jng = fixtures::makeJng(8, 8, fixtures::makeJpeg(8, 8, 3, fixtures::fill(8, 8, {1, 2, 3})));
    const struct {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"PNG cut in its data", Bytes(png.begin(), png.begin() + png.size() / 2), "Error mng_read."},
        {"PNG without its end", Bytes(png.begin(), png.end() - 12), "Error mng_read."},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8), "Error mng_read."},
        {"PNG declaring 65536 x 65536", huge, "Image too large."},
        {"JNG cut in its data", Bytes(jng.begin(), jng.begin() + jng.size() / 2), "Error mng_read."},
    };
    for (const auto& c : cases) {
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        // A file that decodes counts as a test failure, and its buffer is freed.
        try {
            Engine::decodeImage(c.file.data(), c.file.size(), width, height, pixels);
            ADD_FAILURE() << c.name << " was decoded";
            std::free(pixels);
        } catch (const Engine::cString<std::string>& error) {
            EXPECT_EQ(error, c.error) << c.name;
        }
        cImage image;
        // The texture decoder must refuse the same file by returning false, not by throwing.
        EXPECT_FALSE(decode(c.file, image)) << c.name;
    }
}

// What a texture knows before its first use: the header's size agrees with
// the decoder's, and a header it cannot trust gives no size at all (the
// texture then decodes at once and reports the fault where it loads).
TEST(ImageSize, HeadersDeclareTheSizeTheDecoderFinds)
{
    // Odd sizes such as 9 x 5 and 7 x 3 check that the size is taken from the header and not
    // rounded.
    const Bytes jpeg = fixtures::makeJpeg(9, 5, 3, fixtures::fill(9, 5, {1, 2, 3}));
    const Bytes png = fixtures::makePng(7, 3, fixtures::kRgb, fixtures::fill(7, 3, {1, 2, 3}));
    // A PNG cut at 40 bytes still holds its whole IHDR, which ends at 33; one cut at 23 loses the
    // last byte of the height, which fills bytes 20 to 23.
    const struct {
        const char* what;
        Bytes file;
        int32_t width, height; // 0: no size
    } cases[] = {
        {"png", png, 7, 3},
        {"jpeg", jpeg, 9, 5},
        {"jng", fixtures::makeJng(9, 5, jpeg), 9, 5},
        {"raw", fixtures::makeRaw(1, 6, 2, Bytes(24, 0)), 6, 2},
        {"png cut in its pixels", Bytes(png.begin(), png.begin() + 40), 7, 3},
        {"jpeg cut in its scan", cutJpegScan(jpeg), 9, 5},
        {"png cut in its header", Bytes(png.begin(), png.begin() + 23), 0, 0},
        {"jpeg of zero width", withJpegSize(jpeg, 0, 5), 0, 0},
        {"jpeg without a frame header", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9}, 0, 0},
        {"jpeg segment running past the end", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0x00}, 0, 0},
        {"raw wider than any texture", fixtures::makeRaw(0, 8193, 1, {}), 0, 0},
        {"mng", fixtures::makeMng(1, 1, fixtures::makePng(1, 1, fixtures::kRgb, {1, 2, 3})), 0, 0},
        {"bmp", Bytes{'B', 'M', 0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t width = 0, height = 0;
        // readImageSize succeeds exactly when a size is expected, and on failure leaves width and
        // height at 0.
        EXPECT_EQ(Engine::readImageSize(c.file.data(), c.file.size(), width, height), c.width != 0) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        cImage image;
        // Decoding is compared only where it succeeds, since the cut files still report a size but
        // may not decode.
        if (c.width != 0 && decode(c.file, image)) {
            EXPECT_EQ(image.width, c.width) << c.what;
            EXPECT_EQ(image.height, c.height) << c.what;
        }
    }
}
