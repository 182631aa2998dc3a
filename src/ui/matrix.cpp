/*
 * Keeps a 3 x 4 row-major transform together with a rotation axis. The axis constructor first
 * resets to identity, then writes the translation, then the rotation, which touches only columns 0
 * to 2.
 */
#include "ui/matrix.h"

#include <cmath>

cMatrix::cMatrix() : m_axis{0.0f, 0.0f, -1.0f} { setIdentity(); }

cMatrix::cMatrix(float angle) : cMatrix() { setRotation(angle); }

cMatrix::cMatrix(float x, float y, float z, float angle) : m_axis{x, y, z}
{
    setIdentity();
    setTranslation(x, y, z);
    setAxisRotation(angle);
}

void cMatrix::setAxisRotation(float angle)
{
    // This is the axis-angle (Rodrigues) rotation; it needs a unit-length axis, or the block also
    // scales.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = m_axis[0], y = m_axis[1], z = m_axis[2];
    m_m[0][0] = x * x * t + c;
    m_m[0][1] = y * x * t - z * s;
    m_m[0][2] = z * x * t + y * s;
    m_m[1][0] = y * x * t + z * s;
    m_m[1][1] = y * y * t + c;
    m_m[1][2] = z * y * t - x * s;
    m_m[2][0] = z * x * t - y * s;
    m_m[2][1] = z * y * t + x * s;
    m_m[2][2] = z * z * t + c;
}

void cMatrix::setRotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    m_m[0][0] = c;
    m_m[1][1] = c;
    // With the default axis z is -1, so an angle of 0.5 gives m[0][1] = -sin 0.5 and m[1][0] =
    // +sin 0.5.
    m_m[0][1] = m_axis[2] * s;
    m_m[1][0] = -(m_axis[2] * s);
}

void cMatrix::setIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m_m[r][c] = r == c ? 1.0f : 0.0f;
}

void cMatrix::setTranslation(float x, float y, float z)
{
    m_m[0][3] = x;
    m_m[1][3] = y;
    m_m[2][3] = z;
}

void cMatrix::setAxis(float x, float y, float z)
{
    m_axis[0] = x;
    m_axis[1] = y;
    m_axis[2] = z;
}
