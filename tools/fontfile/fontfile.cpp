/*
 * Serialises font ranges and glyph records into one little-endian buffer; save only forwards the
 * finished bytes to the shared file writer.
 */
#include "fontfile/fontfile.h"


#include <cstdio>
#include <cstring>

#include "common/savefile.h"

namespace fontfile {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putFloat(std::vector<std::uint8_t>& out, float f)
{
    // memcpy carries the float's bit pattern over unchanged instead of converting its value.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
}

} // namespace

// Layout: u32 identifier, u32 range count, 6 bytes per range, u32 glyph count, 20 bytes per glyph;
// one range of 95 glyphs gives 4 + 4 + 6 + 4 + 1900 = 1918 bytes.
std::vector<std::uint8_t> encode(const std::vector<Range>& ranges, const std::vector<Glyph>& glyphs)
{
    std::vector<std::uint8_t> out;
    put32(out, 0x666F6E74u);
    put32(out, static_cast<std::uint32_t>(ranges.size()));
    for (const Range& r : ranges) {
        put16(out, r.first);
        put16(out, r.last);
        put16(out, r.firstGlyph);
    }
    put32(out, static_cast<std::uint32_t>(glyphs.size()));
    for (const Glyph& g : glyphs)
        for (float v : g.values)
            putFloat(out, v);
    return out;
}

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return toolcommon::saveFile(path, bytes, error);
}

} // namespace fontfile
