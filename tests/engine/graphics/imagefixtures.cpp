/*
 * Builds complete PNG, JPEG, JNG, MNG and raw-texture files as byte vectors for tests. PNG, JNG
 * and MNG share one path: a signature, then chunks written by appendChunk, whose length and CRC
 * fields come from appendBe32 and zlib's crc32. Pixel rows go through scanlines and then
 * deflateBytes before they land in an IDAT chunk. makeJpeg hands its samples to libjpeg with an
 * in-memory destination, and makeMng reuses the chunks of a PNG that is already built. The PNG,
 * JPEG and alpha builders need sample buffers of at least width × height × channels bytes.
 */
#include "imagefixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

namespace fixtures {

void appendBe32(Bytes& out, uint32_t value)
{
    // Most significant byte first: 0x01020304 appends 01, 02, 03, 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    appendBe32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the four type bytes and the data but not the length, which is why type and
    // data are joined in body first. For IEND, which has no data, it is the CRC of the type alone.
    appendBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

namespace {

Bytes deflateBytes(const Bytes& raw)
{
    // compressBound gives the worst-case output size, so compress always has room. compress then
    // sets length to the size it actually wrote, and the buffer is trimmed to that.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(length);
    if (compress(out.data(), &length, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(length);
    return out;
}

// Rows with filter type 0 in front of each.
Bytes scanlines(uint32_t width, uint32_t height, uint32_t channels, const Bytes& samples)
{
    Bytes raw;
    // Each row is width × channels bytes. A 4-wide RGBA image has stride 16, so row y is
    // samples[16y, 16y + 16), and samples must hold height × stride bytes.
    const size_t stride = size_t(width) * channels;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), samples.begin() + y * stride, samples.begin() + (y + 1) * stride);
    }
    return raw;
}

// Width and height come first, big-endian, then the caller's trailing bytes; the IHDR, JHDR and
// MHDR bodies all start this way.
Bytes header(uint32_t width, uint32_t height, std::initializer_list<uint8_t> rest)
{
    Bytes data;
    appendBe32(data, width);
    appendBe32(data, height);
    data.insert(data.end(), rest);
    return data;
}

} // namespace

Bytes makePng(uint32_t width, uint32_t height, PngColour colour, const Bytes& samples)
{
    // Grey gives 1 sample per pixel, RGB 3, and any other value, here RGBA, 4.
    const uint32_t channels = colour == kGrey ? 1 : colour == kRgb ? 3 : 4;
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // IHDR ends with bit depth 8, the colour type's value, and then compression, filter and
    // interlace method 0, which is what makes scanlines' filter byte 0 and plain row order valid.
    appendChunk(out, "IHDR", header(width, height, {8, colour, 0, 0, 0}));
    appendChunk(out, "IDAT", deflateBytes(scanlines(width, height, channels, samples)));
    appendChunk(out, "IEND", {});
    return out;
}

Bytes makeJpeg(uint32_t width, uint32_t height, int components, const Bytes& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest makes libjpeg allocate and grow buffer and keep size up to date as it writes;
    // both are read only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // Only 1 component is treated as greyscale; every other count is declared RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space when it picks its defaults, so the colour space has
    // to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // libjpeg takes non-const row pointers but only reads from them; row n starts n × width ×
        // components bytes into samples.
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    // The buffer was allocated by libjpeg's memory destination, so it is released with free after
    // its bytes have been copied.
    std::free(buffer);
    return out;
}

Bytes makeJng(uint32_t width, uint32_t height, const Bytes& jpeg, const Bytes& alpha)
{
    // An empty alpha selects a colour-only JNG with no alpha IDAT chunk at all.
    const bool hasAlpha = !alpha.empty();
    Bytes out = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Colour type 10 (colour) or 14 (colour and alpha), 8-bit samples, JPEG, not interlaced,
    // then alpha depth, alpha compression (0: PNG), filter and interlace.
    appendChunk(out, "JHDR", header(width, height, {uint8_t(hasAlpha ? 14 : 10), 8, 8, 0,
                                                    uint8_t(hasAlpha ? 8 : 0), 0, 0, 0}));
    // The alpha channel is stored like a one-channel PNG image, as filtered rows deflated into an
    // IDAT chunk ahead of the JDAT.
    if (hasAlpha)
        appendChunk(out, "IDAT", deflateBytes(scanlines(width, height, 1, alpha)));
    appendChunk(out, "JDAT", jpeg);
    appendChunk(out, "IEND", {});
    return out;
}

Bytes makeMng(uint32_t width, uint32_t height, const Bytes& png)
{
    Bytes out = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Frame size, ticks per second 1, layer, frame and play-time counts 0, simplicity profile 0.
    Bytes mhdr = header(width, height, {});
    for (uint32_t value : {1u, 0u, 0u, 0u, 0u})
        appendBe32(mhdr, value);
    appendChunk(out, "MHDR", mhdr);
    // Skips the PNG's 8-byte signature and copies its remaining chunks unchanged, so png must be
    // at least 8 bytes long.
    out.insert(out.end(), png.begin() + 8, png.end());
    appendChunk(out, "MEND", {});
    return out;
}

Bytes makeRaw(uint8_t format, uint16_t width, uint16_t height, const Bytes& pixels)
{
    // The header is 'RAW', the format byte, then width and height as 16-bit little-endian values:
    // a width of 300 is written as 0x2C, 0x01.
    Bytes out = {'R', 'A', 'W', format, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8)};
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes fill(uint32_t width, uint32_t height, const Bytes& pixel)
{
    Bytes out;
    // fill(3, 2, {1, 2, 3, 4}) gives 24 bytes, the pixel's bytes six times over; an empty pixel
    // gives an empty result.
    out.reserve(size_t(width) * height * pixel.size());
    for (size_t i = 0; i < size_t(width) * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

} // namespace fixtures
