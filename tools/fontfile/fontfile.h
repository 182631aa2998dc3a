#pragma once

// Writer of the engine's ".fnt" files: character ranges and glyph records.

#include <cstdint>
#include <string>
#include <vector>

namespace fontfile {

/** Characters first..last use glyphs firstGlyph, firstGlyph + 1, ... */
struct Range {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint16_t firstGlyph = 0;
};

/** Five floats: left u, top v, right u, bottom v, width as a fraction of the texture width. */
struct Glyph {
    float values[5] = {};
};

/** The file's bytes: identifier, ranges, glyphs, little-endian. */
std::vector<std::uint8_t> encode(const std::vector<Range>& ranges, const std::vector<Glyph>& glyphs);

/** Writes bytes to a file through a temporary file in the same folder; false with a reason on failure. */
bool save(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace fontfile
