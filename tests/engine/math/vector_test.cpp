/*
 * Checks cVector2: length and setLength, where a zero vector stays zero; construction from cPoint;
 * != when just one component differs; angle alone or against another vector, without NaN for
 * parallel vectors; rotate by degrees; and component-wise *= and /=.
 */
#include "matrix.h"
#include "mathutil.h"

#include <gtest/gtest.h>

namespace {

using Engine::cVector2;

TEST(Vector2, LengthAndSetLength)
{
    cVector2 v{3, 4};
    EXPECT_EQ(v.length(), 5.0f);
    // Scaling (3, 4) from length 5 to 10 doubles each component, giving (6, 8).
    v.setLength(10);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
    EXPECT_FLOAT_EQ(v.y, 8.0f);
    cVector2 zero;
    zero.setLength(5);
    EXPECT_EQ(zero, cVector2(0, 0));
    EXPECT_EQ(cVector2(Engine::cPoint{-2, 7}), cVector2(-2, 7));
}

TEST(Vector2, InequalityIsPerComponent)
{
    EXPECT_FALSE(cVector2(1, 2) != cVector2(1, 2));
    EXPECT_TRUE(cVector2(1, 2) != cVector2(1, 3));
    EXPECT_TRUE(cVector2(0, 2) != cVector2(1, 2));
}

TEST(Vector2, AnglesAndRotation)
{
    // With no argument, the angle is measured from +x; with a pointer to another vector, it is the
    // unsigned angle between the two.
    EXPECT_FLOAT_EQ(cVector2(0, 2).angle(), 1.5707964f);
    const cVector2 left{-1, 0};
    EXPECT_FLOAT_EQ(cVector2(0, 3).angle(&left), 1.5707964f);
    // (1, 1) against (-1, 0) is 3*pi/4.
    EXPECT_NEAR(cVector2(1, 1).angle(&left), 2.3561945f, 1e-6f);
    // Parallel vectors whose normalised dot product rounds above 1.
    for (int i = 1; i < 40; ++i) {
        const cVector2 a{i * 0.37f, 1.3f};
        const cVector2 b = a * 3.0f;
        // EXPECT_NEAR fails on NaN, so these checks also show that a dot product rounding past 1
        // is kept within acos's domain.
        EXPECT_NEAR(a.angle(&b), 0.0f, 1e-3f) << i;
        const cVector2 c = a * -2.0f;
        EXPECT_NEAR(a.angle(&c), 3.1415927f, 1e-3f) << i;
    }

    // Row-vector convention: +90 degrees takes (1, 0) to (0, -1).
    const cVector2 r = cVector2(1, 0).rotate(90);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, -1.0f, 1e-6f);
    // A negative angle turns the other way: (2, 1) becomes (-1, 2).
    const cVector2 r2 = cVector2(2, 1).rotate(-90);
    EXPECT_NEAR(r2.x, -1.0f, 1e-6f);
    EXPECT_NEAR(r2.y, 2.0f, 1e-6f);

    cVector2 v{1, 1};
    // Multiply and divide component by component, so (1, 1) becomes (2, 3) and back.
    v *= cVector2(2, 3);
    EXPECT_EQ(v, cVector2(2, 3));
    v /= cVector2(2, 3);
    EXPECT_EQ(v, cVector2(1, 1));
}

} // namespace
