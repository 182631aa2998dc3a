#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"

namespace Engine {

/** Pixels of one glyph cell of the overlay font (each font pixel is 2 x 2). */
constexpr int kOverlayGlyphAdvance = 12;
constexpr int kOverlayLineHeight = 18;

/**
 * Appends untextured triangles (a triangle list) spelling the text with the
 * engine's built-in 5 x 7 font, top left at (x, y), one line per line feed.
 * Lower-case letters show in upper case; characters the font lacks leave a gap.
 */
void appendTextVertices(const std::wstring& text, float x, float y, uint32_t color, std::vector<cSpriteVertex>& out);

} // namespace Engine
