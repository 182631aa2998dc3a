#pragma once
// Small image files built in memory, so that the decoders' tests and seed
// corpora need no binary fixtures from elsewhere.
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

/** PNG colour types used here: grey, RGB, RGBA (8 bits per sample). */
enum PngColour : uint8_t { kGrey = 0, kRgb = 2, kRgba = 6 };

/** One PNG chunk: length, type, data, CRC. */
void appendChunk(Bytes& out, const char* type, const Bytes& data);
/** Big-endian 32-bit value appended. */
void appendBe32(Bytes& out, uint32_t value);

/** A non-interlaced 8-bit PNG; `samples` holds width × height × channels bytes. */
Bytes makePng(uint32_t width, uint32_t height, PngColour colour, const Bytes& samples);
/** A baseline JPEG of 1 (grey) or 3 (RGB) components, quality 95. */
Bytes makeJpeg(uint32_t width, uint32_t height, int components, const Bytes& samples);
/** A JNG around a JPEG stream; with `alpha` (width × height bytes) an 8-bit PNG-compressed alpha channel. */
Bytes makeJng(uint32_t width, uint32_t height, const Bytes& jpeg, const Bytes& alpha = {});
/** An MNG of one frame holding the PNG image's chunks. */
Bytes makeMng(uint32_t width, uint32_t height, const Bytes& png);
/** The raw texture format: header then the pixel bytes as given. */
Bytes makeRaw(uint8_t format, uint16_t width, uint16_t height, const Bytes& pixels);

/** The same colour repeated: width × height copies of `pixel`. */
Bytes fill(uint32_t width, uint32_t height, const Bytes& pixel);

} // namespace fixtures
