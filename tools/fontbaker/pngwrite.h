#pragma once

// A minimal PNG encoder: 8-bit RGBA, no interlace, one zlib stream.

#include <cstdint>
#include <vector>

namespace fontbaker {

/** The PNG bytes of width x height pixels given as R, G, B, A bytes, rows from the top. */
std::vector<std::uint8_t> encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba);

} // namespace fontbaker
