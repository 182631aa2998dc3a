#pragma once

#include <cmath>

#include <cstdint>
#include "mathutil.h"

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

/**
 * The noise's tables: permutation and gradients from the shared generator,
 * and each cell's antiderivative
 * g0 f^2 / 2 - g1 f^3 + (3 d / 4 + g1 / 2) f^4 - 2 d f^5 / 5 (d = g1 - g0)
 * of (g1 (f - 1) - g0 f)(3f^2 - 2f^3) + g0 f, as Horner coefficients:
 * f^2 (a + f (b + f (c - e f))).
 */
struct CNoiseTables {
    struct CCell {
        double a, b, c, e;
        double Antiderivative(double f) const { return f * f * (a + f * (b + f * (c - e * f))); }
    };

    // Below this a non-negative float's truncation is its floor, and the
    // whole part converts back exactly: the cheap road to a cell.
    static constexpr float kExactWhole = 8388608.0f;

    int permutation[512 + 2];
    float gradient[512 + 2];
    CCell cells[512];

    void GetCell(int i, float& g0, float& g1) const
    {
        i &= 0x1FF;
        g0 = gradient[permutation[i]];
        g1 = gradient[permutation[(i + 1) & 0x1FF]];
    }
    double CellIntegral(int i, double f0, double f1) const
    {
        const CCell& cell = cells[i & 0x1FF];
        return cell.Antiderivative(f1) - cell.Antiderivative(f0);
    }
    /** NoiseIntegral; inline, as each moving particle takes two or three a step. */
    float Integral(float a, float b) const
    {
        if (a > b) {
            const float t = a;
            a = b;
            b = t;
        }
        a += 10000.0f;
        b += 10000.0f;
        int ca, cb;
        float fa, fb;
        if (a >= 0.0f && b < kExactWhole) {
            ca = static_cast<int>(a);
            cb = static_cast<int>(b);
            fa = a - static_cast<float>(ca);
            fb = b - static_cast<float>(cb);
        } else {
            const float ia = std::floor(a), ib = std::floor(b);
            fa = a - ia;
            fb = b - ib;
            ca = Engine::truncateToInt(ia);
            cb = Engine::truncateToInt(ib);
        }
        if (ca == cb)
            return static_cast<float>(CellIntegral(ca, fa, fb));
        return WholeCells(ca, fa, cb, fb);
    }
    /**
     * Two integrals at once, as Integral gives them: both polynomials in one
     * pair of lanes (each lane rounds as the single one would).
     */
    void IntegralPair(float a0, float b0, float a1, float b1, float& out0, float& out1) const
    {
        using Floats = float __attribute__((vector_size(16)));
        using Ints = int32_t __attribute__((vector_size(16)));
        const Floats bounds = Floats{a0, b0, a1, b1} + 10000.0f;
        if (!(a0 <= b0 && a1 <= b1 && bounds[0] >= 0.0f && bounds[2] >= 0.0f && bounds[1] < kExactWhole &&
              bounds[3] < kExactWhole)) {
            out0 = Integral(a0, b0);
            out1 = Integral(a1, b1);
            return;
        }
        // All four bounds split into cell and fraction by one truncation each way.
        const Ints cell = __builtin_convertvector(bounds, Ints);
        const Floats fraction = bounds - __builtin_convertvector(cell, Floats);
        if (cell[0] != cell[1] || cell[2] != cell[3]) {
            out0 = cell[0] == cell[1] ? static_cast<float>(CellIntegral(cell[0], fraction[0], fraction[1]))
                                      : WholeCells(cell[0], fraction[0], cell[1], fraction[1]);
            out1 = cell[2] == cell[3] ? static_cast<float>(CellIntegral(cell[2], fraction[2], fraction[3]))
                                      : WholeCells(cell[2], fraction[2], cell[3], fraction[3]);
            return;
        }
        using Lanes = double __attribute__((vector_size(16)));
        const CCell& c0 = cells[cell[0] & 0x1FF];
        const CCell& c1 = cells[cell[2] & 0x1FF];
        const Lanes a = {c0.a, c1.a}, b = {c0.b, c1.b}, c = {c0.c, c1.c}, e = {c0.e, c1.e};
        const Lanes from = {static_cast<double>(fraction[0]), static_cast<double>(fraction[2])};
        const Lanes to = {static_cast<double>(fraction[1]), static_cast<double>(fraction[3])};
        const Lanes upper = to * to * (a + to * (b + to * (c - e * to)));
        const Lanes lower = from * from * (a + from * (b + from * (c - e * from)));
        const Lanes result = upper - lower;
        out0 = static_cast<float>(result[0]);
        out1 = static_cast<float>(result[1]);
    }

private:
    float WholeCells(int ca, double fa, int cb, double fb) const;
};

/** The tables, built by the first call (which reseeds the shared generator). */
const CNoiseTables& GetNoiseTables();

/** The exact integral of Noise1 from the smaller to the larger bound. */
inline float NoiseIntegral(float a, float b)
{
    return GetNoiseTables().Integral(a, b);
}

} // namespace PfxParticles
