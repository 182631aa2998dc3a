/*
 * Tests cFont against bytes from fontfile::encode: how a character is resolved through ranges to a
 * glyph record, that records are kept exactly, the messages broken files are refused with, and
 * loading through cResourceManager. numberedGlyphs stores each glyph's index as its first value,
 * so glyphOf can report which record a character reached. Every lookup also checks that getGlyph
 * and hasGlyph agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "resource/font.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"

using Engine::cFont;
using Engine::GlyphRecord;

namespace {

std::vector<fontfile::Glyph> numberedGlyphs(size_t count)
{
    std::vector<fontfile::Glyph> glyphs(count);
    for (size_t i = 0; i < count; ++i)
        glyphs[i].values[0] = static_cast<float>(i);
    return glyphs;
}

// The returned font is built from the given bytes, which stay owned by the caller.
cFont fontOf(const std::vector<uint8_t>& bytes) { return cFont("test.fnt", bytes.data(), bytes.size()); }

/** The glyph number a character resolves to (its first value), or -1. */
int glyphOf(const cFont& font, uint16_t c)
{
    GlyphRecord g;
    const bool found = font.getGlyph(c, g);
    EXPECT_EQ(found, font.hasGlyph(c)) << c;
    return found ? static_cast<int>(g.values[0]) : -1;
}

std::string messageOf(const std::vector<uint8_t>& bytes)
{
    try {
        // Construction alone is the check; the font is discarded at once.
        cFont font("bad.fnt", bytes.data(), bytes.size());
    } catch (const std::string& message) {
        return message;
    }
    return "no error";
}

} // namespace

TEST(Font, RangeLookup)
{
    struct Case {
        const char* what;
        std::vector<fontfile::Range> ranges;
        size_t glyphs;
        std::vector<std::pair<uint16_t, int>> lookups;
    };
    // A range is {first, last, first glyph}: with {65, 90, 0}, 'A' gives 0 and 'Z' gives 25. In
    // the overlapping case, 71 is past the first range's last character 70, so the second range
    // gives 71 - 68 + 6 = 9. 65 reaches the inner range {70, 72}, lies before 70, and finds no
    // glyph.
    const Case cases[] = {
        {"one range", {{65, 90, 0}}, 26, {{65, 0}, {90, 25}, {64, -1}, {91, -1}, {0, -1}, {0xFFFF, -1}}},
        // The range with the smallest last character not below c decides, even when c lies before it.
        {"overlapping", {{65, 70, 0}, {68, 75, 6}}, 20, {{69, 4}, {72, 10}, {70, 5}, {71, 9}, {64, -1}, {76, -1}}},
        {"inner range hides outer", {{60, 80, 0}, {70, 72, 30}}, 40, {{65, -1}, {71, 31}, {75, 15}}},
        {"same last character: the later wins", {{65, 70, 0}, {68, 70, 10}}, 20, {{66, -1}, {68, 10}, {70, 12}}},
        {"empty font", {}, 0, {{0, -1}, {65, -1}}},
        // Glyph numbers past the table have no glyph rather than reading beyond it.
        {"range past the glyph table", {{65, 90, 0}}, 3, {{66, 1}, {67, 2}, {68, -1}, {90, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh font is built for each case from its own ranges and glyph table.
        const cFont font = fontOf(fontfile::encode(c.ranges, numberedGlyphs(c.glyphs)));
        for (const auto& [character, glyph] : c.lookups)
            EXPECT_EQ(glyphOf(font, character), glyph) << character;
    }
}

TEST(Font, GlyphRecordsAreKeptExactly)
{
    fontfile::Glyph g;
    g.values[0] = 0.125f;
    g.values[1] = -1.5f;
    g.values[2] = 3.0e-7f;
    g.values[3] = 1.0f;
    g.values[4] = 0.0625f;
    std::vector<uint8_t> bytes = fontfile::encode({{32, 32, 0}}, {g});
    bytes.insert(bytes.end(), {1, 2, 3}); // trailing bytes are ignored
    const cFont font = fontOf(bytes);
    GlyphRecord out;
    ASSERT_TRUE(font.getGlyph(32, out));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out.values[i], g.values[i]);
    // The font reports its resource type as well as its records.
    EXPECT_EQ(font.getType(), Engine::kResourceFont);
}

TEST(Font, BrokenFilesAreRefused)
{
    const std::vector<uint8_t> good = fontfile::encode({{65, 90, 0}}, numberedGlyphs(26));
    // The message names the resource. An empty file and a 12-byte file starting "font" get the
    // same refusal.
    EXPECT_EQ(messageOf({}), "Specified resourse (bad.fnt) is not font.");
    EXPECT_EQ(messageOf({'f', 'o', 'n', 't', 0, 0, 0, 0, 0, 0, 0, 0}), "Specified resourse (bad.fnt) is not font.");
    // Counts that run past the end of the file.
    for (size_t cut : {size_t{5}, size_t{10}, size_t{14}, good.size() - 1}) {
        // Cuts at 5, 10 and 14 bytes and one byte short; find is used because the message may
        // carry more text than the phrase.
        const std::vector<uint8_t> shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(messageOf(shorter).find("Unexpected end of source"), std::string::npos) << cut;
    }
    std::vector<uint8_t> huge = good;
    // A range count far past the file's size is refused as truncation.
    huge[4] = huge[5] = huge[6] = huge[7] = 0xFF; // four billion ranges
    EXPECT_NE(messageOf(huge).find("Unexpected end of source"), std::string::npos);
}

TEST(Font, LoadedThroughTheManager)
{
    test::cMemFileManager* files = new test::cMemFileManager();
    {
        Engine::cResourceManager manager;
        Engine::registerModelKinds(manager);
        const std::vector<uint8_t> bytes = fontfile::encode({{65, 90, 0}}, numberedGlyphs(26));
        files->add("fonts/main.fnt", std::string(bytes.begin(), bytes.end()));
        files->add("fonts/bad.fnt", "not a font");
        Engine::cFont* font = manager.getFont("Fonts/Main.FNT");
        ASSERT_NE(font, nullptr);
        // The stored name is lowercased, whatever case was asked for.
        EXPECT_EQ(font->getName(), "fonts/main.fnt");
        EXPECT_EQ(glyphOf(*font, 'B'), 1);
        EXPECT_THROW(manager.getFont("fonts/bad.fnt"), std::string);
        EXPECT_THROW(manager.getFont("fonts/missing.fnt"), std::string);
        // A file that failed to parse is not kept by the manager.
        EXPECT_EQ(manager.findResource("fonts/bad.fnt"), nullptr);
        manager.getResource("fonts/main.fnt"); // by extension
        // Lookup by extension returns the same font and adds a second reference.
        EXPECT_EQ(font->getRefCount(), 2);
    }
    delete files;
}
