/*
 * Parses a little-endian font file held in memory into a glyph table keyed by 16-bit character
 * code, plus the height of the tallest glyph in texels. The file holds an identifier word, a range
 * count, that many 6-byte ranges, a glyph count and then 20-byte glyph records. Records are handed
 * out in file order to the codes of the ranges, which are walked in ascending order of each
 * range's last code. The caller's table and line height are written only after every record has
 * been read.
 */
#include "gfx/fontfile.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// Bytes 0-1 of a range hold its first code and bytes 2-3 its last; bytes 4-5 are not read.
constexpr std::size_t kRangeBytes = 6;
// Five 4-byte floats: u and v of one corner, u and v of the other corner, then the advance.
constexpr std::size_t kGlyphBytes = 20;

std::uint32_t u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

float f32(const std::uint8_t* p)
{
    const std::uint32_t bits = u32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

bool gfxReadFontFile(const std::uint8_t* data, std::size_t size, float tw, float th, gfxGlyphTable& table, float& lineHeight,
                     std::string* reason)
{
    const auto refuse = [reason](std::string text) {
        if (reason != nullptr)
            *reason = std::move(text);
        return false;
    };
    if (data == nullptr || size < 8)
        return refuse("the file holds " + std::to_string(data == nullptr ? 0 : size) + " bytes, too few for a font");
    if (u32(data) != kFontFileMagic)
        return refuse("the file does not start with a font file's identifier");
    const std::uint32_t rangeCount = u32(data + 4);
    // Counts are checked against what is left before anything is read or allocated.
    if (rangeCount > (size - 8) / kRangeBytes || size - 8 - rangeCount * kRangeBytes < 4)
        return refuse(std::to_string(rangeCount) + " character ranges need more bytes than the file holds");
    const std::uint8_t* p = data + 8;
    // Keying by last code sorts the ranges by it, and a later range with the same last code
    // replaces the earlier one.
    std::map<std::uint16_t, std::pair<std::uint16_t, std::uint16_t>> ranges; // last code -> (first, last)
    for (std::uint32_t i = 0; i < rangeCount; ++i, p += kRangeBytes)
        ranges[u16(p + 2)] = {u16(p), u16(p + 2)};
    const std::uint32_t glyphCount = u32(p);
    p += 4;
    if (glyphCount > (size - static_cast<std::size_t>(p - data)) / kGlyphBytes)
        return refuse(std::to_string(glyphCount) + " glyphs need more bytes than the file holds");

    gfxGlyphTable glyphs;
    float tallest = 0.0f;
    auto range = ranges.begin();
    std::uint32_t code = range != ranges.end() ? range->second.first : 0;
    for (std::uint32_t i = 0; i < glyphCount; ++i, p += kGlyphBytes) {
        const float uA = f32(p), vA = f32(p + 4), uB = f32(p + 8), vB = f32(p + 12), advance = f32(p + 16);
        // v is flipped to 1 - v and the advance is scaled by the texture width: v 0.25 is stored
        // as 0.75, and advance 0.5 with tw 256 becomes 128.
        glyphs[static_cast<std::uint16_t>(code)] = {uA, 1.0f - vA, uB, 1.0f - vB, advance * tw};
        const float height = std::fabs(vA - vB) * th;
        if (height > tallest)
            tallest = height;
        if (range == ranges.end())
            continue; // without ranges every record lands on code 0
        // With ranges 32-126 and 160-255, records 0 to 94 fill codes 32 to 126 and record 95 lands
        // on 160; past the final range's last code the code stays put, so any surplus records
        // overwrite that code.
        if (code == range->second.second) {
            if (std::next(range) != ranges.end()) {
                ++range;
                code = range->second.first;
            }
        } else {
            // A range whose first code lies past its last wraps through 0xFFFF, as 16-bit codes do.
            code = (code + 1) & 0xFFFFu;
        }
    }
    table = std::move(glyphs);
    lineHeight = tallest;
    return true;
}
