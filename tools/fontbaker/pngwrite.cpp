/*
 * Turns tightly packed RGBA pixels into PNG bytes. encodePng checks the buffer size, writes the
 * signature and then IHDR, one IDAT and IEND chunks, each framed by chunk with a length and a CRC.
 * Each pixel row gets a leading filter byte, and the whole image goes through one compress2 call.
 */
#include "fontbaker/pngwrite.h"

#include <stdexcept>
#include <string>

#include <zlib.h>

namespace fontbaker {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Big-endian, as PNG requires: 13 is written as 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, which is why it starts at the saved
    // offset; an empty IEND chunk therefore takes 12 bytes.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba)
{
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("pixel count does not match the image size");
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", header);

    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus four bytes per pixel, so a 3x2 image gives 2 * 13 = 26
    // bytes.
    raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width * 4);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width) * 4);
    }
    // compressBound gives the worst-case size; after compress2 the buffer is shrunk to the real
    // size.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the image");
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace fontbaker
