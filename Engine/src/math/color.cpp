/*
 * Converts between float colour channels and packed 32-bit words holding one byte per channel with
 * alpha in the top byte. Packing clamps each channel to the unit range and rounds it to a byte;
 * unpacking scales each byte back to a float.
 */
#include "color.h"

#include "safeguards.h"

namespace Engine {

namespace {

// Byte 255 times this gives about 1.0 (1.00000009), so unpacked channels run from 0 to 1.
constexpr float kByteToUnit = 0.003921569f;

uint32_t channelByte(float c)
{
    if (c >= 1.0f)
        return 255;
    if (!(c > 0.0f)) // at or below 0, and not-a-number
        return 0;
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128.
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

float byteToUnit(uint32_t packed, int shift)
{
    return static_cast<float>((packed >> shift) & 0xFFu) * kByteToUnit;
}

} // namespace

uint32_t colorToArgb(const cColor& c)
{
    return channelByte(c.a) << 24 | channelByte(c.r) << 16 | channelByte(c.g) << 8 | channelByte(c.b);
}

uint32_t colorToAbgr(const cColor& c)
{
    return channelByte(c.a) << 24 | channelByte(c.b) << 16 | channelByte(c.g) << 8 | channelByte(c.r);
}

cColor colorFromArgb(uint32_t argb)
{
    return {byteToUnit(argb, 16), byteToUnit(argb, 8), byteToUnit(argb, 0), byteToUnit(argb, 24)};
}

void colorFromRgb(cColor& c, uint32_t rgb)
{
    c.r = byteToUnit(rgb, 16);
    c.g = byteToUnit(rgb, 8);
    c.b = byteToUnit(rgb, 0);
}

} // namespace Engine
