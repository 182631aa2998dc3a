/*
 * Turns a font file at one pixel size into an atlas texture plus each glyph's texture rectangle
 * and advance. parseRanges and parsePictures turn option text into sorted code ranges and a list
 * of codes drawn as a star or a coin instead of taken from the font. bake gathers every requested
 * code in ascending order, renders it through FreeType or draws its picture into a Cell, and
 * groups consecutive codes into ranges that record the index of their first glyph. pack then
 * places the cells in rows one line high, after which bake writes coverage into the alpha of a
 * white RGBA image and derives each glyph's rectangle from its cell.
 */
#include "fontbaker/bake.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontbaker {

namespace {

// These deleters let unique_ptr release the FreeType library and face on every exit from bake, the
// throws included.
struct LibraryDeleter {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

/** One rendered glyph: its coverage bitmap placed in a cell that starts at the pen. */
struct Cell {
    std::uint16_t code = 0;
    // Horizontal room the cell takes in the atlas: the larger of the advance and the bitmap's
    // right edge.
    std::int32_t width = 0;
    std::int32_t advance = 0;
    std::int32_t bitmapX = 0; // left of the bitmap inside the cell
    std::int32_t bitmapY = 0; // top of the bitmap inside the cell
    std::int32_t bitmapW = 0;
    std::int32_t bitmapH = 0;
    // Row-major bitmapW by bitmapH coverage values from 0 to 255.
    std::vector<std::uint8_t> coverage;
    // Set by pack: the cell's top-left corner in the atlas.
    std::int32_t atlasX = 0;
    std::int32_t atlasY = 0;
};

Cell render(FT_Face face, std::uint16_t code, std::int32_t ascent)
{
    // With FT_LOAD_RENDER the slot holds an anti-aliased grey bitmap, one byte per pixel, which
    // the copy below relies on.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
        throw std::runtime_error("FreeType could not render character " + std::to_string(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Cell cell;
    cell.code = code;
    // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel, so
    // 600 (9.375 pixels) gives 9.
    cell.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    cell.bitmapW = static_cast<std::int32_t>(bitmap.width);
    cell.bitmapH = static_cast<std::int32_t>(bitmap.rows);
    // Text is drawn from the pen without bearings, so a glyph reaching left of
    // the pen moves right by that much instead of losing its pixels.
    const std::int32_t left = std::min<std::int32_t>(0, slot->bitmap_left);
    // A bitmap_left of -2 puts the bitmap at 0, one of 3 keeps it at 3.
    cell.bitmapX = slot->bitmap_left - left;
    // Counted down from the cell's top: with an ascent of 12 and a bitmap top of 9 the bitmap
    // starts 3 rows down.
    cell.bitmapY = ascent - slot->bitmap_top;
    cell.width = std::max(cell.advance, cell.bitmapX + cell.bitmapW);
    cell.coverage.resize(static_cast<std::size_t>(cell.bitmapW) * cell.bitmapH);
    // Source rows are pitch bytes apart, which may exceed the width, so pixels are copied one by
    // one into a tight buffer.
    for (std::int32_t y = 0; y < cell.bitmapH; ++y)
        for (std::int32_t x = 0; x < cell.bitmapW; ++x)
            cell.coverage[static_cast<std::size_t>(y) * cell.bitmapW + x] = bitmap.buffer[y * bitmap.pitch + x];
    return cell;
}

// A picture's shape in its own box of side 1, centred on (0, 0), y down.
bool insidePicture(Picture picture, double x, double y)
{
    if (picture == Picture::coin) {
        // A disc with a ring cut into it near its rim.
        const double r = std::hypot(x, y);
        // Inside the disc of radius 0.5 but outside the ring between radius 0.3 and 0.38.
        return r <= 0.5 && !(r > 0.3 && r < 0.38);
    }
    // A five-pointed star, a point upwards: inside when the point lies within
    // the pentagon of the inner corners or within one of the five tips.
    constexpr double kPi = 3.14159265358979323846;
    const double outer = 0.5, inner = 0.5 * 0.45;
    double corners[10][2];
    // Ten corners alternate outer tip and inner notch every 36 degrees, starting at -90 degrees,
    // which is straight up since y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double angle = -kPi / 2 + i * kPi / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        corners[i][0] = radius * std::cos(angle);
        corners[i][1] = radius * std::sin(angle);
    }
    bool in = false;
    // Even-odd test: each polygon edge that crosses the point's horizontal line to its right flips
    // in; j trails i so the last edge closes back from corner 9 to corner 0.
    for (int i = 0, j = 9; i < 10; j = i++) {
        const double xi = corners[i][0], yi = corners[i][1], xj = corners[j][0], yj = corners[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

// A picture as wide as it is tall, a little taller than a capital letter and
// centred on the capitals' middle, with a gap after it like a letter's.
Cell drawPicture(Picture picture, std::uint16_t code, std::int32_t ascent, std::uint32_t pixelSize)
{
    constexpr int kSamples = 4;
    Cell cell;
    cell.code = code;
    // Sizes are fractions of the pixel size: at 32 pixels the side is 30, capMiddle 12, the left
    // gap 2 and the advance 2 + 30 + 4 = 36.
    const auto side = static_cast<std::int32_t>(std::lround(0.95 * pixelSize));
    const auto capMiddle = static_cast<std::int32_t>(std::lround(0.36 * pixelSize));
    cell.bitmapW = cell.bitmapH = side;
    cell.bitmapX = static_cast<std::int32_t>(std::lround(0.05 * pixelSize));
    // Centres the square on capMiddle above the baseline at ascent, clamped to the cell's top:
    // with an ascent of 30 at 32 pixels, 30 - 12 - 15 = 3.
    cell.bitmapY = std::max(0, ascent - capMiddle - side / 2);
    cell.advance = cell.bitmapX + side + static_cast<std::int32_t>(std::lround(0.12 * pixelSize));
    cell.width = cell.advance;
    cell.coverage.resize(static_cast<std::size_t>(side) * side);
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x) {
            int hits = 0;
            // Each pixel is sampled at a 4 by 4 grid of sub-pixel centres mapped into the -0.5 to
            // 0.5 box; coverage scales the hits to 0..255, so 8 of 16 hits give 127.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples) / side - 0.5;
                    const double v = (y + (sy + 0.5) / kSamples) / side - 0.5;
                    hits += insidePicture(picture, u, v) ? 1 : 0;
                }
            cell.coverage[static_cast<std::size_t>(y) * side + x] = static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
        }
    return cell;
}

/** Rows of cells left to right; the smallest power-of-two square-ish texture that holds them. */
void pack(std::vector<Cell>& cells, std::int32_t cellHeight, std::int32_t pad, std::uint32_t& width, std::uint32_t& height)
{
    // Tries widths 64, 128 and so on up to 4096 and keeps the first where every cell fits and the
    // power-of-two height needed is no larger than the width, so the texture is never taller than
    // wide.
    for (std::uint32_t w = 64; w <= 4096; w *= 2) {
        std::int32_t x = pad, y = pad;
        bool fits = true;
        for (Cell& c : cells) {
            // A single cell wider than the row with padding on both sides rules this width out.
            if (c.width + 2 * pad > static_cast<std::int32_t>(w)) {
                fits = false;
                break;
            }
            // The next cell opens a new row when it would cross the right padding; every row is
            // cellHeight tall whatever its glyphs.
            if (x + c.width + pad > static_cast<std::int32_t>(w)) {
                x = pad;
                y += cellHeight + pad;
            }
            c.atlasX = x;
            c.atlasY = y;
            x += c.width + pad;
        }
        // A last row at y 52 with cellHeight 16 and pad 2 uses 70 rows, rounded up to a height of
        // 128.
        const std::int32_t used = y + cellHeight + pad;
        std::uint32_t h = 1;
        while (static_cast<std::int32_t>(h) < used)
            h *= 2;
        if (fits && h <= w) {
            width = w;
            height = h;
            return;
        }
    }
    throw std::runtime_error("the glyphs do not fit a 4096 x 4096 texture");
}

} // namespace

// Reads comma-separated decimal items, each a code or first-last, such as "32-126,1024-1103";
// empty text gives no ranges and a trailing comma is ignored. Each item needs first no greater
// than last and last no greater than 0xFFFF. Ranges sharing a code are rejected, while touching
// ones such as 32-40,41-50 are kept as two.
std::vector<std::pair<std::uint16_t, std::uint16_t>> parseRanges(const std::string& text)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const std::string part = text.substr(pos, end - pos);
        const std::size_t dash = part.find('-');
        unsigned first = 0, last = 0;
        const std::string a = part.substr(0, dash), b = dash == std::string::npos ? a : part.substr(dash + 1);
        const auto ra = std::from_chars(a.data(), a.data() + a.size(), first);
        const auto rb = std::from_chars(b.data(), b.data() + b.size(), last);
        // Each number must consume its whole text, so "32a", " 32" or an empty side fails instead
        // of reading a prefix.
        if (a.empty() || b.empty() || ra.ec != std::errc() || rb.ec != std::errc() || ra.ptr != a.data() + a.size() ||
            rb.ptr != b.data() + b.size() || first > last || last > 0xFFFF)
            throw std::invalid_argument("bad character range '" + part + "'");
        out.emplace_back(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last));
        pos = end + 1;
    }
    // Sorting by first code lets overlap be checked between neighbours only.
    std::sort(out.begin(), out.end());
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i].first <= out[i - 1].second)
            throw std::invalid_argument("character ranges overlap");
    return out;
}

// Items are code=star or code=coin, such as "36=coin"; the given order is kept and a code named
// twice is rejected.
std::vector<std::pair<std::uint16_t, Picture>> parsePictures(const std::string& text)
{
    std::vector<std::pair<std::uint16_t, Picture>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const std::string part = text.substr(pos, end - pos);
        const std::size_t equals = part.find('=');
        const std::string number = part.substr(0, equals);
        const std::string name = equals == std::string::npos ? std::string() : part.substr(equals + 1);
        unsigned code = 0;
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), code);
        if (number.empty() || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() || code > 0xFFFF ||
            (name != "star" && name != "coin"))
            throw std::invalid_argument("bad picture '" + part + "' (code=star or code=coin)");
        for (const auto& [taken, kind] : out)
            if (taken == code)
                throw std::invalid_argument("character " + number + " has two pictures");
        out.emplace_back(static_cast<std::uint16_t>(code), name == "star" ? Picture::star : Picture::coin);
        pos = end + 1;
    }
    return out;
}

BakedFont bake(const BakeOptions& options)
{
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib) != 0)
        throw std::runtime_error("FreeType could not start");
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> lib(rawLib);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(lib.get(), options.fontPath.c_str(), 0, &rawFace) != 0)
        throw std::runtime_error("cannot open font " + options.fontPath);
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, options.pixelSize) != 0)
        throw std::runtime_error("the font has no size of " + std::to_string(options.pixelSize) + " pixels");
    // Metrics are 26.6 fixed point; adding 63 rounds up so the cell never cuts the ascent or
    // descent: an ascender of 780 gives 13 rows. The descender is negative, hence the sign.
    const auto ascent = static_cast<std::int32_t>((face->size->metrics.ascender + 63) >> 6);
    const auto descent = static_cast<std::int32_t>((-face->size->metrics.descender + 63) >> 6);
    const std::int32_t cellHeight = ascent + descent;
    const auto pad = static_cast<std::int32_t>(options.padding);

    // Ranges are taken in ascending order, the pictures' codes among them; a
    // code the font lacks splits its range.
    std::map<std::uint32_t, Picture> pictures;
    for (const auto& [code, picture] : options.pictures)
        pictures[code] = picture;
    std::set<std::uint32_t> codes;
    for (const auto& [first, last] : options.ranges)
        for (std::uint32_t code = first; code <= last; ++code)
            codes.insert(code);
    // Picture codes join even when outside every range; the set keeps codes unique and ascending.
    for (const auto& [code, picture] : pictures)
        codes.insert(code);
    BakedFont out;
    std::vector<Cell> cells;
    for (const std::uint32_t code : codes) {
        const auto picture = pictures.find(code);
        // A glyph index of 0 means the font lacks the code; such a code is dropped unless a
        // picture stands for it.
        if (picture == pictures.end() && FT_Get_Char_Index(face.get(), code) == 0)
            continue;
        // A code that does not follow the previous one opens a range whose third value is the
        // index of its first cell: codes 65, 66 and 68 give 65-66 from 0 and 68-68 from 2.
        if (out.ranges.empty() || out.ranges.back().last + 1u != code)
            out.ranges.push_back({static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(cells.size())});
        out.ranges.back().last = static_cast<std::uint16_t>(code);
        // A picture takes the place of the font's own glyph for that code.
        cells.push_back(picture != pictures.end() ? drawPicture(picture->second, static_cast<std::uint16_t>(code), ascent, options.pixelSize)
                                                  : render(face.get(), static_cast<std::uint16_t>(code), ascent));
    }
    if (cells.empty())
        throw std::runtime_error("the font has none of the requested characters");
    // The ranges hold glyph indices as 16-bit values, so more cells could not be addressed.
    if (cells.size() > 0xFFFF)
        throw std::runtime_error("too many glyphs for one font file");

    pack(cells, cellHeight, pad, out.width, out.height);
    // Every texel starts white with zero alpha, so coverage alone shapes the glyph and unused
    // space stays transparent.
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    const auto tw = static_cast<float>(out.width), th = static_cast<float>(out.height);
    for (const Cell& c : cells) {
        for (std::int32_t y = 0; y < c.bitmapH; ++y) {
            const std::int32_t ay = c.atlasY + c.bitmapY + y;
            // Only rows inside the cell's own height are written; pixels above or below it are
            // dropped.
            if (ay < c.atlasY || ay >= c.atlasY + cellHeight)
                continue; // a mark taller than the line is cut to its cell
            for (std::int32_t x = 0; x < c.bitmapW; ++x) {
                const std::size_t at = (static_cast<std::size_t>(ay) * out.width + static_cast<std::size_t>(c.atlasX + c.bitmapX + x)) * 4;
                out.rgba[at + 3] = c.coverage[static_cast<std::size_t>(y) * c.bitmapW + x];
            }
        }
        // v counts from the texture's bottom: the cell's bottom edge first, so glyphs rise above the pen.
        fontfile::Glyph g;
        // The rectangle spans the whole cell width and line height, not just the bitmap: in a
        // 256-high texture a cell at y 10 with cellHeight 20 gets v from 226/256 to 246/256.
        g.values[0] = static_cast<float>(c.atlasX) / tw;
        g.values[1] = (th - static_cast<float>(c.atlasY + cellHeight)) / th;
        g.values[2] = static_cast<float>(c.atlasX + c.width) / tw;
        g.values[3] = (th - static_cast<float>(c.atlasY)) / th;
        // The advance is stored as a fraction of the texture width.
        g.values[4] = static_cast<float>(c.advance) / tw;
        out.glyphs.push_back(g);
    }
    // Every glyph's line height is the rounded ascent plus descent used for the cells.
    out.lineHeight = static_cast<std::uint32_t>(cellHeight);
    return out;
}

} // namespace fontbaker
