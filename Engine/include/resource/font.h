#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resource/resource.h"

namespace Engine {

/**
 * One glyph of a font file: five floats kept exactly as stored. Drawing code
 * reads them as left u, one v, right u, the other v, and the glyph's width
 * as a fraction of the texture's width.
 */
struct GlyphRecord {
    float values[5] = {};
};

/** A character range of a font: characters first..last use glyphs from firstGlyph on. */
struct GlyphRange {
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t firstGlyph = 0;
};

/**
 * The font resource (kind 2, ".fnt" files): glyph records and the character
 * ranges that index them. Holds no texture and draws nothing.
 */
class cFont final : public cResource {
public:
    /** Reads the file of the lower-cased name; throws a narrow string when it is missing or broken. */
    explicit cFont(const std::string& name);
    /** Reads a font from bytes in memory (same checks and messages). */
    cFont(const std::string& name, const uint8_t* data, size_t size);
    ~cFont() override = default;

    int32_t getType() const override { return kResourceFont; }

    /** True and the record copied out when the character has a glyph. */
    bool getGlyph(uint16_t character, GlyphRecord& out) const;
    /** Whether the character has a glyph. */
    bool hasGlyph(uint16_t character) const;

    size_t getGlyphCount() const { return m_glyphs.size(); }
    size_t getRangeCount() const { return m_ranges.size(); }

private:
    void read(const uint8_t* data, size_t size);
    /** The glyph number of a character, or -1. */
    int64_t glyphIndex(uint16_t character) const;

    std::map<uint16_t, GlyphRange> m_ranges;
    std::vector<GlyphRecord> m_glyphs;
};

} // namespace Engine
