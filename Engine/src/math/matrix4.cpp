/*
 * 4x4 matrices in the same row-vector layout as cMatrix3: rows 0 to 2 hold the axes, and row 3
 * holds the translation with 1 in its last column. The builders fill rows through setRow.
 * Products, arithmetic operators and equality run over all 16 entries. determinant, affineInverse,
 * getScale and setScale read only the upper 3x3, with affineInverse also using row 3.
 */
#include "matrix.h"

#include <cmath>

#include "mathutil.h"

#include "safeguards.h"

namespace Engine {

namespace {

void setRow(float (&row)[4], const cVector3& v, float w)
{
    row[0] = v.x;
    row[1] = v.y;
    row[2] = v.z;
    row[3] = w;
}

cVector3 rowVector(const float (&row)[4])
{
    return {row[0], row[1], row[2]};
}

} // namespace

cMatrix4::cMatrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                   float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

cMatrix4 cMatrix4::fromAxes(const cVector3& xAxis, const cVector3& yAxis, const cVector3& zAxis)
{
    return fromAxes(xAxis, yAxis, zAxis, cVector3());
}

cMatrix4 cMatrix4::fromAxes(const cVector3& xAxis, const cVector3& yAxis, const cVector3& zAxis,
                            const cVector3& origin)
{
    cMatrix4 r;
    setRow(r.m[0], xAxis, 0.0f);
    setRow(r.m[1], yAxis, 0.0f);
    setRow(r.m[2], zAxis, 0.0f);
    setRow(r.m[3], origin, 1.0f);
    return r;
}

cMatrix4 cMatrix4::scaling(float s)
{
    return scaling(cVector3(s, s, s));
}

cMatrix4 cMatrix4::scaling(const cVector3& s)
{
    cMatrix4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

cMatrix4 cMatrix4::translation(const cVector3& t)
{
    cMatrix4 r;
    // Only row 3 is written; the other rows keep what default construction gives them.
    setRow(r.m[3], t, 1.0f);
    return r;
}

cMatrix4 cMatrix4::translation(const cVector2& t)
{
    return translation(cVector3(t.x, t.y, 0.0f));
}

cMatrix4 cMatrix4::rotationAxis(const cVector3& axis, float radians)
{
    // Negating the half angle turns the rotation around: it produces the transpose of the matrix
    // for +radians.
    const float half = -radians / 2.0f;
    const float s = fastSin(half);
    float x = axis.x * s;
    float y = axis.y * s;
    float z = axis.z * s;
    float w = fastCos(half);
    // Brings the quaternion to unit length before building the matrix; the length check keeps a
    // zero length from being divided by.
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len > 0.0f) {
        x /= len;
        y /= len;
        z /= len;
        w /= len;
    }
    cMatrix4 r;
    // The usual unit-quaternion-to-rotation terms; row 3 and column 3 keep their values from
    // default construction.
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y - w * z);
    r.m[0][2] = 2.0f * (x * z + w * y);
    r.m[1][0] = 2.0f * (x * y + w * z);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z - w * x);
    r.m[2][0] = 2.0f * (x * z - w * y);
    r.m[2][1] = 2.0f * (y * z + w * x);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

cMatrix4 cMatrix4::basis(const cVector3& direction, const cVector3& up)
{
    // The inputs are not normalised, so their lengths carry into the rows. Example: with direction
    // (0, 0, 1) and up (0, 1, 0), side is (1, 0, 0), the y axis is (0, 1, 0), and the result is
    // the identity rotation.
    const cVector3 side = up.cross(direction);
    return fromAxes(side, direction.cross(side), direction);
}

void cMatrix4::setIdentity()
{
    *this = cMatrix4();
}

void cMatrix4::product(cMatrix4& out, const cMatrix4& b) const
{
    cMatrix4 r; // out may be this matrix or b
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
    out = r;
}

cMatrix4 cMatrix4::operator*(const cMatrix4& b) const
{
    cMatrix4 r;
    product(r, b);
    return r;
}

cMatrix4& cMatrix4::operator*=(const cMatrix4& b)
{
    // Works with *this as the output because product builds its result in a local and copies it
    // out only at the end.
    product(*this, b);
    return *this;
}

cMatrix4& cMatrix4::operator+=(const cMatrix4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += b.m[i][j];
    return *this;
}

cMatrix4& cMatrix4::operator-=(const cMatrix4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= b.m[i][j];
    return *this;
}

cMatrix4& cMatrix4::operator*=(float s)
{
    for (auto& row : m)
        for (float& v : row)
            v *= s;
    return *this;
}

cMatrix4 cMatrix4::operator+(const cMatrix4& b) const { cMatrix4 r(*this); return r += b; }
cMatrix4 cMatrix4::operator-(const cMatrix4& b) const { cMatrix4 r(*this); return r -= b; }
cMatrix4 cMatrix4::operator*(float s) const { cMatrix4 r(*this); return r *= s; }
// Dividing means multiplying by the reciprocal, so s = 0 gives infinities.
cMatrix4 cMatrix4::operator/(float s) const { return *this * (1.0f / s); }
cMatrix4& cMatrix4::operator/=(float s) { return *this *= 1.0f / s; }

bool cMatrix4::operator==(const cMatrix4& b) const
{
    // An exact comparison with no tolerance, so a matrix holding NaN never equals anything, not
    // even itself.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j])
                return false;
    return true;
}

float cMatrix4::determinant() const
{
    // Uses only the upper 3x3 and ignores row 3 and column 3.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
         + m[0][1] * (m[1][2] * m[2][0] - m[1][0] * m[2][2])
         + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void cMatrix4::affineInverse(cMatrix4& out) const
{
    const auto& a = m;
    const float inv = 1.0f / determinant();
    cMatrix4 r; // out may be this matrix
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // The inverse translation is minus the old translation times the inverted 3x3. A pure
    // translation by (1, 2, 3) inverts to a row 3 of (-1, -2, -3).
    for (int j = 0; j < 3; ++j)
        r.m[3][j] = -(a[3][0] * r.m[0][j] + a[3][1] * r.m[1][j] + a[3][2] * r.m[2][j]);
    out = r;
}

cMatrix4& cMatrix4::affineInverseOf(const cMatrix4& other)
{
    other.affineInverse(*this);
    return *this;
}

cVector3 cMatrix4::getScale() const
{
    // The lengths of the three axis rows, so a matrix made of a rotation and a scale returns its
    // scale factors.
    return {rowVector(m[0]).length(), rowVector(m[1]).length(), rowVector(m[2]).length()};
}

void cMatrix4::setScale(const cVector3& s)
{
    const float lengths[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
        cVector3 v = rowVector(m[i]);
        // setLength keeps the row's direction and leaves a zero row as it is; the row's column 3
        // value is written back unchanged.
        v.setLength(lengths[i]);
        setRow(m[i], v, m[i][3]);
    }
}

void cMatrix4::setTranslation(const cVector3& t)
{
    // Keeps the existing m[3][3].
    setRow(m[3], t, m[3][3]);
}

} // namespace Engine
