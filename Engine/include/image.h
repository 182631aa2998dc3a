#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/** Pixel layouts of decoded images; the device's texture formats of the same names. */
enum class ePixelFormat : uint8_t {
    A8R8G8B8, ///< bytes blue, green, red, alpha
    R5G6B5,   ///< little-endian 16-bit: red 15-11, green 10-5, blue 4-0
    A4R4G4B4, ///< little-endian 16-bit: alpha 15-12, red 11-8, green 7-4, blue 3-0
    A1R5G5B5, ///< little-endian 16-bit: alpha 15, red 14-10, green 9-5, blue 4-0
};

/** 2 for the 16-bit formats, 4 for A8R8G8B8. */
uint32_t bytesPerPixel(ePixelFormat format);

/** The largest width or height any decoder accepts; larger declared sizes are refused before allocating. */
constexpr uint32_t kMaxImageSide = 8192;

/**
 * A decoded image in the device layout, ready to be copied into a texture:
 * rows from the top, `pitch` bytes apart (width × bytes per pixel, no padding).
 */
struct cImage {
    int32_t width = 0;
    int32_t height = 0;
    ePixelFormat format = ePixelFormat::A8R8G8B8;
    uint32_t pitch = 0;
    std::vector<uint8_t> pixels;
};

/**
 * Whether the bytes start like an image the texture kind knows: "RAW", 0x8B "JNG",
 * 0x89 "PNG", 0xFF 0xD8, or "PVR!" at byte 44 of 49 bytes or more. False below 4 bytes.
 */
bool isSupportedImage(const void* bytes, int32_t size);

/**
 * Recognises the image by its first bytes ("RAW", 0x89 "PN", 0x8B "JN", 0xFF 0xD8)
 * and decodes it. False, with the image left empty, for other data, a zero or
 * oversize image, or data the decoder refuses; `reason` (when given) then says which.
 */
bool decodeTextureImage(const uint8_t* bytes, size_t size, cImage& image, std::string* reason = nullptr);

/**
 * The size an image's header declares, read without decoding a pixel: the
 * raw format, PNG and JNG (their first chunk) and JPEG (its frame header).
 * False for other data, a header cut short, or a side outside 1 to
 * kMaxImageSide; the pixels may still turn out damaged when decoded.
 */
bool readImageSize(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height);

/**
 * The raw texture format: "RAW", a format byte, u16 width and height, then the
 * pixels. False when the header is short, a side is zero or the pixels do not fit in `size`.
 */
bool decodeRaw(const uint8_t* bytes, size_t size, cImage& image, std::string* reason = nullptr);

/**
 * PNG, JNG or MNG (its first frame) through libmng into 32-bit pixels, bytes
 * blue, green, red, alpha, rows from the top. `pixels` is allocated with malloc
 * and freed by the caller with free. Reads never go past `size`.
 * Throws Engine::cString<std::string> with the failing step's text ("Error mng_read.", ...).
 */
void decodeImage(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height, uint8_t*& pixels);

/** As above, the pixels decoded straight into `pixels` (resized to width × height × 4), with no copy made. */
void decodeImage(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);

/**
 * A JPEG through libjpeg into 32-bit pixels as `decodeImage` gives them, alpha 255.
 * Grey images come out grey in all three colours. False, with `pixels` null,
 * for data libjpeg refuses or an oversize image (`reason`, when given, says why);
 * the process never ends on bad data.
 */
bool decodeJpeg(const uint8_t* bytes, uint32_t size, int32_t& width, int32_t& height, uint8_t*& pixels, std::string* reason = nullptr);

/**
 * Images embedded in particle effect files: PNG, JNG or MNG through `decodeImage`,
 * handed over as width × height 32-bit pixels (bytes blue, green, red, alpha)
 * allocated with new uint32_t[]. Throws as `decodeImage` does on bad data.
 */
bool decodeEmbeddedImage(const uint8_t* bytes, uint32_t size, int32_t* width, int32_t* height, uint32_t** pixels);

/** The pixel at (x, y) as packed ARGB, 16-bit formats widened (missing alpha is 255). */
uint32_t pixelArgb(const cImage& image, int32_t x, int32_t y);

} // namespace Engine
