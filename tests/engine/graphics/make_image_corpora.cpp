// Writes small seed files for the image decoders' fuzz targets into
// <corpus folder>/image_raw, image_mng and image_jpeg, and for the window
// icon's reader into window_icon.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/imagefixtures.h"

namespace {

using fixtures::Bytes;

void write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    // Creating the folder on every call makes each corpus folder appear with its first file;
    // folders that already exist are left as they are.
    std::filesystem::create_directories(folder);
    // trunc replaces a seed left by an earlier run instead of appending to it.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes cut(const Bytes& bytes, size_t size)
{
    // The length is clamped to the input's size, so asking for more bytes than exist copies the
    // whole input. cut(jpeg, jpeg.size() - 40) on a stream shorter than 40 bytes wraps to a huge
    // size_t and therefore copies all of it too.
    return Bytes(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Takes exactly one argument, the corpus root; any other count prints the usage line and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto raw = root / "image_raw";
    write(raw, "r5g6b5.raw", fixtures::makeRaw(1, 2, 1, {0x00, 0xF8, 0x1F, 0x00}));
    write(raw, "a4r4g4b4.raw", fixtures::makeRaw(2, 2, 2, fixtures::fill(2, 2, {0x0F, 0xF0})));
    write(raw, "a1r5g5b5.raw", fixtures::makeRaw(3, 1, 3, fixtures::fill(1, 3, {0x1F, 0x80})));
    write(raw, "a8r8g8b8.raw", fixtures::makeRaw(0, 3, 2, fixtures::fill(3, 2, {1, 2, 3, 4})));
    // The header claims 300 × 300, but only a 4 × 4 image of 4-byte pixels follows, 64 bytes.
    write(raw, "short.raw", fixtures::makeRaw(0, 300, 300, fixtures::fill(4, 4, {1, 2, 3, 4})));
    // Zero width with a height of 5 and no pixel bytes.
    write(raw, "zero.raw", fixtures::makeRaw(1, 0, 5, {}));

    const Bytes rgba = fixtures::makePng(4, 3, fixtures::kRgba, fixtures::fill(4, 3, {10, 20, 30, 128}));
    const Bytes jpeg = fixtures::makeJpeg(16, 16, 3, fixtures::fill(16, 16, {200, 100, 50}));
    const Bytes grey = fixtures::makeJpeg(8, 8, 1, fixtures::fill(8, 8, {77}));
    const auto mng = root / "image_mng";
    write(mng, "rgba.png", rgba);
    write(mng, "grey.png", fixtures::makePng(3, 3, fixtures::kGrey, fixtures::fill(3, 3, {99})));
    write(mng, "cut.png", cut(rgba, rgba.size() / 2));
    write(mng, "colour.jng", fixtures::makeJng(16, 16, jpeg));
    write(mng, "alpha.jng", fixtures::makeJng(8, 8, grey, fixtures::fill(8, 8, {60})));
    write(mng, "frame.mng", fixtures::makeMng(4, 3, rgba));
    // image_raw also receives PNG, JNG and JPEG files built for the other folders.
    write(raw, "rgba.png", rgba);
    write(raw, "colour.jng", fixtures::makeJng(16, 16, jpeg));

    const auto jpg = root / "image_jpeg";
    write(jpg, "colour.jpg", jpeg);
    write(jpg, "grey.jpg", grey);
    write(jpg, "cut.jpg", cut(jpeg, jpeg.size() - 40));
    write(raw, "colour.jpg", jpeg);

    const auto icon = root / "window_icon";
    write(icon, "rgba.png", rgba);
    write(icon, "colour.jpg", jpeg);
    write(icon, "r5g6b5.raw", fixtures::makeRaw(1, 2, 1, {0x00, 0xF8, 0x1F, 0x00}));
    write(icon, "a8r8g8b8.raw", fixtures::makeRaw(0, 3, 2, fixtures::fill(3, 2, {1, 2, 3, 4})));
    // largest.raw and too_wide.raw differ only by one pixel of width, 256 against 257.
    write(icon, "largest.raw", fixtures::makeRaw(0, 256, 1, fixtures::fill(256, 1, {9, 8, 7, 255})));
    write(icon, "too_wide.raw", fixtures::makeRaw(0, 257, 1, fixtures::fill(257, 1, {9, 8, 7, 255})));
    write(icon, "cut.png", cut(rgba, rgba.size() / 2));
    write(icon, "zero.raw", fixtures::makeRaw(1, 0, 5, {}));
    return 0;
}
