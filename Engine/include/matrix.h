#pragma once

#include "vector2.h"

namespace Engine {

class cMatrix4;

/**
 * Three floats. Used as a point with cMatrix4 (as the row vector (x, y, z, 1))
 * or a direction (x, y, z, 0).
 */
class cVector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    /** (x, y, z, 1) x M, first three components. */
    cVector3 transformPoint(const cMatrix4& m) const;
    void transformPointInPlace(const cMatrix4& m) { *this = transformPoint(m); }
    /** (x, y, z, 0) x M, in place. */
    void transformNormal(const cMatrix4& m);
    cVector3 cross(const cVector3& v) const;
    float dot(const cVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    /** Through the fast square root. */
    float length() const;
    /** Through the approximate inverse square root. */
    void normalize();
    /** Scaled to length L; (0, 0, 0) stays. */
    void setLength(float length);
    /** Length reduced by d, down to (0, 0, 0); (0, 0, 0) stays. */
    void shorten(float d);
    /** This holding (azimuth, radius, elevation): the point they describe. */
    cVector3 fromAngles() const;
    /** The inverse: (azimuth 0 to 2 pi, radius, elevation). */
    cVector3 toAngles() const;

    cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    cVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const cVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const cVector3& o) const { return !(*this == o); }
};

/**
 * A 3 x 3 matrix for 2-D affine transforms, row-major: row 0 is the image of
 * the x axis, row 1 of the y axis, row 2 the translation. Points are row vectors.
 */
class cMatrix3 {
public:
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static cMatrix3 fromAxes(const cVector2& xAxis, const cVector2& yAxis, const cVector2& translation);
    /** Rows (c, -s, 0), (s, c, 0), (0, 0, 1) for the angle in degrees. */
    static cMatrix3 rotation(float degrees);
    static cMatrix3 scaling(const cVector2& s);
    static cMatrix3 translation(const cVector2& t);

    void setIdentity();
    void transformPoint(cVector2& out, const cVector2& in) const;
    /** This becomes the inverse of the matrix (adjugate over determinant). */
    cMatrix3& inverseOf(const cMatrix3& other);
    void invert() { inverseOf(cMatrix3(*this)); }
};

/**
 * A 4 x 4 matrix, row-major. Points are row vectors multiplied on the left
 * (p x M); rows 0 to 2 are the images of the axes, row 3 the translation.
 * A x B applies A first, then B.
 */
class cMatrix4 {
public:
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    cMatrix4() = default;
    cMatrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    static cMatrix4 fromAxes(const cVector3& xAxis, const cVector3& yAxis, const cVector3& zAxis);
    static cMatrix4 fromAxes(const cVector3& xAxis, const cVector3& yAxis, const cVector3& zAxis,
                             const cVector3& origin);
    static cMatrix4 scaling(float s);
    static cMatrix4 scaling(const cVector3& s);
    static cMatrix4 translation(const cVector3& t);
    static cMatrix4 translation(const cVector2& t);
    /** Rotation about an axis by an angle in radians, built through a quaternion. */
    static cMatrix4 rotationAxis(const cVector3& axis, float radians);
    /** Rows: up x direction, direction x (up x direction), direction. */
    static cMatrix4 basis(const cVector3& direction, const cVector3& up);

    void setIdentity();
    const float* row(int i) const { return m[i]; }

    /** out = this x b. */
    void product(cMatrix4& out, const cMatrix4& b) const;
    cMatrix4 operator*(const cMatrix4& b) const;
    cMatrix4& operator*=(const cMatrix4& b);
    cMatrix4 operator+(const cMatrix4& b) const;
    cMatrix4 operator-(const cMatrix4& b) const;
    cMatrix4& operator+=(const cMatrix4& b);
    cMatrix4& operator-=(const cMatrix4& b);
    cMatrix4 operator*(float s) const;
    cMatrix4& operator*=(float s);
    /** Every element times 1 / s. */
    cMatrix4 operator/(float s) const;
    cMatrix4& operator/=(float s);
    bool operator==(const cMatrix4& b) const;
    bool operator!=(const cMatrix4& b) const { return !(*this == b); }

    /** Determinant of the upper 3 x 3. */
    float determinant() const;
    /** Inverse of an affine matrix: upper 3 x 3 inverted, translation brought back. */
    void affineInverse(cMatrix4& out) const;
    cMatrix4& affineInverseOf(const cMatrix4& other);
    void invertAffine() { affineInverseOf(cMatrix4(*this)); }
    /** Lengths of rows 0, 1 and 2. */
    cVector3 getScale() const;
    /** Rows 0 to 2 rescaled to the given lengths; row 3 kept. */
    void setScale(const cVector3& s);
    /** Row 3 becomes (x, y, z); element 15 is kept. */
    void setTranslation(const cVector3& t);
};

} // namespace Engine
