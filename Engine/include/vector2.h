#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

class cMatrix3;

/** An integer point with the layout of the platform's point: x then y. */
struct cPoint {
    int32_t x = 0;
    int32_t y = 0;
};

/** Two floats: a 2-D point or direction. A plain value type. */
class cVector2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr cVector2() = default;
    constexpr cVector2(float ax, float ay) : x(ax), y(ay) {}
    explicit cVector2(const cPoint& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}

    /** A point drawn uniformly from the rectangle: x first, then y, from the shared generator. */
    static cVector2 randomPointInRect(float left, float top, float right, float bottom);

    // Inline: the target searches and collisions call these for every unit and gun.
    /** sqrt(x² + y²). */
    float length() const { return std::sqrt(x * x + y * y); }
    /** x² + y², for comparing distances without the root. */
    float lengthSquared() const { return x * x + y * y; }
    /** Scales to length 1 in place; the vector must not be zero. */
    void normalize()
    {
        const float inv = 1.0f / length();
        x *= inv;
        y *= inv;
    }
    /** Scales to the given length; a vector that is exactly (0, 0) stays as it is. */
    void setLength(float newLength)
    {
        if (x == 0.0f && y == 0.0f)
            return;
        normalize();
        x *= newLength;
        y *= newLength;
    }
    /**
     * With null: the direction of this vector, atan2(y, x).
     * Otherwise the unsigned angle between both vectors, 0 to pi (the cosine
     * clamped to -1..1).
     */
    float angle(const cVector2* other = nullptr) const;
    /** This vector rotated by the angle in degrees (clockwise in a y-up frame). */
    cVector2 rotate(float degrees) const;
    /** The vector as a point through an affine 3 x 3 matrix, into out. */
    void transformVector(const cMatrix3& m, cVector2& out) const;
    /** The same, in place. */
    void transform(const cMatrix3& m);

    float dot(const cVector2& o) const { return x * o.x + y * o.y; }

    cVector2 operator+(const cVector2& o) const { return {x + o.x, y + o.y}; }
    cVector2 operator-(const cVector2& o) const { return {x - o.x, y - o.y}; }
    cVector2 operator-() const { return {-x, -y}; }
    cVector2 operator*(float s) const { return {x * s, y * s}; }
    cVector2 operator/(float s) const { return {x / s, y / s}; }
    cVector2& operator+=(const cVector2& o) { x += o.x; y += o.y; return *this; }
    cVector2& operator-=(const cVector2& o) { x -= o.x; y -= o.y; return *this; }
    cVector2& operator*=(float s) { x *= s; y *= s; return *this; }
    cVector2& operator/=(float s) { x /= s; y /= s; return *this; }
    /** Component-wise product and quotient, in place. */
    cVector2& operator*=(const cVector2& o) { x *= o.x; y *= o.y; return *this; }
    cVector2& operator/=(const cVector2& o) { x /= o.x; y /= o.y; return *this; }

    bool operator==(const cVector2& o) const { return x == o.x && y == o.y; }
    /** True when either component differs (exact comparison). */
    bool operator!=(const cVector2& o) const { return x != o.x || y != o.y; }
};

inline cVector2 operator*(float s, const cVector2& v) { return v * s; }

} // namespace Engine
