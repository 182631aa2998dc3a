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

