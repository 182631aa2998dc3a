/*
 * Checks the matrix and 3D vector types. cMatrix3 covers 2D affine work: rotation by degrees,
 * building from two axes and an origin stored in the third row, inversion even into itself, and
 * scaling. cMatrix4 tests show that a product applies its left operand to a point first, and cover
 * the affine inverse in both its copying and in-place forms, scalar arithmetic, scale and
 * translation accessors, and basis construction. cVector3 tests cover length changes, conversion
 * to and from angles, and transformNormal, which ignores translation.
 */
#include "matrix.h"

#include <gtest/gtest.h>

namespace {

using Engine::cMatrix3;
using Engine::cMatrix4;
using Engine::cVector2;
using Engine::cVector3;

// Compares each component separately, because the results come from trigonometry and are not
// exact.
void expectNear(const cVector3& got, const cVector3& want, float eps = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Matrix3, AffineTransformsAndInverse)
{
    cVector2 out;
    // The angle is in degrees, and a positive quarter turn takes (1, 0) to (0, -1).
    cMatrix3::rotation(90).transformPoint(out, {1, 0});
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.y, -1.0f, 1e-6f);

    // fromAxes(x axis, y axis, origin) maps (1, 1) to 1*(2, 0) + 1*(0, 3) + (5, -1) = (7, 2).
    const cMatrix3 m = cMatrix3::fromAxes({2, 0}, {0, 3}, {5, -1});
    m.transformPoint(out, {1, 1});
    EXPECT_EQ(out, cVector2(7, 2));

    cMatrix3 inv;
    // The inverse maps (7, 2) back to (1, 1).
    inv.inverseOf(m);
    inv.transformPoint(out, {7, 2});
    EXPECT_NEAR(out.x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.y, 1.0f, 1e-6f);

    cMatrix3 self = cMatrix3::translation({4, 6});
    self.inverseOf(self); // aliasing is allowed
    // The translation lives in row 2, and inverting a pure translation negates it.
    EXPECT_EQ(self.m[2][0], -4.0f);
    EXPECT_EQ(self.m[2][1], -6.0f);

    cVector2 v{1, 2};
    // scaling(3, -1) maps (1, 2) to (3, -2) in place.
    v.transform(cMatrix3::scaling({3, -1}));
    EXPECT_EQ(v, cVector2(3, -2));
}

TEST(Matrix4, ProductAppliesTheLeftOperandFirst)
{
    const cMatrix4 scale = cMatrix4::scaling(2.0f);
    const cMatrix4 move = cMatrix4::translation(cVector3(10, 0, 0));
    // scale * move scales first: 1*2 + 10 = 12; move * scale moves first: (1 + 10)*2 = 22.
    EXPECT_EQ(cVector3(1, 0, 0).transformPoint(scale * move), cVector3(12, 0, 0));
    EXPECT_EQ(cVector3(1, 0, 0).transformPoint(move * scale), cVector3(22, 0, 0));

    // A quarter turn about z, then a move, differs from the reverse.
    const cMatrix4 turn = cMatrix4::rotationAxis({0, 0, 1}, 1.5707964f);
    // rotationAxis takes radians: pi/2 about z takes the x axis to the y axis.
    expectNear(cVector3(1, 0, 0).transformPoint(turn), {0, 1, 0});
    // Turn first: (0, 1, 0) moved by 10 in x gives (10, 1, 0); move first: (11, 0, 0) turned gives
    // (0, 11, 0).
    expectNear(cVector3(1, 0, 0).transformPoint(turn * move), {10, 1, 0});
    expectNear(cVector3(1, 0, 0).transformPoint(move * turn), {0, 11, 0});

    cMatrix4 acc = turn;
    // The compound *= and product(out, rhs) both compute this * rhs, matching operator*.
    acc *= move;
    EXPECT_EQ(acc, turn * move);
    cMatrix4 out;
    turn.product(out, move);
    EXPECT_EQ(out, acc);
}

TEST(Matrix4, AffineInverseAndArithmetic)
{
    cMatrix4 inv;
    // affineInverse writes its result into its argument and leaves the source unchanged.
    cMatrix4::translation(cVector3(3, 4, 5)).affineInverse(inv);
    EXPECT_EQ(inv, cMatrix4::translation(cVector3(-3, -4, -5)));

    // Rotation about a non-unit axis, non-uniform scale and translation together; the point must
    // come back within 1e-4.
    const cMatrix4 m = cMatrix4::rotationAxis({1, 2, 2}, 0.7f) * cMatrix4::scaling(cVector3(2, 3, 4))
        * cMatrix4::translation(cVector3(1, -2, 3));
    cMatrix4 back = m;
    back.invertAffine();
    expectNear(cVector3(5, 6, 7).transformPoint(m).transformPoint(back), {5, 6, 7}, 1e-4f);
    // The determinant of a pure scaling is 2*3*4 = 24.
    EXPECT_NEAR(cMatrix4::scaling(cVector3(2, 3, 4)).determinant(), 24.0f, 1e-6f);

    // Dividing by 2 gives exactly the same entries as multiplying each one by 0.5.
    cMatrix4 halved = m / 2.0f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(halved.m[i][j], m.m[i][j] * 0.5f);
    EXPECT_EQ(m + m, m * 2.0f);
    EXPECT_EQ((m - m), cMatrix4() * 0.0f);
    halved *= 2.0f;
    EXPECT_EQ(halved, m);
}

TEST(Matrix4, ScaleAndBasis)
{
    cMatrix4 m = cMatrix4::scaling(cVector3(2, 3, 4));
    // setTranslation writes row 3 and keeps the scale.
    m.setTranslation({7, 8, 9});
    expectNear(m.getScale(), {2, 3, 4}, 1e-3f);
    // After setScale, the translation in row 3 is still there, and row 3 ends in 1.
    m.setScale({1, 1, 1});
    expectNear(m.getScale(), {1, 1, 1}, 1e-3f);
    EXPECT_EQ(m.row(3)[0], 7.0f);
    EXPECT_EQ(m.row(3)[3], 1.0f);

    // With these two arguments the rows come out as the x, y and z unit axes.
    const cMatrix4 b = cMatrix4::basis({0, 0, 1}, {0, 1, 0});
    EXPECT_EQ(cVector3(b.m[0][0], b.m[0][1], b.m[0][2]), cVector3(1, 0, 0));
    EXPECT_EQ(cVector3(b.m[1][0], b.m[1][1], b.m[1][2]), cVector3(0, 1, 0));
    EXPECT_EQ(cVector3(b.m[2][0], b.m[2][1], b.m[2][2]), cVector3(0, 0, 1));
}

TEST(Vector3, LengthChangesAndAngles)
{
    cVector3 v{3, 0, 4};
    // Rescaling to the length the vector already has must give it back within 2e-3.
    v.setLength(5);
    expectNear(v, {3, 0, 4}, 2e-3f);
    cVector3 zero;
    // A zero vector has no direction, so it stays zero.
    zero.setLength(5);
    EXPECT_EQ(zero, cVector3());

    cVector3 s{3, 0, 4};
    // Shortening by more than the length 5 gives zero; shortening by 2.5 halves (3, 0, 4).
    s.shorten(6);
    EXPECT_EQ(s, cVector3());
    s = {3, 0, 4};
    s.shorten(2.5f);
    expectNear(s, {1.5f, 0, 2}, 2e-3f);

    cVector3 n{0, 0, 9};
    n.normalize();
    EXPECT_NEAR(n.z, 1.0f, 0.05f);

    // The result's y is the length 2, and z is pi/2 for a vector along y.
    const cVector3 up = cVector3(0, 2, 0).toAngles();
    EXPECT_NEAR(up.x, 6.2831855f - 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 2.0f, 2e-3f);
    EXPECT_NEAR(up.z, 1.5707964f, 1e-3f);
    // The zero vector gives zero angles and no NaN.
    EXPECT_EQ(cVector3().toAngles(), cVector3());

    const cVector3 p = cVector3(0, 1, 0).fromAngles();
    EXPECT_EQ(p, cVector3(1, 0, 0)); // tiny components become exactly 0
    // An angle of pi/2 with length 2 gives x exactly 0 and z 2.
    const cVector3 q = cVector3(1.5707964f, 2, 0).fromAngles();
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.z, 2.0f);

    // Round trip through the angles, for a point with z above 0.
    const cVector3 a = cVector3(1, 2, 3).toAngles().fromAngles();
    expectNear(a, {1, 2, 3}, 1e-2f);

    cVector3 dir{1, 0, 0};
    // transformNormal skips the translation but keeps the scale, so (1, 0, 0) becomes (3, 0, 0).
    dir.transformNormal(cMatrix4::translation(cVector3(5, 5, 5)) * cMatrix4::scaling(3.0f));
    EXPECT_EQ(dir, cVector3(3, 0, 0));
}

} // namespace
