#pragma once

#include <cstdint>

namespace Engine {

/**
 * A colour as four floats r, g, b, a, nominally 0 to 1. Packed forms are
 * 32-bit ARGB (alpha in the top byte) and ABGR.
 */
struct cColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr cColor() = default;
    constexpr cColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}

    bool operator==(const cColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const cColor& o) const { return !(*this == o); }

    cColor operator+(const cColor& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    cColor operator-(const cColor& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    cColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    /** Multiplies by the reciprocal, as the packed-colour code always has. */
    cColor operator/(float s) const { return *this * (1.0f / s); }
    cColor& operator+=(const cColor& o) { return *this = *this + o; }
    cColor& operator-=(const cColor& o) { return *this = *this - o; }
    cColor& operator*=(float s) { return *this = *this * s; }
    cColor& operator/=(float s) { return *this = *this / s; }
};

inline cColor operator*(float s, const cColor& c) { return c * s; }

/** Packed ARGB: each channel 255 at or above 1, 0 at or below 0, else channel x 255 + 0.5 truncated. */
uint32_t colorToArgb(const cColor& c);
inline uint32_t colorToDword(const cColor& c) { return colorToArgb(c); }
/** Packed ABGR with the same per-channel rule. */
uint32_t colorToAbgr(const cColor& c);
/** Every byte of a packed ARGB value times 1/255. */
cColor colorFromArgb(uint32_t argb);
/** Red, green and blue of a packed value times 1/255; alpha stays as it was. */
void colorFromRgb(cColor& c, uint32_t rgb);

} // namespace Engine
