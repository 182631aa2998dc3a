#pragma once

// Small TGA files built byte by byte for the image reader's tests and fuzz corpus.

#include <cstdint>
#include <vector>

namespace PfxTest {

struct TgaHeader {
    uint8_t imageType = 2;
    uint8_t pixelBits = 24;
    int16_t width = 1;
    int16_t height = 1;
    uint8_t descriptor = 0;
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapBits = 0;
};

/** Header, image id (zeros), then body (colour map and pixel data) as given. */
inline std::vector<uint8_t> makeTga(const TgaHeader& s, const std::vector<uint8_t>& body)
{
    auto le16 = [](std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> out{s.idLength, s.colorMapType, s.imageType};
    le16(out, 0);
    le16(out, s.colorMapLength);
    out.push_back(s.colorMapBits);
    le16(out, 0);
    le16(out, 0);
    le16(out, static_cast<uint16_t>(s.width));
    le16(out, static_cast<uint16_t>(s.height));
    out.push_back(s.pixelBits);
    out.push_back(s.descriptor);
    out.insert(out.end(), s.idLength, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/** A w x h 32-bit top-down image whose every pixel is stored as bytes b, g, r, a. */
inline std::vector<uint8_t> solidTga32(int16_t w, int16_t h, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    TgaHeader s;
    s.pixelBits = 32;
    s.width = w;
    s.height = h;
    s.descriptor = 0x20;
    std::vector<uint8_t> body;
    for (int i = 0; i < w * h; ++i)
        body.insert(body.end(), {b, g, r, a});
    return makeTga(s, body);
}

} // namespace PfxTest
