// Real pixels: the gallery of every widget kind built from XML, a particle
// effect clipped by its mask, and a scissors widget clipping what follows it,
// on an offscreen GL device.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/dialogsmanager.h"
#include "gfx/texturesregistry.h"
#include "gallery_fixture.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/scissors.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu.h"
#include "fontbaker/pngwrite.h"
#include "gui/particleeffect.h"

using namespace Platform::gpu;

namespace {

// Size of the offscreen frame. Every pixel coordinate below is within it.
constexpr std::uint32_t kUnionW = 480, kUnionH = 320;
// Opaque black in ARGB: the clear colour, and what inked treats as empty.
constexpr std::uint32_t kBlack = 0xFF000000u;

// The source tree comes from BRAX_SOURCE_DIR, or the working directory when it is unset.
std::string sourceDir()
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    return root != nullptr ? root : ".";
}

class UnionsRender : public ::testing::Test {
protected:
    // Order matters: device and base states first, the effects decoder before the world exists,
    // the gallery files added before world->start, and the texture kind and texture creator after
    // it. The global dialogs manager points at this fixture's member until TearDown.
    void SetUp() override
    {
        device = createOffscreenDevice(kUnionW, kUnionH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
        world = std::make_unique<effects_test::cEffectsWorld>(device.get(), static_cast<std::int32_t>(kUnionW), static_cast<std::int32_t>(kUnionH));
        world->renderer().applyProjection();
        addGalleryFiles(*world, sourceDir());
        world->start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        creator = std::make_unique<cTestTextureCreator>(*device);
        strings = std::make_unique<cTestStrings>();
        g_dialogsManager = &dialogs;
    }
    void TearDown() override
    {
        g_dialogsManager = nullptr;
        manager.clear();
        strings.reset();
        creator.reset();
        TexturesRegistry::destroyInstance();
        world.reset();
        PfxParticles::SetPfxImageDecoder(nullptr);
        device.reset();
    }

    /** Draws `draw` on a black frame (particles born first) and reads it back. */
    template <class F>
    std::vector<std::uint32_t> frame(F&& draw)
    {
        // Updates the particle manager before drawing so particles already exist in the captured
        // frame.
        world->manager->update(0.02f);
        // The stencil is cleared with the colour, so no stencil left by an earlier frame clips
        // this one.
        device->clear(0, nullptr, ClearTarget | ClearStencil, kBlack, 0.0f, 0);
        gfxRenderer& r = world->renderer();
        r.beginFrame();
        draw();
        r.flush();
        // The renderer's quads are flushed before the particle manager's own, and both are read
        // back before endFrame.
        world->manager->flushQuads();
        std::vector<std::uint32_t> pixels(kUnionW * kUnionH);
        // EXPECT rather than ASSERT: gtest's ASSERT macros need a function returning void, and
        // this one returns the pixels.
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kUnionW, kUnionH), Result::Ok);
        r.endFrame();
        return pixels;
    }

    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y)
    {
        // ORs in full alpha, so comparisons look at the colour alone, e.g. 0x00102030 reads as
        // 0xFF102030.
        return f[static_cast<std::size_t>(y) * kUnionW + static_cast<std::size_t>(x)] | 0xFF000000u;
    }
    /** Pixels of the box that are not black. */
    static int inked(const std::vector<std::uint32_t>& f, int left, int top, int right, int bottom)
    {
        // Counts pixels whose forced-opaque value is not black in the half-open box left..right by
        // top..bottom.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += at(f, x, y) != kBlack ? 1 : 0;
        return n;
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<effects_test::cEffectsWorld> world;
    std::unique_ptr<cTestTextureCreator> creator;
    std::unique_ptr<cTestStrings> strings;
    cDialogsManager dialogs;
    guiManager manager;
};

// Samples one pixel inside each widget of the opened gallery dialog and compares it with its
// expected gallery cell colour, or with black.
TEST_F(UnionsRender, TheGalleryShowsEveryKindInItsPlace)
{
    const Engine::cXML doc = readGallery(sourceDir());
    cGallery gallery(doc);
    gallery.dialog->open();
    const auto f = frame([&] { gallery.render(); });

    const struct {
        const char* what;
        int x, y;
        // Index into kGalleryColours; -1 expects the clear colour, for places that are clipped or
        // masked out.
        int cell; // -1: black
    } spots[] = {
        {"image", 30, 30, 0},
        {"image background", 80, 30, 1},
        {"tiled image", 140, 30, 2},
        {"button", 200, 30, 3},
        {"extended button", 250, 30, 4},
        {"nested union's own image", 20, 70, 5},
        {"nested union's anchored image", 90, 90, 6},
        {"configurable union's button", 150, 80, 7},
        {"list item 0", 274, 85, 10},
        {"list item 1", 324, 85, 11},
        {"list item 3", 424, 85, 11},
        {"list item 4, clipped", 470, 85, -1},
        {"slider track", 280, 118, 9},
        {"masked effect, opaque mask", 38, 230, 8},
        {"masked effect, faint mask", 59, 230, -1},
        {"masked effect, outside the mask", 110, 230, -1},
        {"active page's content", 330, 200, 13},
        {"active tab", 320, 295, 8},
        {"inactive tabs", 370, 295, 9},
        {"inactive tabs", 420, 295, 9},
        {"dialog", 410, 160, 12},
        {"pack button's back", 155, 255, 9},
        {"pack button's image", 250, 235, 4},
    };
    for (const auto& s : spots)
        EXPECT_EQ(at(f, s.x, s.y), s.cell < 0 ? kBlack : kGalleryColours[s.cell]) << s.what << " at " << s.x << "," << s.y;
    // Text is checked by the count of lit pixels, not by exact pixels, since glyph edges need not
    // fall on fixed pixels.
    EXPECT_GT(inked(f, 280, 10, 460, 40), 40) << "the title";
    EXPECT_GT(inked(f, 150, 130, 250, 160), 20) << "the urgent text";
    // The strip 450..480 holds list item 4's area, which the viewport must cut away completely.
    EXPECT_EQ(inked(f, 450, 60, 480, 110), 0) << "nothing of the list past its viewport";
    // A quarter of the bar, ending at the top (it runs counter-clockwise), over the back.
    EXPECT_NE(at(f, 172, 222), kGalleryColours[9]) << "the radial bar's filled quarter";
    // A point outside the filled quarter must still show the back's cell 9.
    EXPECT_EQ(at(f, 190, 240), kGalleryColours[9]) << "the rest of the disc leaves the back";
}

// ---- the reference picture ---------------------------------------------------

/** The frame as PNG bytes (opaque RGBA). */
std::vector<std::uint8_t> framePng(const std::vector<std::uint32_t>& f)
{
    // Converts packed ARGB to RGBA bytes: shifts 16, 8 and 0 give red, green and blue, then a
    // fixed alpha, e.g. 0xFF112233 becomes 11 22 33 FF.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(f.size() * 4);
    for (const std::uint32_t p : f) {
        for (const int shift : {16, 8, 0})
            rgba.push_back(static_cast<std::uint8_t>(p >> shift));
        rgba.push_back(0xFF);
    }
    return fontbaker::encodePng(kUnionW, kUnionH, rgba);
}

/** Written beside the old file, then renamed over it. */
void writeWhole(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Writing a temporary file and renaming it replaces the target in one step. A failed write
    // stops before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << temporary;
    }
    std::filesystem::rename(temporary, path);
}

/** The reference's pixels as packed ARGB, or empty when it cannot be read. */
std::vector<std::uint32_t> readReference(const std::string& path)
{
    // The reference is read as raw bytes into a string and handed to the engine's decoder.
    const std::string bytes = readFileText(path);
    std::int32_t width = 0, height = 0;
    std::uint8_t* pixels = nullptr;
    // Any exception from the decoder gives an empty result, which the caller's size check then
    // reports.
    try {
        Engine::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), width, height, pixels);
    } catch (...) {
        return {};
    }
    std::vector<std::uint32_t> out;
    // A picture of another size gives an empty result. Decoded byte 2 becomes red, byte 1 green
    // and byte 0 blue, and alpha is forced to full.
    if (width == static_cast<std::int32_t>(kUnionW) && height == static_cast<std::int32_t>(kUnionH))
        for (std::size_t i = 0; i < std::size_t{kUnionW} * kUnionH; ++i)
            out.push_back(0xFF000000u | (std::uint32_t{pixels[i * 4 + 2]} << 16) | (std::uint32_t{pixels[i * 4 + 1]} << 8) | pixels[i * 4]);
    // The decoder's buffer is released with std::free whether or not its size matched.
    std::free(pixels);
    return out;
}

// Two colours are close when each of red, green and blue differs by at most 24; alpha is ignored.
// For example, red 0x10 against 0x28 differs by 24 and passes, while 0x29 fails.
bool close(std::uint32_t a, std::uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (d > 24 || d < -24)
            return false;
    }
    return true;
}

// The masked effect's box, where particles may land a pixel apart from one
// driver to another: compared by how much of it is covered.
constexpr int kEffectLeft = 28, kEffectTop = 198, kEffectRight = 92, kEffectBottom = 262;

// Every run leaves its frame as gallery.png in the working directory. With BRAX_UPDATE_REFERENCE
// set to exactly "1", the frame also replaces the stored reference and the test is skipped.
TEST_F(UnionsRender, TheGalleryMatchesItsReferencePicture)
{
    const Engine::cXML doc = readGallery(sourceDir());
    cGallery gallery(doc);
    gallery.dialog->open();
    const auto f = frame([&] { gallery.render(); });
    const std::vector<std::uint8_t> png = framePng(f);
    writeWhole("gallery.png", png);
    const std::string reference = sourceDir() + "/tests/gui/reference/gallery.png";
    const char* update = std::getenv("BRAX_UPDATE_REFERENCE");
    if (update != nullptr && std::string(update) == "1") {
        writeWhole(reference, png);
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    const std::vector<std::uint32_t> expected = readReference(reference);
    // An empty result from readReference fails here as well, so unreadable and wrong-size
    // references share one message.
    ASSERT_EQ(expected.size(), f.size()) << "an unreadable reference or one of another size: " << reference;

    int differing = 0;
    for (int y = 0; y < static_cast<int>(kUnionH); ++y)
        for (int x = 0; x < static_cast<int>(kUnionW); ++x) {
            // Pixels in the effect's box are left out of the per-pixel count and judged by
            // coverage below.
            const bool inEffect = x >= kEffectLeft && x < kEffectRight && y >= kEffectTop && y < kEffectBottom;
            const std::size_t i = static_cast<std::size_t>(y) * kUnionW + static_cast<std::size_t>(x);
            // The frame's alpha is forced here because readReference already forces it on the
            // reference.
            differing += !inEffect && !close(f[i] | 0xFF000000u, expected[i]) ? 1 : 0;
        }
    // Up to 50 pixels outside the effect may differ by more than 24 in a channel before the test
    // fails.
    EXPECT_LE(differing, 50) << "pixels off the reference; this run's frame is gallery.png in the test's build folder";
    const int covered = inked(f, kEffectLeft, kEffectTop, kEffectRight, kEffectBottom);
    const int coveredBefore = inked(expected, kEffectLeft, kEffectTop, kEffectRight, kEffectBottom);
    // The effect's lit pixel count may differ from the reference's by up to 64.
    EXPECT_NEAR(covered, coveredBefore, 64) << "the effect's covered area";
}

// The effect sits at 100,100 and its 64-pixel mask at -32,-32, so the mask covers 68..132. Columns
// 78, 99 and 120 fall in its opaque, alpha-136 and alpha-137 thirds.
TEST_F(UnionsRender, AMaskedEffectShowsOnlyWhereTheMasksAlphaIsAbove136)
{
    const Engine::cXML doc = parseXml(
        R"(<root><fx name="gallery_fx" position="100 100"><mask texture="mask.raw" rect="0,0,64,64" position="-32 -32"/></fx></root>)");
    Engine::iXML* node = nullptr;
    doc.getChild("fx", node);
    manager.addObject(new cParticleEffect(1, *node, nullptr, false));
    const auto masked = frame([&] { manager.render(); });
    // The mask covers 68..132 x 68..132: opaque, then alpha 136, then 137, each about 21 columns.
    for (int y : {70, 100, 130}) {
        EXPECT_EQ(at(masked, 78, y), kGalleryColours[8]) << y;
        EXPECT_EQ(at(masked, 99, y), kBlack) << "alpha 136 keeps the effect out, " << y;
        EXPECT_EQ(at(masked, 120, y), kGalleryColours[8]) << "alpha 137 lets it in, " << y;
    }
    // The three strips above, to the right of and below the mask must stay black, so the effect is
    // clipped on those sides.
    EXPECT_EQ(inked(masked, 0, 0, static_cast<int>(kUnionW), 68), 0) << "nothing above the mask";
    EXPECT_EQ(inked(masked, 132, 0, static_cast<int>(kUnionW), static_cast<int>(kUnionH)), 0) << "nothing right of it";
    EXPECT_EQ(inked(masked, 0, 132, static_cast<int>(kUnionW), static_cast<int>(kUnionH)), 0) << "nothing below it";
}

// Widgets are drawn by deep order. The scissors at deep 2 clips the image at deep 3, and the
// zero-size scissors at deep 4 ends clipping before the image at deep 5.
TEST_F(UnionsRender, AScissorsWidgetClipsTheWidgetsAfterIt)
{
    const Engine::cXML doc = parseXml(R"(<root><before texture="gallery.raw" rect="0,0,60,60" position="10 10" deep="1"/>)"
                                      R"(<clip deep="2" position="100 20" scissors_size="30 20"/>)"
                                      R"(<inside texture="gallery.raw" rect="64,0,60,60" position="90 10" deep="3"/>)"
                                      R"(<end deep="4" scissors_size="0 0"/>)"
                                      R"(<after texture="gallery.raw" rect="128,0,60,60" position="170 10" deep="5"/></root>)");
    Engine::iXML *before = nullptr, *clip = nullptr, *inside = nullptr, *end = nullptr, *after = nullptr;
    doc.getChild("before", before);
    doc.getChild("clip", clip);
    doc.getChild("inside", inside);
    doc.getChild("end", end);
    doc.getChild("after", after);
    manager.addObject(new guiImage(1, *before));
    manager.addObject(new cGuiScissors(2, clip));
    manager.addObject(new guiImage(3, *inside));
    manager.addObject(new cGuiScissors(4, end));
    manager.addObject(new guiImage(5, *after));
    const auto f = frame([&] { manager.render(); });

    EXPECT_EQ(inked(f, 10, 10, 70, 70), 60 * 60) << "drawn before the scissors: whole";
    // The inside image spans 90..150 by 10..70, and the clip is 100..130 by 20..40, so exactly 30
    // * 20 = 600 of its pixels remain.
    EXPECT_EQ(inked(f, 90, 10, 150, 70), 30 * 20) << "only the clip rectangle of the clipped image";
    EXPECT_EQ(at(f, 100, 20), kGalleryColours[1]);
    // 129,39 is the last pixel inside the clip. 130,39 and 99,20 are one past its right edge and
    // one before its left edge.
    EXPECT_EQ(at(f, 129, 39), kGalleryColours[1]);
    EXPECT_EQ(at(f, 130, 39), kBlack);
    EXPECT_EQ(at(f, 99, 20), kBlack);
    // The image after the zero-size scissors is drawn in full, so the zero size ends clipping
    // rather than hiding everything.
    EXPECT_EQ(inked(f, 170, 10, 230, 70), 60 * 60) << "after the clipping ended: whole";
}

} // namespace
