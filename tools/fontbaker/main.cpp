// fontbaker: bakes character ranges of a TrueType font into a PNG texture and
// a bitmap-font file.
//
//   fontbaker <font.ttf> <pixel size> <ranges> <out.fnt> <out.png> [pictures]
//
// Ranges are inclusive decimal code ranges, e.g. "32-126,160-255"; pictures
// put drawn signs at codes in place of the font's glyphs, e.g.
// "169=star,174=coin".

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "fontbaker/bake.h"
#include "fontbaker/pngwrite.h"
#include "fontfile/fontfile.h"

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: %s <font.ttf> <pixel size> <ranges> <out.fnt> <out.png> [pictures]\n", argv[0]);
        return 2;
    }
    try {
        fontbaker::BakeOptions options;
        options.fontPath = argv[1];
        const std::string size = argv[2];
        const auto parsed = std::from_chars(size.data(), size.data() + size.size(), options.pixelSize);
        if (parsed.ec != std::errc() || parsed.ptr != size.data() + size.size() || options.pixelSize == 0 || options.pixelSize > 512) {
            std::fprintf(stderr, "fontbaker: bad pixel size '%s'\n", argv[2]);
            return 2;
        }
        options.ranges = fontbaker::parseRanges(argv[3]);
        if (argc == 7)
            options.pictures = fontbaker::parsePictures(argv[6]);
        const fontbaker::BakedFont font = fontbaker::bake(options);
        std::string error;
        if (!fontfile::save(argv[4], fontfile::encode(font.ranges, font.glyphs), error) ||
            !fontfile::save(argv[5], fontbaker::encodePng(font.width, font.height, font.rgba), error)) {
            std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu glyphs in %zu ranges, %ux%u texture, line height %u\n", argv[4], font.glyphs.size(), font.ranges.size(), font.width,
                    font.height, font.lineHeight);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontbaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
