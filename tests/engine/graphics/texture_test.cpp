// Texture resources through the renderer on the recording device: loading
// through the file manager, sizes and extents, the renderer's memory counter,
// atlases, and the renderer's image masks.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "engine/xml/memfiles.h"
#include "file/profiler.h"
#include "graphics/cgraphics.h"
#include "graphics_fakes.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "trace.h"

using Engine::cTexture;
using fixtures::Bytes;
using namespace Platform::gpu;

namespace {

// Memory files hold std::string, so the fixture's bytes are copied over one for one.
std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The bytes of a texture's level, row after row without the pitch's padding.
Bytes readTexture(iTexture* texture)
{
    // Only width × bytes-per-pixel bytes are kept from each row. The pitch may be wider, and
    // stepping line by the pitch skips that gap.
    const TextureDesc desc = texture->getDesc();
    LockedRect locked{};
    // The texture is locked read-only and unlocked before returning, so later calls in the test
    // can lock it again.
    EXPECT_EQ(texture->lockRect(locked, LockReadOnly), Result::Ok);
    const size_t row = size_t(desc.width) * bytesPerPixel(desc.format);
    Bytes out;
    for (uint32_t y = 0; y < desc.height; ++y) {
        const auto* line = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        out.insert(out.end(), line, line + row);
    }
    texture->unlockRect();
    return out;
}

class Textures : public ::testing::Test {
protected:
    graphicstest::cHostState m_host;
    // m_host and m_files are declared before m_graphics, so they are built before it and destroyed
    // after it.
    std::unique_ptr<test::cMemFileManager> m_files = std::make_unique<test::cMemFileManager>();
    std::unique_ptr<Engine::cGraphics> m_graphics =
        std::make_unique<Engine::cGraphics>(std::make_unique<graphicstest::cFakeHost>(m_host));

    // Bytes of texture memory as the renderer's counter reports them.
    uint32_t memory() const { return m_graphics->getTextureMemory(); }
};

TEST_F(Textures, MissingFileLeavesAnEmptyTexture)
{
    // The texture is built directly rather than through a manager, and its name has no file in
    // m_files.
    auto texture = std::make_unique<cTexture>("textures/none.png");
    EXPECT_EQ(texture->getDeviceTexture(), nullptr);
    EXPECT_EQ(texture->getTextureWidth(), 0);
    EXPECT_EQ(texture->getImageHeight(), 0);
    // An empty texture still reports full extents of 1 and a half texel of 0.
    EXPECT_EQ(texture->getUExtent(), 1.0f);
    EXPECT_EQ(texture->getVExtent(), 1.0f);
    EXPECT_EQ(texture->getHalfTexelU(), 0.0f);
    texture.reset();
    // Nothing was ever counted, so destroying the texture leaves the counter at 0.
    EXPECT_EQ(memory(), 0u);
}

// A trace listener that appends each line to the vector passed as context.
void collectLine(const std::string& line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); }

// A file that does not decode leaves an empty texture, and says which file and why.
TEST_F(Textures, UnrecognisedDataLeavesAnEmptyTextureAndSaysWhy)
{
    const Bytes png = fixtures::makePng(4, 4, fixtures::kRgb, Bytes(48, 7));
    // 'BM' followed by 60 zero bytes.
    m_files->add("a.bmp", std::string("BM") + std::string(60, '\0'));
    // A well-formed MNG is still refused; its reason is only checked for being present.
    m_files->add("a.mng", text(fixtures::makeMng(1, 1, fixtures::makePng(1, 1, fixtures::kRgb, {1, 2, 3}))));
    m_files->add("cut.png", text(Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))));
    // Format 0 at 64 × 64 needs 64 × 64 × 4 = 16384 pixel bytes. Only 16 are given, which matches
    // the expected reason.
    m_files->add("big.raw", text(fixtures::makeRaw(0, 64, 64, Bytes(16, 1))));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"a.bmp", "not an image the texture loader reads"},
        {"a.mng", ""},
        {"cut.png", "Error"},
        {"big.raw", "needs 16384 bytes of pixels, the file holds 16"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The listener is set for each case, so each case's lines are collected apart from the
        // others'.
        Engine::setTraceListener(&collectLine, &lines);
        {
            // Scoped so the texture is destroyed, and its memory released, before the listener is
            // removed and the counter is checked.
            cTexture texture(c.name);
            EXPECT_EQ(texture.getDeviceTexture(), nullptr) << c.name;
        }
        Engine::setTraceListener(nullptr, nullptr);
        EXPECT_EQ(memory(), 0u) << c.name;
        const std::string expected = std::string("(EE) Texture '") + c.name + "' could not be decoded: ";
        // rfind with position 0 acts as a starts-with test.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(expected, 0) == 0; });
        ASSERT_NE(line, lines.end()) << c.name;
        // The search starts at the prefix's end. An empty reason, as for a.mng, matches there at
        // once, so the next check makes sure that some text follows.
        EXPECT_NE(line->find(c.reason, expected.size()), std::string::npos) << *line;
        EXPECT_GT(line->size(), expected.size()) << "a reason follows";
    }
}

TEST_F(Textures, PngLoadsIntoATextureOfItsSize)
{
    // Six RGBA pixels in row order: red, green, blue at half alpha, then white, black, and all 9s.
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 9};
    m_files->add("Textures/Pic.png", text(fixtures::makePng(3, 2, fixtures::kRgba, rgba)));
    // The profiler is reset so the getResourceCount check below counts only this texture's decode.
    Engine::resetFileProfiler();
    {
        cTexture texture("textures/pic.png");
        ASSERT_NE(texture.getDeviceTexture(), nullptr);
        const TextureDesc desc = texture.getDeviceTexture()->getDesc();
        EXPECT_EQ(desc.format, Format::A8R8G8B8);
        EXPECT_EQ(desc.pool, Pool::Managed);
        EXPECT_EQ(texture.getTextureWidth(), 3);
        EXPECT_EQ(texture.getTextureHeight(), 2);
        EXPECT_EQ(texture.getImageWidth(), 3);
        EXPECT_EQ(texture.getImageHeight(), 2);
        EXPECT_EQ(texture.getUExtent(), 1.0f);
        // Half a texel in texture coordinates: 0.5 / 3 across and 0.5 / 2 = 0.25 down.
        EXPECT_FLOAT_EQ(texture.getHalfTexelU(), 0.5f / 3);
        EXPECT_FLOAT_EQ(texture.getHalfTexelV(), 0.25f);
        const Bytes pixels = readTexture(texture.getDeviceTexture());
        // A8R8G8B8 lies in memory as B, G, R, A, so red (255, 0, 0, 255) reads 0, 0, 255, 255 and
        // half-alpha blue reads 255, 0, 0, 128.
        EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 12), (Bytes{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 128}));
        // 3 × 2 pixels × 4 bytes = 24.
        EXPECT_EQ(memory(), 3u * 2 * 4);
        EXPECT_EQ(Engine::g_fileProfiler.getResourceCount, 1u);
    }
    // Destroying the texture takes its 24 bytes back off the counter.
    EXPECT_EQ(memory(), 0u);
}

TEST_F(Textures, RawKeepsItsSixteenBitFormat)
{
    // Two little-endian R5G6B5 pixels, 0xF800 then 0x001F.
    m_files->add("r.raw", text(fixtures::makeRaw(1, 2, 1, {0x00, 0xF8, 0x1F, 0x00})));
    cTexture texture("r.raw");
    ASSERT_NE(texture.getDeviceTexture(), nullptr);
    EXPECT_EQ(texture.getDeviceTexture()->getDesc().format, Format::R5G6B5);
    // The bytes are kept as given, not widened to 32 bits.
    EXPECT_EQ(readTexture(texture.getDeviceTexture()), (Bytes{0x00, 0xF8, 0x1F, 0x00}));
    // The counter still charges 4 bytes per pixel, 8 here, although the texture itself holds 4
    // bytes.
    EXPECT_EQ(memory(), 2u * 1 * 4);
}

// The device-reset path: a texture that was drawn comes back from its file
// at once; one that never was goes on waiting for its first use.
TEST_F(Textures, UnloadThenReloadMakesOneTextureAndCountsItAgain)
{
    m_files->add("t.png", text(fixtures::makePng(4, 4, fixtures::kRgb, fixtures::fill(4, 4, {1, 2, 3}))));
    cTexture texture("t.png");
    // Construction alone counts 4 × 4 × 4 = 64 bytes.
    ASSERT_EQ(memory(), 64u);
    ASSERT_NE(texture.getDeviceTexture(), nullptr);
    texture.unload();
    EXPECT_EQ(texture.getDeviceTexture(), nullptr);
    EXPECT_EQ(texture.getTextureWidth(), 4);
    // unload drops the device texture but keeps the sizes and the counted bytes.
    EXPECT_EQ(memory(), 64u);
    texture.reload();
    ASSERT_NE(texture.getHeldDeviceTexture(), nullptr);
    // The reloaded texture is counted on top of the first one, 64 + 64.
    EXPECT_EQ(memory(), 128u);
    EXPECT_EQ(m_files->opens, 3) << "the header, the first use, the reload";

    // This texture is never drawn, so reload leaves it deferred, and the getDeviceTexture call
    // below is what decodes it.
    cTexture waiting("t.png");
    waiting.unload();
    waiting.reload();
    EXPECT_TRUE(waiting.isDeferred());
    EXPECT_EQ(waiting.getHeldDeviceTexture(), nullptr);
    EXPECT_NE(waiting.getDeviceTexture(), nullptr);
}

// Sizes, extents and memory are there at once; the pixels are decoded only
// when the device texture is first asked for, and only once.
TEST_F(Textures, ANamedTextureIsDecodedOnItsFirstUse)
{
    // An 8 × 4 image with 3 components; the same stream is stored alone as j.jpg and wrapped as
    // g.jng.
    const Bytes jpeg = fixtures::makeJpeg(8, 4, 3, fixtures::fill(8, 4, {9, 9, 9}));
    m_files->add("p.png", text(fixtures::makePng(3, 2, fixtures::kRgb, fixtures::fill(3, 2, {1, 2, 3}))));
    m_files->add("j.jpg", text(jpeg));
    m_files->add("g.jng", text(fixtures::makeJng(8, 4, jpeg)));
    m_files->add("r.raw", text(fixtures::makeRaw(1, 2, 1, {0x00, 0xF8, 0x1F, 0x00})));
    const struct {
        const char* name;
        int32_t width, height;
    } cases[] = {{"p.png", 3, 2}, {"j.jpg", 8, 4}, {"g.jng", 8, 4}, {"r.raw", 2, 1}};
    for (const auto& c : cases) {
        Engine::resetFileProfiler();
        cTexture texture(c.name);
        // Only the header has been read at this point: sizes, half texel and counted bytes are
        // known, but no pixels have been decoded.
        EXPECT_TRUE(texture.isDeferred()) << c.name;
        EXPECT_EQ(texture.getHeldDeviceTexture(), nullptr) << c.name;
        EXPECT_EQ(Engine::g_fileProfiler.getResourceCount, 0u) << c.name << ": nothing decoded yet";
        EXPECT_EQ(texture.getImageWidth(), c.width) << c.name;
        EXPECT_EQ(texture.getTextureHeight(), c.height) << c.name;
        EXPECT_FLOAT_EQ(texture.getHalfTexelU(), 0.5f / float(c.width)) << c.name;
        // Bytes are charged before any decode: p.png costs 3 × 2 × 4 = 24 and r.raw costs 2 × 1 ×
        // 4 = 8.
        EXPECT_EQ(memory(), uint32_t(c.width * c.height * 4)) << c.name;

        iTexture* device = texture.getDeviceTexture();
        ASSERT_NE(device, nullptr) << c.name;
        EXPECT_FALSE(texture.isDeferred()) << c.name;
        EXPECT_EQ(device->getDesc().width, uint32_t(c.width)) << c.name;
        // A second call returns the same pointer, after one decode and with the bytes still
        // counted once.
        EXPECT_EQ(texture.getDeviceTexture(), device) << c.name;
        EXPECT_EQ(Engine::g_fileProfiler.getResourceCount, 1u) << c.name;
        EXPECT_EQ(memory(), uint32_t(c.width * c.height * 4)) << c.name << ": counted once";
    }
    // Each case's texture went out of scope at the end of its iteration, so nothing is left
    // counted.
    EXPECT_EQ(memory(), 0u);
}

// A header that reads well over pixels that do not: the first use reports the
// file as a load would have, and the texture is then empty like a missing one.
TEST_F(Textures, PixelsDamagedBehindAGoodHeaderFailOnTheFirstUse)
{
    const Bytes png = fixtures::makePng(16, 16, fixtures::kRgb, fixtures::fill(16, 16, {1, 2, 3}));
    // Half the file is kept: the header still reads, but the image data is cut short.
    m_files->add("cut.png", text(Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))));
    std::vector<std::string> lines;
    Engine::setTraceListener(&collectLine, &lines);
    {
        cTexture texture("cut.png");
        EXPECT_TRUE(texture.isDeferred());
        EXPECT_EQ(texture.getImageWidth(), 16);
        // 16 × 16 × 4 = 1024 bytes are counted from the header before any decode.
        EXPECT_EQ(memory(), 16u * 16 * 4);
        EXPECT_FALSE(texture.isUndecodable());
        // The first use tries the decode, fails, and logs the one error line that is counted at
        // the end.
        EXPECT_EQ(texture.getDeviceTexture(), nullptr);
        EXPECT_FALSE(texture.isDeferred());
        EXPECT_TRUE(texture.isUndecodable()) << "its quads draw nothing";
        // The failure is remembered, so a second call neither decodes again nor logs a second
        // line.
        EXPECT_EQ(texture.getDeviceTexture(), nullptr) << "tried once";
        EXPECT_EQ(texture.getTextureWidth(), 0);
        EXPECT_EQ(texture.getImageHeight(), 0);
        EXPECT_EQ(texture.getUExtent(), 1.0f);
        EXPECT_EQ(texture.getHalfTexelV(), 0.0f);
        // The 1024 bytes are taken back as soon as the decode fails, not when the texture is
        // destroyed.
        EXPECT_EQ(memory(), 0u);
    }
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_EQ(memory(), 0u);
    // Exactly one line, so the second getDeviceTexture call did not try the decode again.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("(EE) Texture 'cut.png' could not be decoded: Error", 0) == 0; }),
              1);
}

TEST_F(Textures, ManagerLoadsByNameAndResolvesAtlasSubTextures)
{
    // The atlas path uses a backslash and mixed case, yet the manager finds it as atlas/ui.png.
    m_files->add("atlases.xml", "<atlases><a Path=\"Atlas\\UI.png\" Map=\"atlas/ui.xml\"/></atlases>");
    // The sub-texture UI\Button.png sits at 0,0 with size 2 × 1, inside the 2 × 2 atlas image.
    m_files->add("atlas/ui.xml", "<map><t Name=\"UI\\Button.png\" Pos=\"0,0\" Size=\"2,1\"/></map>");
    m_files->add("atlas/ui.png", text(fixtures::makePng(2, 2, fixtures::kGrey, {0, 255, 255, 0})));
    m_files->add("logo.JPG", text(fixtures::makeJpeg(8, 8, 3, fixtures::fill(8, 8, {9, 9, 9}))));
    Engine::cResourceManager manager;

    cTexture* button = manager.getTexture("ui/button.png");
    ASSERT_NE(button, nullptr);
    // Both names reach the same atlas texture object.
    EXPECT_EQ(button, manager.getTexture("ATLAS/ui.png"));
    EXPECT_TRUE(manager.isFromAtlas(button));
    EXPECT_EQ(button->getName(), "atlas/ui.png");
    // One reference per lookup, from ui/button.png and from ATLAS/ui.png.
    EXPECT_EQ(button->getRefCount(), 2);
    ASSERT_NE(button->getDeviceTexture(), nullptr);
    EXPECT_EQ(button->getImageWidth(), 2);

    // The file is named logo.JPG; it is asked for under that name and then found again as
    // logo.jpg.
    manager.getResource("logo.JPG");
    auto* logo = dynamic_cast<cTexture*>(manager.findResource("logo.jpg"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isFromAtlas());
    EXPECT_EQ(logo->getTextureWidth(), 8);
    // The 2 × 2 atlas at 16 bytes plus the 8 × 8 logo at 256, 272 in all; the button adds nothing
    // of its own.
    EXPECT_EQ(memory(), 2u * 2 * 4 + 8 * 8 * 4);
}

TEST_F(Textures, AlphaMaskHasAColumnPerPixel)
{
    // A 2 × 1 image: the first pixel has alpha 0, the second 255.
    m_files->add("m.png", text(fixtures::makePng(2, 1, fixtures::kRgba, {9, 9, 9, 0, 9, 9, 9, 255})));
    Engine::AlphaMask mask;
    m_graphics->getAlphaMask("m.png", mask);
    // The mask is indexed as mask[x][y], giving two columns of one entry each.
    ASSERT_EQ(mask.size(), 2u);
    ASSERT_EQ(mask[0].size(), 1u);
    EXPECT_FALSE(mask[0][0]);
    EXPECT_TRUE(mask[1][0]);

    Bytes pvr(60, 0);
    // 60 zero bytes with 'PVR!' at offset 44.
    std::memcpy(pvr.data() + 44, "PVR!", 4);
    m_files->add("p.pvr", text(pvr));
    m_graphics->getAlphaMask("p.pvr", mask);
    m_graphics->getAlphaMask("missing.png", mask);
    // Neither the PVR file nor the missing file changes the mask left by the PNG call.
    EXPECT_EQ(mask.size(), 2u);
}

TEST_F(Textures, ColorMaskReadsEveryFormatAndRefusesShortFiles)
{
    // Red then blue in R5G6B5, padded past the 48-byte minimum by more rows.
    Bytes pixels;
    // 12 rows of red then blue, 2 × 12 × 2 = 48 bytes of pixels.
    for (int row = 0; row < 12; ++row)
        pixels.insert(pixels.end(), {0x00, 0xF8, 0x1F, 0x00});
    m_files->add("c.raw", text(fixtures::makeRaw(1, 2, 12, pixels)));
    std::vector<Engine::cColor> colours;
    int32_t width = 0;
    int32_t height = 0;
    m_graphics->getColorMask("c.raw", colours, width, height);
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 12);
    ASSERT_EQ(colours.size(), 24u);
    // The first pixel, at row 0 and column 0, is red; the last, index 23 at row 11 and column 1,
    // is blue.
    EXPECT_EQ(colours[0], Engine::cColor(1, 0, 0, 1));
    EXPECT_EQ(colours[23], Engine::cColor(0, 0, 1, 1));

    m_files->add("short.png", text(Bytes(47, 0x89)));
    // Set to 7 so that outputs left untouched are easy to see.
    width = height = 7;
    m_graphics->getColorMask("short.png", colours, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 7);
}

#ifndef NDEBUG
using TexturesDeathTest = Textures;

// A colour mask asked for from within the file read of another stops at the guard.
TEST_F(TexturesDeathTest, AColorMaskWithinAnotherIsRefused)
{
    m_files->add("c.png", text(fixtures::makePng(4, 4, fixtures::kRgb, fixtures::fill(4, 4, {1, 2, 3}))));
    std::vector<Engine::cColor> colours;
    int32_t width = 0;
    int32_t height = 0;
    bool inner = false;
    // Runs on each file open. exchange lets only the first open, the outer call's, start the
    // nested call, so the nested call's own open does not start another.
    m_files->onOpen = [&](const std::string&) {
        if (!std::exchange(inner, true))
            m_graphics->getColorMask("c.png", colours, width, height);
    };
    // The nested call trips a debug assertion whose text contains !used, inside the child process
    // that EXPECT_DEATH runs.
    EXPECT_DEATH(m_graphics->getColorMask("c.png", colours, width, height), "!used");
    m_files->onOpen = nullptr;
    // The early returns clear the guard too, or the last call would stop at it.
    m_files->add("short.png", text(Bytes(47, 0x89)));
    // A missing file, then a file under 48 bytes: both calls return early.
    m_graphics->getColorMask("missing.png", colours, width, height);
    m_graphics->getColorMask("short.png", colours, width, height);
    m_graphics->getColorMask("c.png", colours, width, height);
    // 4 comes from c.png's 4 × 4 image, so the last call ran all the way through.
    EXPECT_EQ(width, 4);
}
#endif

} // namespace
