#pragma once

#include <cmath>
#include <cstdint>

/** A rectangle of a texture in texture pixels: top-left corner and size; empty until set. */
struct gfxRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool empty = true;
};

/** An integer pair (hotspots). */
struct gfxIntPair {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

/**
 * A float truncated toward zero like a cast to int, but held at the int
 * limits (NaN gives 0): sizes and positions read from data may be any float,
 * and a plain cast of one outside the int range is undefined.
 */
inline std::int32_t gfxTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
