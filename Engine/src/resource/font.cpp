/*
 * Loads a font resource from a byte file: an identifier, a table of character ranges and a table
 * of glyph records of floats. Ranges are keyed by their last character, so a lookup takes the
 * first range ending at or after a character and then checks that the character is not before its
 * start. A glyph's index is the range's first glyph plus the character's offset within the range.
 * Characters outside every range, or past the glyph table, have no glyph.
 */
#include "resource/font.h"

#include "bytereader.h"
#include "trace.h"

namespace Engine {

namespace {

constexpr uint32_t kFontId = 0x666F6E74u; // the bytes "tnof"

} // namespace

cFont::cFont(const std::string& name) : cResource(name)
{
    std::vector<uint8_t> file;
    if (!readWholeFile(name, file))
        throw cString<std::string>("Font file not found: " + name);
    read(file.data(), file.size());
}

cFont::cFont(const std::string& name, const uint8_t* data, size_t size) : cResource(name)
{
    read(data, size);
}

void cFont::read(const uint8_t* data, size_t size)
{
    cByteReader in(data, size);
    // The size test turns a file too short for its identifier into the font message instead of the
    // reader's bare exception.
    if (size < 4 || in.u32() != kFontId)
        throw cString<std::string>("Specified resourse (" + m_name + ") is not font.");
    // Reader failures are thrown as C strings; the handler wraps them with the resource name.
    try {
        const uint32_t rangeCount = in.u32();
        // Each range is three 16-bit fields, six bytes. The count is checked against the bytes
        // left before the loop starts.
        in.require(rangeCount, 6);
        for (uint32_t i = 0; i < rangeCount; ++i) {
            GlyphRange range;
            range.first = in.u16();
            range.last = in.u16();
            range.firstGlyph = in.u16();
            m_ranges[range.last] = range; // a later range with the same last character replaces the earlier
        }
        const uint32_t glyphCount = in.u32();
        in.require(glyphCount, 20);
        m_glyphs.resize(glyphCount);
        for (GlyphRecord& glyph : m_glyphs)
            for (float& v : glyph.values)
                v = in.f32();
    } catch (const char* why) {
        throw cString<std::string>("Broken font file (" + m_name + "): " + why);
    }
}

int64_t cFont::glyphIndex(uint16_t character) const
{
    const auto it = m_ranges.lower_bound(character);
    if (it == m_ranges.end() || character < it->second.first)
        return -1;
    // Unsigned 32-bit arithmetic, as the ranges are defined; a number past the table has no glyph.
    const uint32_t index = uint32_t{it->second.firstGlyph} - it->second.first + character;
    return index < m_glyphs.size() ? int64_t{index} : -1;
}

bool cFont::getGlyph(uint16_t character, GlyphRecord& out) const
{
    const int64_t index = glyphIndex(character);
    if (index < 0)
        return false;
    out = m_glyphs[static_cast<size_t>(index)];
    return true;
}

bool cFont::hasGlyph(uint16_t character) const { return glyphIndex(character) >= 0; }

} // namespace Engine
