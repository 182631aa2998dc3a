/*
 * Reads image sizes from headers and decodes texture files into cImage. The format is chosen from
 * the leading bytes: RAW data is copied straight into the image, JPEG goes through decodeJpeg, and
 * the PNG and JNG signatures go through decodeImage, which yields 32-bit A8R8G8B8 pixels.
 * readImageSize reads the size from the header alone, and isSupportedImage checks only the
 * signature. pixelArgb reads one pixel of any of the four formats as 32-bit ARGB. On failure the
 * image is empty and, when a reason pointer is given, it holds a text saying why.
 */
#include "image.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "trace.h"

namespace Engine {

namespace {

bool startsWith(const uint8_t* bytes, size_t size, const char* magic, size_t length)
{
    // Data shorter than the magic never matches, so memcmp never reads past the end.
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};

// The decoders hand over malloc'd 32-bit pixels; the image keeps its own copy.
bool takeDecoded(int32_t width, int32_t height, uint8_t* decoded, cImage& image)
{
    // Ownership is taken before any check, so the malloc'd block is freed on every return,
    // including when it is rejected.
    std::unique_ptr<uint8_t, FreeDeleter> owned(decoded);
    if (decoded == nullptr || width <= 0 || height <= 0)
        return false;
    // Four bytes a pixel: 256 x 128 gives 131072 bytes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    image.width = width;
    image.height = height;
    image.format = ePixelFormat::A8R8G8B8;
    image.pitch = static_cast<uint32_t>(width) * 4;
    image.pixels.assign(decoded, decoded + bytes);
    return true;
}

void setReason(std::string* reason, std::string text)
{
    if (reason != nullptr)
        *reason = std::move(text);
}

bool decodeWithMng(const uint8_t* bytes, size_t size, cImage& image, std::string* reason)
{
    int32_t width = 0;
    int32_t height = 0;
    try {
        // Into the image's own pixels: a large picture is not held twice while it is decoded.
        decodeImage(bytes, size, width, height, image.pixels);
    } catch (const cString<std::string>& error) {
        // A broken file leaves its texture empty, like a missing one.
        setReason(reason, error);
        return false;
    }
    // On this path image.pixels may be partly filled; decodeTextureImage empties the image on any
    // false result.
    if (width <= 0 || height <= 0 || image.pixels.empty()) {
        setReason(reason, "the image has no pixels");
        return false;
    }
    image.width = width;
    image.height = height;
    image.format = ePixelFormat::A8R8G8B8;
    image.pitch = static_cast<uint32_t>(width) * 4;
    return true;
}

bool decodeWithJpeg(const uint8_t* bytes, size_t size, cImage& image, std::string* reason)
{
    // decodeJpeg takes a 32-bit size, so larger inputs are refused before the cast.
    if (size > UINT32_MAX) {
        setReason(reason, "the file is too large");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    if (!decodeJpeg(bytes, static_cast<uint32_t>(size), width, height, pixels, reason))
        return false;
    if (!takeDecoded(width, height, pixels, image)) {
        setReason(reason, "the image has no pixels");
        return false;
    }
    return true;
}

uint32_t bigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The frame header (SOF0 to SOF15, less the markers that share its range)
// declares the size; every segment before it is skipped by its length.
bool readJpegSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    // Starts after the two start bytes; each step needs a marker pair and a two-byte length, four
    // bytes in all.
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length follows these
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan data before any frame header
        // The length counts its own two bytes but not the marker, so the next marker is 2 + length
        // further on: a length of 16 at offset 2 moves on to offset 20.
        const size_t length = bigEndian16(bytes + at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height is at at + 5 and width at at + 7, two bytes each, so at + 9 bytes must be
            // present.
            if (length < 7 || at + 9 > size)
                return false;
            height = bigEndian16(bytes + at + 5);
            width = bigEndian16(bytes + at + 7);
            return true;
        }
        // A length below 2 cannot cover its own length field, so the data is rejected.
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

} // namespace

bool readImageSize(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height)
{
    if (bytes == nullptr)
        return false;
    uint32_t w = 0, h = 0;
    if (startsWith(bytes, size, "RAW", 3)) {
        if (size < 8)
            return false;
        // The RAW header has the signature, a format byte, then width and height as little-endian
        // 16-bit values: bytes 0x00 0x02 give 512.
        w = bytes[4] | (bytes[5] << 8);
        h = bytes[6] | (bytes[7] << 8);
    } else if (startsWith(bytes, size, "\x89PNG\r\n\x1A\n", 8) || startsWith(bytes, size, "\x8BJNG\r\n\x1A\n", 8)) {
        // The first chunk, IHDR or JHDR, starts with the width and the height.
        if (size < 24 || (std::memcmp(bytes + 12, "IHDR", 4) != 0 && std::memcmp(bytes + 12, "JHDR", 4) != 0))
            return false;
        // The width and height are big-endian 32-bit values that follow the chunk type at offset
        // 12.
        w = bigEndian32(bytes + 16);
        h = bigEndian32(bytes + 20);
    } else if (startsWith(bytes, size, "\xFF\xD8", 2)) {
        if (!readJpegSize(bytes, size, w, h))
            return false;
    } else {
        return false;
    }
    // A side of 0 or one above kMaxImageSide is refused, and width and height then keep the
    // caller's values.
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

uint32_t bytesPerPixel(ePixelFormat format)
{
    // A8R8G8B8 takes 4 bytes a pixel; any other format is treated as 2.
    return format == ePixelFormat::A8R8G8B8 ? 4 : 2;
}

bool isSupportedImage(const void* data, int32_t size)
{
    if (data == nullptr || size < 4)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto length = static_cast<size_t>(size);
    // Only signatures are compared; whether the data decodes is left to decodeTextureImage.
    if (startsWith(bytes, length, "RAW", 3) || startsWith(bytes, length, "\x8BJNG", 4)
        || startsWith(bytes, length, "\x89PNG", 4) || startsWith(bytes, length, "\xFF\xD8", 2))
        return true;
    // Also accepts data of at least 49 bytes that carries the four-byte tag at offset 44.
    return size >= 49 && std::memcmp(bytes + 44, "PVR!", 4) == 0;
}

bool decodeTextureImage(const uint8_t* bytes, size_t size, cImage& image, std::string* reason)
{
    // The image is reset first and again on failure, so a false result always leaves an empty
    // image, even after a partial decode.
    image = cImage();
    if (bytes == nullptr || size == 0) {
        setReason(reason, "the file is empty");
        return false;
    }
    bool decoded = false;
    if (startsWith(bytes, size, "RAW", 3))
        decoded = decodeRaw(bytes, size, image, reason);
    else if (startsWith(bytes, size, "\xFF\xD8", 2))
        decoded = decodeWithJpeg(bytes, size, image, reason);
    else if (startsWith(bytes, size, "\x89PN", 3) || startsWith(bytes, size, "\x8BJN", 3))
        decoded = decodeWithMng(bytes, size, image, reason);
    else
        setReason(reason, "not an image the texture loader reads (neither RAW, PNG, JNG, MNG nor JPEG)");
    if (!decoded)
        image = cImage();
    return decoded;
}

uint32_t pixelArgb(const cImage& image, int32_t x, int32_t y)
{
    // Rows are pitch bytes apart and pixels bytesPerPixel apart: in a 4-byte image of pitch 64,
    // (3, 2) starts at byte 2 * 64 + 3 * 4 = 140. x and y must lie inside the image, and nothing
    // here checks them.
    const uint8_t* p = image.pixels.data() + size_t(y) * image.pitch + size_t(x) * bytesPerPixel(image.format);
    if (image.format == ePixelFormat::A8R8G8B8)
        return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    const uint32_t v = p[0] | (uint32_t(p[1]) << 8);
    // Repeats the top bits in the low ones, so 0 stays 0 and 31 becomes 31 << 3 | 31 >> 2 = 248 |
    // 7 = 255.
    auto widen5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
    uint32_t a = 255, r = 0, g = 0, b = 0;
    switch (image.format) {
    case ePixelFormat::R5G6B5:
        r = widen5(v >> 11);
        // Six-bit green widens the same way: 63 gives 252 | 3 = 255.
        g = (((v >> 5) & 0x3F) << 2) | (((v >> 5) & 0x3F) >> 4);
        b = widen5(v & 0x1F);
        break;
    case ePixelFormat::A4R4G4B4:
        // Four-bit channels times 17 cover 0 to 255: 15 * 17 = 255.
        a = (v >> 12) * 17;
        r = ((v >> 8) & 0xF) * 17;
        g = ((v >> 4) & 0xF) * 17;
        b = (v & 0xF) * 17;
        break;
    default:
        // Any other format is read as one alpha bit over three 5-bit channels; the bit set gives
        // alpha 255 and clear gives 0.
        a = (v & 0x8000) != 0 ? 255 : 0;
        r = widen5((v >> 10) & 0x1F);
        g = widen5((v >> 5) & 0x1F);
        b = widen5(v & 0x1F);
        break;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool decodeRaw(const uint8_t* bytes, size_t size, cImage& image, std::string* reason)
{
    constexpr size_t kHeader = 8;
    if (bytes == nullptr || size < kHeader || std::memcmp(bytes, "RAW", 3) != 0) {
        setReason(reason, "the raw image's header is cut short");
        return false;
    }
    ePixelFormat format = ePixelFormat::A8R8G8B8;
    // Format bytes 1, 2 and 3 select the 16-bit formats; any other value means 32-bit.
    switch (bytes[3]) {
    case 1: format = ePixelFormat::R5G6B5; break;
    case 2: format = ePixelFormat::A4R4G4B4; break;
    case 3: format = ePixelFormat::A1R5G5B5; break;
    default: break;
    }
    const uint32_t width = bytes[4] | (bytes[5] << 8);
    const uint32_t height = bytes[6] | (bytes[7] << 8);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        setReason(reason, "the raw image's size " + std::to_string(width) + "x" + std::to_string(height) + " is not 1 to " +
                              std::to_string(kMaxImageSide) + " a side");
        return false;
    }
    // A 100 x 50 image in a 16-bit format has a pitch of 200 bytes and needs 10000 pixel bytes
    // after the 8-byte header.
    const size_t pitch = static_cast<size_t>(width) * bytesPerPixel(format);
    const size_t pixelBytes = pitch * height;
    // size is at least the header here, so size - kHeader cannot wrap.
    if (size - kHeader < pixelBytes) {
        setReason(reason, "the raw image of " + std::to_string(width) + "x" + std::to_string(height) + " needs " + std::to_string(pixelBytes) +
                              " bytes of pixels, the file holds " + std::to_string(size - kHeader));
        return false;
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.format = format;
    image.pitch = static_cast<uint32_t>(pitch);
    // Only the bytes the image needs are copied; anything after them is ignored.
    image.pixels.assign(bytes + kHeader, bytes + kHeader + pixelBytes);
    return true;
}

} // namespace Engine
