#pragma once

// Renders character ranges of a TrueType font into one texture and the
// bitmap-font file that maps character codes to rectangles of it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fontfile/fontfile.h"

namespace fontbaker {

/** A picture drawn in place of a character: the game's currency signs. */
enum class Picture { star, coin };

struct BakeOptions {
    std::string fontPath;
    /** Pixel height of the em square. */
    std::uint32_t pixelSize = 20;
    /** Inclusive code ranges to bake; codes the font lacks are left out. */
    std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges;
    /** Transparent pixels around every glyph cell, so that filtering never reaches a neighbour. */
    std::uint32_t padding = 2;
    /**
     * Codes drawn as pictures instead of the font's glyph (they need not lie
     * in the ranges): a five-pointed star, a coin. Like every glyph, a
     * picture is coverage only and takes the text's colour.
     */
    std::vector<std::pair<std::uint16_t, Picture>> pictures;
};

struct BakedFont {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /** R, G, B, A bytes, rows from the top: white, coverage in alpha. */
    std::vector<std::uint8_t> rgba;
    /** In ascending order of last codes, first glyphs counted in that order. */
    std::vector<fontfile::Range> ranges;
    std::vector<fontfile::Glyph> glyphs;
    /** Height of every glyph cell (ascent + descent) in pixels. */
    std::uint32_t lineHeight = 0;
};

/** Bakes the font; throws std::runtime_error with the reason on failure. */
BakedFont bake(const BakeOptions& options);

/**
 * "32-126,160-255" into ranges; ranges must not overlap.
 * Throws std::invalid_argument on bad text.
 */
std::vector<std::pair<std::uint16_t, std::uint16_t>> parseRanges(const std::string& text);

/**
 * "169=star,174=coin" into pictures; a code may appear once.
 * Throws std::invalid_argument on bad text.
 */
std::vector<std::pair<std::uint16_t, Picture>> parsePictures(const std::string& text);

} // namespace fontbaker
