// Frames embedded in particle effect files reach the engine's PNG/JNG/MNG
// decoder through the kit's image hook.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapFile.h"
#include "engine/graphics/imagefixtures.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "trace.h"

namespace {

using Px = std::array<uint8_t, 4>;

class EmbeddedImages : public ::testing::Test {
protected:
    // The engine's decoder is the kit's hook only for the length of each test; removing it keeps
    // other tests from inheriting it.
    void SetUp() override { PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage); }
    void TearDown() override { PfxParticles::SetPfxImageDecoder(nullptr); }

    // The kit's own reader over the bytes; the pixels in memory order.
    static std::vector<Px> decode(const fixtures::Bytes& file)
    {
        PfxParticles::CBitmapIO::CMemoryFile source(file.data(), static_cast<int32_t>(file.size()));
        PfxParticles::CDecodedImage image;
        EXPECT_TRUE(PfxParticles::CBitmapFile::Decode(image, source, 255));
        // One 4-byte pixel per width times height; an empty image copies nothing, so a null pixel
        // pointer is never read.
        std::vector<Px> out(static_cast<size_t>(image.m_nWidth) * static_cast<size_t>(image.m_nHeight));
        if (!out.empty())
            std::memcpy(out.data(), image.m_pPixels, out.size() * 4);
        return out;
    }
};

TEST_F(EmbeddedImages, PngAndMngFramesDecodeToBlueGreenRedAlpha)
{
    // Two RGBA pixels, opaque red then blue at alpha 128, come back as blue, green, red, alpha:
    // {0, 0, 255, 255} and {255, 0, 0, 128}; the same frame inside an MNG decodes alike.
    const fixtures::Bytes rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const fixtures::Bytes png = fixtures::makePng(2, 1, fixtures::kRgba, rgba);
    EXPECT_EQ(decode(png), (std::vector<Px>{{0, 0, 255, 255}, {255, 0, 0, 128}}));
    EXPECT_EQ(decode(fixtures::makeMng(2, 1, png)), (std::vector<Px>{{0, 0, 255, 255}, {255, 0, 0, 128}}));
}

TEST_F(EmbeddedImages, BrokenFramesThrowTheDecodersText)
{
    const fixtures::Bytes png = fixtures::makePng(2, 2, fixtures::kRgb, fixtures::fill(2, 2, {1, 2, 3}));
    // Half a PNG: the decode throws the engine string carrying the decoder's text, and the image
    // keeps no pixels.
    const fixtures::Bytes cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    PfxParticles::CBitmapIO::CMemoryFile source(cut.data(), static_cast<int32_t>(cut.size()));
    PfxParticles::CDecodedImage image;
    try {
        PfxParticles::CBitmapFile::Decode(image, source, 255);
        FAIL() << "no exception";
    } catch (const Engine::cString<std::string>& text) {
        EXPECT_EQ(text, "Error mng_read.");
    }
    EXPECT_EQ(image.m_pPixels, nullptr);
}

} // namespace
