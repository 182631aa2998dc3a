#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

/** One glyph's texture rectangle (v top-down) and its advance in texture pixels. */
struct gfxFontGlyph {
    float uLeft = 0.0f;
    float vPen = 0.0f;
    float uRight = 0.0f;
    float vFar = 0.0f;
    float advance = 0.0f;
};

/** Glyphs by 16-bit character code. */
using gfxGlyphTable = std::unordered_map<std::uint16_t, gfxFontGlyph>;

/** Identifier of bitmap-font files (the bytes "tnof"). */
constexpr std::uint32_t kFontFileMagic = 0x666F6E74u;

/**
 * Reads a bitmap-font file against a texture of tw x th texels: glyph records
 * in file order fill the codes of the character ranges taken in ascending
 * order of their last codes; lineHeight becomes the tallest glyph in texels.
 * Returns false, with the table and lineHeight untouched, for a file with
 * another identifier or whose counts need more bytes than it holds; `reason`
 * (when given) then says which.
 */
bool gfxReadFontFile(const std::uint8_t* data, std::size_t size, float tw, float th, gfxGlyphTable& table, float& lineHeight,
                     std::string* reason = nullptr);
