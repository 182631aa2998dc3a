#pragma once
// The two value types that XML getters fill. The math module owns the full
// versions of these types; until it is in the tree this header holds their
// data layout only, so that it can be replaced by an include of that module.

namespace Engine {

/** Two 32-bit floats. */
class cVector2 {
public:
    float x = 0.0f;
    float y = 0.0f;
    cVector2() = default;
    cVector2(float ax, float ay) : x(ax), y(ay) {}
};

} // namespace Engine

/** The float colour: r, g, b, a, nominally 0 to 1. */
struct D3DXCOLOR {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};
