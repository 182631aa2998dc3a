#pragma once

#include <cstdint>

namespace PfxParticles {

struct CVector2 {
    float x = 0, y = 0;
};

struct CVector3 {
    float x = 0, y = 0, z = 0;
};

struct CVector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct CRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

/** A rotation of angle radians about a unit axis. */
struct CAxisAngle {
    float angle = 0, x = 0, y = 0, z = 0;
};

struct CQuaternion {
    float w = 1, x = 0, y = 0, z = 0;

    void FromAxisAngle(const CAxisAngle& axisAngle);
    /** Angle and axis of a unit quaternion; all zero when the angle is too small to give an axis. */
    CAxisAngle ToAxisAngle() const;
};

/** 3-D affine transform on column vectors: 3 rows, the fourth column the translation. */
struct CMatrix3x4 {
    float m[3][4] = {};

    void Zero();
    void Identity();
    /** The rotation of a unit quaternion, no translation. */
    void FromQuaternion(const CQuaternion& q);
    /** This = a * b as affine transforms (this may be a or b). */
    void Multiply(const CMatrix3x4& a, const CMatrix3x4& b);
    /** Every element of column j times the j-th factor. */
    void ScaleColumns(float sx, float sy, float sz, float sw);
    /** Adds to the translation. */
    void Translate(float x, float y, float z);
};

/** One-dimensional gradient noise; 0 at whole numbers. */
float Noise1(float x);
/** The exact integral of Noise1 from the smaller to the larger bound. */
float NoiseIntegral(float a, float b);

} // namespace PfxParticles
