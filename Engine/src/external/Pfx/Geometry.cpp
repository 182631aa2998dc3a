#include "Geometry.h"

#include <cmath>

#include "crtrand.h"
#include "mathutil.h"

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
    const float half = std::acos(w);
    const float s = std::sin(half);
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
    CMatrix3x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = j == 3 ? sum + a.m[i][3] : sum;
        }
    }
    *this = r;
}

void CMatrix3x4::ScaleColumns(float sx, float sy, float sz, float sw)
{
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

struct NoiseTables {
    int permutation[512 + 2];
    float gradient[512 + 2];

    NoiseTables()
    {
        // The tables come from the shared generator, reseeded for the rest of the process.
        Engine::crtSrand(548485);
        for (int i = 0; i < 512; ++i) {
            permutation[i] = i;
            gradient[i] = static_cast<float>((Engine::crtRand() & 0x3FF) - 512) / 512.0f;
        }
        for (int i = 511; i >= 1; --i) {
            const int j = Engine::crtRand() & 0x1FF;
            const int t = permutation[i];
            permutation[i] = permutation[j];
            permutation[j] = t;
        }
        for (int k = 0; k < 2; ++k) {
            permutation[512 + k] = permutation[k];
            gradient[512 + k] = gradient[k];
        }
    }

    void cell(int i, float& g0, float& g1) const
    {
        i &= 0x1FF;
        g0 = gradient[permutation[i]];
        g1 = gradient[permutation[(i + 1) & 0x1FF]];
    }
};

const NoiseTables& tables()
{
    static const NoiseTables built;
    return built;
}

// Antiderivative of (g1 (f - 1) - g0 f)(3f^2 - 2f^3) + g0 f, that is
// g0 f^2 / 2 - g1 f^3 + (3 d / 4 + g1 / 2) f^4 - 2 d f^5 / 5 with d = g1 - g0, in Horner form.
double cellAntiderivative(double g0, double g1, double f)
{
    const double d = g1 - g0;
    return f * f * (0.5 * g0 + f * (-g1 + f * (0.75 * d + 0.5 * g1 - 0.4 * d * f)));
}

double cellIntegral(int i, double f0, double f1)
{
    float g0, g1;
    tables().cell(i, g0, g1);
    return cellAntiderivative(g0, g1, f1) - cellAntiderivative(g0, g1, f0);
}

} // namespace

float Noise1(float x)
{
    const float t = x + 10000.0f;
    const float fi = std::floor(t);
    const float f = t - fi;
    float g0, g1;
    tables().cell(Engine::truncateToInt(fi), g0, g1);
    const float a = g0 * f;
    const float b = g1 * (f - 1.0f);
    const float s = f * f * (3.0f - 2.0f * f);
    return (b - a) * s + a;
}

float NoiseIntegral(float a, float b)
{
    if (a > b) {
        const float t = a;
        a = b;
        b = t;
    }
    a += 10000.0f;
    b += 10000.0f;
    const float ia = std::floor(a), ib = std::floor(b);
    const double fa = a - ia, fb = b - ib;
    const int ca = Engine::truncateToInt(ia), cb = Engine::truncateToInt(ib);
    if (ca == cb)
        return static_cast<float>(cellIntegral(ca, fa, fb));
    double sum = cellIntegral(ca, fa, 1.0) + cellIntegral(cb, 0.0, fb);
    for (int k = ca + 1; k < cb; ++k) {
        float g0, g1;
        tables().cell(k, g0, g1);
        sum += 0.15 * (g0 - g1);
    }
    return static_cast<float>(sum);
}

} // namespace PfxParticles
