// Bitmap-font text: the font file, measuring, alignment, wrapping, the ellipsis, fitting, rotation and the shared cache.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawables_fixture.h"
#include "gfx/font.h"
#include "gfx/fontfile.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "resource/font.h"
#include "trace.h"

using namespace Platform::gpu;

namespace {

// Size of the font texture in pixels. SetUp adds a white 128 x 64 image of the same size, and
// testFont stores glyph widths as fractions of kTw, so reading them back at this size gives whole
// pixels, e.g. 4 / 128 × 128 = 4.
constexpr float kTw = 128.0f, kTh = 64.0f;

// '.' is 4 pixels wide, 'a'..'z' 10; every glyph is 16 pixels tall. The
// letters' range comes first in the file but sorts after the dot's.
std::vector<std::uint8_t> testFont()
{
    std::vector<fontfile::Range> ranges = {{'a', 'z', 1}, {'.', '.', 0}};
    std::vector<fontfile::Glyph> glyphs;
    // The dot's glyph comes first and the 26 letters follow, one per code: 27 glyphs for the 27
    // codes the two ranges cover.
    glyphs.push_back({{0.0f, 0.5f, 4.0f / kTw, 0.75f, 4.0f / kTw}});
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs.push_back({{0.0f, 0.5f, 10.0f / kTw, 0.75f, 10.0f / kTw}});
    return fontfile::encode(ranges, glyphs);
}

// Positions compare within 1e-3 pixel, so float rounding in the layout cannot fail expectations
// written as whole numbers. operator<< lets gtest print both sides of a failed comparison.
struct Glyph {
    float x, y;
    bool operator==(const Glyph& o) const { return std::fabs(x - o.x) < 1e-3f && std::fabs(y - o.y) < 1e-3f; }
};
std::ostream& operator<<(std::ostream& os, const Glyph& g) { return os << "(" << g.x << ", " << g.y << ")"; }

class Font : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        // Every texel is opaque white. Only a 128 x 64 texture under "font.raw" matters to these
        // tests, not its content.
        resources->addFile("font.raw", rawImage(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("test.fnt", testFont());
    }
    void TearDown() override
    {
        // Resources are released before the renderer scope, the reverse of creation. The device,
        // declared first, is destroyed last of the members.
        resources.reset();
        scope.reset();
    }

    std::unique_ptr<gfxFont> load(const std::string& attributes)
    {
        // The caller's attributes are spliced in before "/>", so they must be a space-separated
        // attribute list or empty. localized="0" keeps string attributes literal;
        // TranslatesThroughTheStringTable shows the lookup that happens without it.
        const Engine::cXML node = parseXml(R"(<text font="test.fnt" texture="font.raw" localized="0" )" + attributes + "/>");
        return std::make_unique<gfxFont>(node);
    }

    /** Pen positions (top-left vertex) of the glyphs drawn since the last call. */
    std::vector<Glyph> drawn()
    {
        // Flushing first pushes glyphs still queued in the renderer to the device, or the last
        // batch would be missing. Clearing the calls afterwards makes each call report only newly
        // drawn glyphs.
        scope->renderer->flush();
        std::vector<Glyph> out;
        for (const auto& q : recordedQuads(device->calls()))
            out.push_back({q[0].x, q[0].y});
        device->clearCalls();
        return out;
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST(FontFile, GlyphsFillRangesInOrderOfTheirLastCodes)
{
    const auto bytes = testFont();
    gfxGlyphTable table;
    float lineHeight = 0.0f;
    // Stored fractions are scaled by the texture size passed here: advance 4 / 128 × 128 = 4, line
    // height 16 = (0.75 − 0.5) × 64, and vFar comes back as 1 − 0.75 = 0.25.
    ASSERT_TRUE(gfxReadFontFile(bytes.data(), bytes.size(), kTw, kTh, table, lineHeight));
    EXPECT_EQ(table.size(), 27u);
    EXPECT_FLOAT_EQ(table.at('.').advance, 4.0f);
    EXPECT_FLOAT_EQ(table.at('a').advance, 10.0f);
    EXPECT_FLOAT_EQ(table.at('.').vPen, 0.5f);
    EXPECT_FLOAT_EQ(table.at('.').vFar, 0.25f);
    EXPECT_FLOAT_EQ(lineHeight, 16.0f);
}

TEST(FontFile, BakedFontsReadTheSameThroughTheEngineAndTheToolkit)
{
    // Files are looked up under BRAX_SOURCE_DIR when it is set, else relative to the working
    // directory. A missing file reads as no bytes and fails the assert below.
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    for (const char* name : {"data/fonts/sans_20.fnt", "data/fonts/sans_bold_32.fnt"}) {
        std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << name;
        gfxGlyphTable table;
        float lineHeight = 0.0f;
        // A 1 x 1 texture size leaves the fractions unscaled, so they compare exactly with the
        // engine's raw records.
        ASSERT_TRUE(gfxReadFontFile(bytes.data(), bytes.size(), 1.0f, 1.0f, table, lineHeight));
        const Engine::cFont engine(name, bytes.data(), bytes.size());
        // Latin-1 at least, and every code answered alike by both readers.
        for (std::uint32_t code = 32; code <= 0xFFFF; ++code) {
            // code is 32 bits wide so the loop can end after 0xFFFF; a 16-bit counter would wrap
            // to 0 and never pass the bound.
            const auto it = table.find(static_cast<std::uint16_t>(code));
            Engine::GlyphRecord record;
            ASSERT_EQ(engine.getGlyph(static_cast<std::uint16_t>(code), record), it != table.end()) << name << " " << code;
            // Printable Latin-1 must be present: 32–126 and 160–255, skipping 127 and 128–159.
            if (code <= 255 && code != 127 && (code < 128 || code >= 160)) {
                EXPECT_NE(it, table.end()) << name << " " << code;
            }
            if (it == table.end())
                continue;
            EXPECT_EQ(record.values[0], it->second.uLeft);
            // vPen equals 1 minus the engine's second value. EXPECT_EQ demands bit-identical
            // floats, not near ones.
            EXPECT_EQ(1.0f - record.values[1], it->second.vPen);
            EXPECT_EQ(record.values[4], it->second.advance);
        }
    }
}

TEST(FontFile, RejectsOtherFilesAndCountsPastTheEnd)
{
    const auto good = testFont();
    auto badMagic = good;
    badMagic[0] = 'x';
    auto manyRanges = good;
    manyRanges[4] = 0xFF;
    auto manyGlyphs = good;
    manyGlyphs[8 + 2 * 6 + 3] = 0x10;
    // Each case must be refused with the table left empty: first byte changed, byte 4 set to 0xFF,
    // byte 23 (8 + 2 × 6 + 3) set to 0x10, the file one byte short, and only its first 10 bytes.
    const std::vector<std::uint8_t> cases[] = {badMagic, manyRanges, manyGlyphs, std::vector<std::uint8_t>(good.begin(), good.end() - 1),
                                               std::vector<std::uint8_t>(good.begin(), good.begin() + 10)};
    for (const auto& bytes : cases) {
        gfxGlyphTable table;
        float lineHeight = 0.0f;
        EXPECT_FALSE(gfxReadFontFile(bytes.data(), bytes.size(), kTw, kTh, table, lineHeight));
        EXPECT_TRUE(table.empty());
    }
}

TEST_F(Font, MeasuresWordsLinesAndSpaces)
{
    auto f = load(R"(interlinear="4")");
    // Letters and the space are each 10 wide, so "ab cd" is 5 × 10 = 50.
    EXPECT_FLOAT_EQ(f->measureWidth(L"ab cd", 0), 50.0f);
    // With 1 as the second argument the space splits the text: 20 is the width of "ab", and
    // measureHeight below gives two lines, 16 + 4 + 16.
    EXPECT_FLOAT_EQ(f->measureWidth(L"ab cd", 1), 20.0f);
    // Only the first line counts: "ab" gives 20 although "cdef" is 40.
    EXPECT_FLOAT_EQ(f->measureWidth(L"ab\ncdef", 0), 20.0f);
    EXPECT_FLOAT_EQ(f->measureWidth(L"a?b", 0), 20.0f); // no glyph adds nothing
    EXPECT_FLOAT_EQ(f->measureWidth(L"", 0), 0.0f);
    EXPECT_FLOAT_EQ(f->measureHeight(L"", 0), 0.0f);
    EXPECT_FLOAT_EQ(f->measureHeight(L"ab", 0), 16.0f);
    EXPECT_FLOAT_EQ(f->measureHeight(L"ab\ncd\nef", 0), 3 * 16.0f + 2 * 4.0f);
    EXPECT_FLOAT_EQ(f->measureHeight(L"ab cd", 1), 2 * 16.0f + 4.0f);
    // The space and the no-break space count as glyphs though the file holds neither. 'A' lies
    // outside the file's ranges.
    EXPECT_TRUE(f->hasGlyph(L' '));
    EXPECT_TRUE(f->hasGlyph(0x00A0));
    EXPECT_FALSE(f->hasGlyph(L'A'));

    auto wrapped = load(R"(multiline="1" size="55 100")");
    // In a 55-wide box "ab cd" (50) fits but " ef" would reach 80, so the text wraps into two
    // lines: widest 50, height 2 × 16 with no gap between lines.
    EXPECT_FLOAT_EQ(wrapped->measureWidth(L"ab cd ef", 0), 50.0f);
    EXPECT_FLOAT_EQ(wrapped->measureHeight(L"ab cd ef", 0), 32.0f);
}

TEST_F(Font, AlignsTheFirstLine)
{
    struct Case {
        const char* attributes;
        Glyph first;
    } cases[] = {
        // Without a box the pen line is the position itself.
        {R"(align="1" position="100 40")", {100, 40}},
        // A single centred line is centred on the position, not in the box.
        {R"(align="0" align_vertical="1" size="200 50" position="100 0")", {90, 16}},
        {R"(align="0" align_vertical="1" multiline="1" size="200 50" position="100 0")", {190, 16}},
        {R"(align="2" align_vertical="1" size="200 50" position="100 0")", {280, 16}},
        {R"(align="1" align_vertical="0" size="200 50" position="0 0")", {0, 33}},
        {R"(align="1" align_vertical="2" size="200 50" position="0 0")", {0, 50}},
    };
    // "ab" is 20 wide in a 200 x 50 box at x 100. align 0 unwrapped gives 100 − 20 / 2 = 90,
    // wrapped 100 + (200 − 20) / 2 = 190, and align 2 gives 100 + 200 − 20 = 280. align_vertical 1
    // puts the pen 16 below the top, 0 at (50 − 16) / 2 + 16 = 33, and 2 at 50.
    for (const Case& c : cases) {
        auto f = load(c.attributes);
        f->drawString(f->getPosition(), L"ab");
        const auto glyphs = drawn();
        ASSERT_EQ(glyphs.size(), 2u) << c.attributes;
        EXPECT_EQ(glyphs[0], c.first) << c.attributes;
    }
}

TEST_F(Font, BreaksLinesAtLineFeedsAndWraps)
{
    // "/n" in the attribute becomes a line feed. The second line starts back at x 0, one line
    // height (16) lower.
    auto f = load(R"(align="1" string="ab/ncd")");
    EXPECT_EQ(f->getString(), L"ab\ncd");
    f->draw();
    EXPECT_EQ(drawn(), (std::vector<Glyph>{{0, 0}, {10, 0}, {0, 16}, {10, 16}}));

    auto wrapped = load(R"(align="1" align_vertical="1" multiline="1" size="55 100")");
    // The space advances from 20 to 30 but draws no quad, so c and d sit at 30 and 40. "ef" wraps
    // to y 32.
    wrapped->drawString({0, 0}, L"ab cd ef");
    EXPECT_EQ(drawn(), (std::vector<Glyph>{{0, 16}, {10, 16}, {30, 16}, {40, 16}, {0, 32}, {10, 32}}));

    // A no-break space never starts a line, even past the box.
    const std::wstring nbsp = std::wstring(L"ab") + wchar_t(0x00A0) + L"cd";
    auto narrow = load(R"(align="1" align_vertical="1" multiline="1" size="25 100")");
    narrow->drawString({0, 0}, nbsp);
    // The no-break space advances 10 and draws nothing. "cd" stays on the line at 30 and 40,
    // ending at 50, past the 25-wide box.
    EXPECT_EQ(drawn(), (std::vector<Glyph>{{0, 16}, {10, 16}, {30, 16}, {40, 16}}));
}

TEST_F(Font, AutoReduceEndsTheLastLineThatFitsWithAnEllipsis)
{
    // The 40-high box holds two 16-pixel lines (32) but not a third (48). The text wraps as "ab
    // cd", "ef gh", "ij".
    auto f = load(R"(align="1" align_vertical="1" multiline="1" auto_reduce="1" size="55 40")");
    f->drawString({0, 0}, L"ab cd ef gh ij");
    const auto glyphs = drawn();
    // Seven letters a–g plus three dots. Each dot is 4 wide, so they sit at 40, 44 and 48 and end
    // at 52, within 55. Keeping "h" would need 30 + 20 + 12 = 62.
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_EQ(glyphs[6], (Glyph{30, 32})); // "g"
    EXPECT_EQ(glyphs[7], (Glyph{40, 32})); // "..." replaces the rest
    EXPECT_EQ(glyphs[9], (Glyph{48, 32}));
}

TEST_F(Font, AutoScaleShrinksUntilTheFirstLineFitsAndSkipsAMissingBox)
{
    auto f = load(R"(auto_scale="1" size="100 0" string="abcdefghijklmno")");
    // Unscaled, the 15 letters are 150 wide. Fitting 100 takes a multiplier of at most 100 / 150 ≈
    // 0.667.
    EXPECT_LT(f->getMultiplier(), 0.67f);
    EXPECT_GT(f->getMultiplier(), 0.65f);
    EXPECT_LE(f->measureWidth(f->getString(), 0), 100.0f);
    // A later shorter text does not grow it back.
    f->setString(L"ab");
    EXPECT_LT(f->getMultiplier(), 0.67f);

    auto unboxed = load(R"(auto_scale="1" string="abcdefghijklmno")");
    // Without a size attribute there is no box to fit, so the multiplier stays 1 and all 15 glyphs
    // are drawn.
    EXPECT_FLOAT_EQ(unboxed->getMultiplier(), 1.0f);
    unboxed->drawString({0, 0}, unboxed->getString());
    EXPECT_EQ(drawn().size(), 15u);
}

TEST_F(Font, AngleOf90DrawsDownwards)
{
    auto f = load(R"(align="1" angle="90")");
    f->drawString({50, 50}, L"ab");
    // The 10-pixel advance moves the pen along y instead of x, so "b" lands at (50, 60).
    EXPECT_EQ(drawn(), (std::vector<Glyph>{{50, 50}, {50, 60}}));
}

TEST_F(Font, TranslatesThroughTheStringTable)
{
    cTestStrings strings;
    strings.table[L"greeting"] = L"ab/ncd";
    // There is no localized="0" here, so "greeting" is looked up in the cTestStrings table, and
    // the "/n" it maps to then becomes a line feed.
    const Engine::cXML node = parseXml(R"(<text font="test.fnt" texture="font.raw" string="greeting"/>)");
    gfxFont f(node);
    EXPECT_EQ(f.getString(), L"ab\ncd");
    f.setLocalized(false);
    // With localization off, translate returns its argument unchanged.
    EXPECT_EQ(f.translate(L"greeting"), L"greeting");
}

TEST_F(Font, FontsOfOneNameShareTheirGlyphs)
{
    auto a = load("");
    auto b = load("");
    // Both fonts name test.fnt, so the cache holds one entry for them.
    EXPECT_EQ(gfxFontCacheSize(), 1u);
    a.reset();
    // Destroying a leaves the shared glyphs alive for b, which still draws both letters. The entry
    // goes only when b, the last user, is destroyed.
    b->drawString({0, 0}, L"ab");
    EXPECT_EQ(drawn().size(), 2u);
    b.reset();
    EXPECT_EQ(gfxFontCacheSize(), 0u);
}

TEST_F(Font, MissingOrBrokenFileLeavesNoGlyphsAndFreesNothingShared)
{
    const Engine::cXML missingNode = parseXml(R"(<text font="late.fnt" texture="font.raw" localized="0"/>)");
    auto missing = std::make_unique<gfxFont>(missingNode);
    EXPECT_FALSE(missing->hasGlyph(L'a'));
    // 'a' and 'b' have no glyph and add nothing, leaving the space's 10.
    EXPECT_FLOAT_EQ(missing->measureWidth(L"a b", 0), 10.0f);

    resources->addFile("late.fnt", testFont());
    // The file now exists, so a second font of the same name loads it. Destroying the first one
    // afterwards must leave the entry (size 1) and its glyphs usable.
    auto later = std::make_unique<gfxFont>(missingNode);
    missing.reset();
    EXPECT_EQ(gfxFontCacheSize(), 1u);
    later->drawString({0, 0}, L"ab");
    EXPECT_EQ(drawn().size(), 2u);
    later.reset();

    // The expected warning shows bytes 4 to 7, all 0xFF, read as a count of 4294967295 ranges,
    // more than the 8-byte file can hold.
    resources->addFile("broken.fnt", std::string("tnof\xFF\xFF\xFF\xFF", 8));
    const Engine::cXML brokenNode = parseXml(R"(<text font="broken.fnt" texture="font.raw" localized="0"/>)");
    std::vector<std::string> lines;
    // The captureless lambda converts to a plain listener function, and the vector travels as its
    // context pointer. The listener is cleared right after the constructor, so no later trace
    // writes into lines after it goes out of scope.
    Engine::setTraceListener([](const std::string& line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                             &lines);
    gfxFont broken(brokenNode);
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_FALSE(broken.hasGlyph(L'a'));
    // A refused file adds no cache entry.
    EXPECT_EQ(gfxFontCacheSize(), 0u);
    // The warning names the file and why it was refused.
    EXPECT_THAT(lines, ::testing::Contains("(WW) Specified font 'broken.fnt' is not valid: 4294967295 character ranges need more bytes than the file holds."));
}

} // namespace
