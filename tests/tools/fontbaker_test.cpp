// The font baker's pictures: a star and a coin drawn at chosen codes in
// place of the font's glyphs, white coverage like every glyph.

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fontbaker/bake.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/** The alpha of a texture pixel. */
int alphaAt(const fontbaker::BakedFont& font, int x, int y)
{
    return font.rgba[(static_cast<std::size_t>(y) * font.width + static_cast<std::size_t>(x)) * 4 + 3];
}

/** The box of a glyph's covered pixels in the texture: left, top, right, bottom (inclusive). */
struct Box {
    int left, top, right, bottom;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

Box inkOf(const fontbaker::BakedFont& font, std::size_t glyph)
{
    const fontfile::Glyph& g = font.glyphs.at(glyph);
    const auto w = static_cast<float>(font.width), h = static_cast<float>(font.height);
    const int x0 = static_cast<int>(g.values[0] * w + 0.5f), x1 = static_cast<int>(g.values[2] * w + 0.5f);
    const int y0 = static_cast<int>(h - g.values[3] * h + 0.5f), y1 = static_cast<int>(h - g.values[1] * h + 0.5f);
    Box box{x1, y1, x0 - 1, y0 - 1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (alphaAt(font, x, y) > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

/** The glyph index of a code through the font's ranges. */
std::size_t glyphOf(const fontbaker::BakedFont& font, std::uint16_t code)
{
    for (const fontfile::Range& range : font.ranges)
        if (code >= range.first && code <= range.last)
            return range.firstGlyph + static_cast<std::size_t>(code - range.first);
    throw std::out_of_range("no glyph for " + std::to_string(code));
}

TEST(FontBaker, PicturesAreParsedByCode)
{
    const auto pictures = fontbaker::parsePictures("169=star,174=coin");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], std::make_pair(std::uint16_t{169}, fontbaker::Picture::star));
    EXPECT_EQ(pictures[1], std::make_pair(std::uint16_t{174}, fontbaker::Picture::coin));
    for (const char* bad : {"169", "169=moon", "=star", "70000=star", "169=star,169=coin", "x=coin"})
        EXPECT_THROW(fontbaker::parsePictures(bad), std::invalid_argument) << bad;
}

TEST(FontBaker, AStarAndACoinStandAtTheirCodesBesideTheLetters)
{
    if (!std::filesystem::exists(kFont))
        GTEST_SKIP() << "no " << kFont;
    fontbaker::BakeOptions options;
    options.fontPath = kFont;
    options.pixelSize = 20;
    options.ranges = fontbaker::parseRanges("72-72,160-175");
    options.pictures = fontbaker::parsePictures("169=star,174=coin,9733=star");
    const fontbaker::BakedFont font = fontbaker::bake(options);

    const Box letter = inkOf(font, glyphOf(font, 'H'));
    const Box star = inkOf(font, glyphOf(font, 169));
    const Box coin = inkOf(font, glyphOf(font, 174));
    const Box outside = inkOf(font, glyphOf(font, 9733));
    for (const Box& picture : {star, coin, outside}) {
        const int height = picture.bottom - picture.top + 1;
        EXPECT_GE(height, letter.bottom - letter.top + 1) << "a little taller than a capital";
        EXPECT_LE(height, 20);
        EXPECT_NEAR(picture.right - picture.left, picture.bottom - picture.top, 2) << "as wide as it is tall";
        EXPECT_GT(alphaAt(font, picture.centreX(), picture.centreY()), 200) << "filled in the middle";
        EXPECT_LT(alphaAt(font, picture.left, picture.bottom), 60) << "a round or pointed outline, not a square";
    }
    // The star's top point stands above its middle; between its two upper points lies nothing.
    EXPECT_GT(alphaAt(font, star.centreX(), star.top + 1), 100);
    EXPECT_LT(alphaAt(font, star.centreX() - (star.right - star.left) / 5, star.top + 2), 60);
    // The coin's ring is cut into it near its rim.
    const int radius = (coin.right - coin.left + 1) / 2;
    int ring = 255;
    for (int x = coin.centreX() + radius * 55 / 100; x <= coin.centreX() + radius * 85 / 100; ++x)
        ring = std::min(ring, alphaAt(font, x, coin.centreY()));
    EXPECT_LT(ring, 140) << "the ring";
    EXPECT_GT(alphaAt(font, coin.centreX() + radius * 30 / 100, coin.centreY()), 200) << "the face inside the ring";
}

} // namespace
