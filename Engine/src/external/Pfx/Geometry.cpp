/*
 * Converts between quaternions and axis-angle rotations, composes 3x4 affine matrices, and gives
 * one-dimensional gradient noise and its exact integral. The noise reads shared tables that
 * GetNoiseTables builds on its first call and keeps for the rest of the process. That first call
 * reseeds the shared random generator.
 */
#include "Geometry.h"

#include <cmath>

#include "mathutil.h"
#include "crtrand.h"

namespace PfxParticles {

void CQuaternion::FromAxisAngle(const CAxisAngle& aa)
{
    const float s = std::sin(aa.angle * 0.5f);
    w = std::cos(aa.angle * 0.5f);
    x = aa.x * s;
    y = aa.y * s;
    z = aa.z * s;
}

CAxisAngle CQuaternion::ToAxisAngle() const
{
    CAxisAngle result;
    // acos needs w within [-1, 1], which holds for a unit quaternion. half lies in [0, pi], so
    // angle lies in [0, 2 pi].
    const float half = std::acos(w);
    const float s = std::sin(half);
    // Near w = ±1 the sine is almost zero and dividing by it would blow up the axis, so the
    // default all-zero result is kept.
    if (std::fabs(s) > 0.0001f) {
        result.angle = 2.0f * half;
        result.x = x / s;
        result.y = y / s;
        result.z = z / s;
    }
    return result;
}

void CMatrix3x4::Zero()
{
    for (auto& row : m)
        for (float& v : row)
            v = 0.0f;
}

void CMatrix3x4::Identity()
{
    Zero();
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

void CMatrix3x4::FromQuaternion(const CQuaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // This is the rotation matrix of a unit quaternion. With a non-unit q it also scales.
    m[0][0] = 1 - 2 * y * y - 2 * z * z;
    m[0][1] = 2 * x * y - 2 * w * z;
    m[0][2] = 2 * x * z + 2 * w * y;
    m[0][3] = 0;
    m[1][0] = 2 * x * y + 2 * w * z;
    m[1][1] = 1 - 2 * x * x - 2 * z * z;
    m[1][2] = 2 * y * z - 2 * w * x;
    m[1][3] = 0;
    m[2][0] = 2 * x * z - 2 * w * y;
    m[2][1] = 2 * y * z + 2 * w * x;
    m[2][2] = 1 - 2 * x * x - 2 * y * y;
    m[2][3] = 0;
}

void CMatrix3x4::Multiply(const CMatrix3x4& a, const CMatrix3x4& b)
{
    // The result is built in a temporary and copied in at the end, so this may alias a or b.
    CMatrix3x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.m[i][k] * b.m[k][j];
            // Both operands act as if they had a bottom row of 0 0 0 1. That is why k stops at 3
            // and a's translation is added only in the fourth column.
            r.m[i][j] = j == 3 ? sum + a.m[i][3] : sum;
        }
    }
    *this = r;
}

void CMatrix3x4::ScaleColumns(float sx, float sy, float sz, float sw)
{
    // The fourth factor scales the translation column.
    const float f[4] = {sx, sy, sz, sw};
    for (auto& row : m)
        for (int j = 0; j < 4; ++j)
            row[j] *= f[j];
}

void CMatrix3x4::Translate(float x, float y, float z)
{
    m[0][3] += x;
    m[1][3] += y;
    m[2][3] += z;
}

namespace {

// The tables come from the shared generator, reseeded for the rest of the process.
CNoiseTables* buildNoiseTables()
{
    auto* t = new CNoiseTables();
    Engine::crtSrand(548485);
    for (int i = 0; i < 512; ++i) {
        t->permutation[i] = i;
        // (rand & 0x3FF) - 512 lies in -512..511, so each gradient lies in [-1, 511/512].
        t->gradient[i] = static_cast<float>((Engine::crtRand() & 0x3FF) - 512) / 512.0f;
    }
    for (int i = 511; i >= 1; --i) {
        // Each slot from 511 down to 1 swaps with any of the 512 slots.
        const int j = Engine::crtRand() & 0x1FF;
        const int swapped = t->permutation[i];
        t->permutation[i] = t->permutation[j];
        t->permutation[j] = swapped;
    }
    for (int k = 0; k < 2; ++k) {
        t->permutation[512 + k] = t->permutation[k];
        t->gradient[512 + k] = t->gradient[k];
    }
    for (int i = 0; i < 512; ++i) {
        float g0, g1;
        t->GetCell(i, g0, g1);
        const double d = static_cast<double>(g1) - g0;
        t->cells[i] = CNoiseTables::CCell{0.5 * g0, -static_cast<double>(g1), 0.75 * d + 0.5 * g1, 0.4 * d};
    }
    return t;
}

} // namespace

const CNoiseTables& GetNoiseTables()
{
    // Never destroyed: effects may still move while the program exits.
    static const CNoiseTables* built = buildNoiseTables();
    return *built;
}

float Noise1(float x)
{
    // The offset moves ordinary negative inputs onto positive cells before floor.
    const float t = x + 10000.0f;
    const float fi = std::floor(t);
    const float f = t - fi;
    float g0, g1;
    GetNoiseTables().GetCell(Engine::truncateToInt(fi), g0, g1);
    const float a = g0 * f;
    const float b = g1 * (f - 1.0f);
    const float s = f * f * (3.0f - 2.0f * f);
    // At f = 0 the weight s is 0 and a is 0, so the noise is 0 at every whole number. At f = 1 it
    // is b = 0.
    return (b - a) * s + a;
}

float CNoiseTables::WholeCells(int ca, double fa, int cb, double fb) const
{
    // These are the partial first cell from fa to 1 and the partial last cell from 0 to fb.
    double sum = CellIntegral(ca, fa, 1.0) + CellIntegral(cb, 0.0, fb);
    for (int k = ca + 1; k < cb; ++k) {
        float g0, g1;
        GetCell(k, g0, g1);
        // A whole cell's integral is Antiderivative(1) = a + b + c - e = 0.15 (g0 - g1). For
        // example, g0 = 0.5 and g1 = -0.5 give 0.25 + 0.5 - 1.0 + 0.4 = 0.15.
        sum += 0.15 * (g0 - g1);
    }
    return static_cast<float>(sum);
}

} // namespace PfxParticles
