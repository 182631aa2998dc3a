/*
 * Checks that the random helpers draw from the shared C-runtime-style generator, one value per
 * call, so seeding with 1 fixes every output. randomInt(a, b) gives raw % (b - a) + a; randomUnit,
 * randomSigned and randomFloat scale raw/32767 into [0, 1], [-1, 1] and [lo, hi].
 * randomPointInRect draws x before y.
 */
#include "mathutil.h"

#include "crtrand.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, HelpersShareTheGeneratorAndItsRanges)
{
    // Seed 1 yields 41, 18467, 6334, 26500, 19169 from the shared generator.
    EXPECT_EQ(Engine::randomRaw(1), 41);
    // The second draw: 18467 % 10 + 0.
    EXPECT_EQ(Engine::randomInt(0, 10), 18467 % 10);
    EXPECT_FLOAT_EQ(Engine::randomUnit(), 6334.0f / 32767.0f);
    EXPECT_FLOAT_EQ(Engine::randomSigned(), 26500.0f * 2.0f / 32767.0f - 1.0f);
    // 19169/32767 of the width 10, added to 10.
    EXPECT_FLOAT_EQ(Engine::randomFloat(10.0f, 20.0f), 19169.0f * 10.0f / 32767.0f + 10.0f);
    // A float seed is truncated: 1.9 reseeds with 1.
    EXPECT_FLOAT_EQ(Engine::randomUnit(1.9f), 41.0f / 32767.0f);
    // The reseed above used one draw, so the next raw value is the second in the seed-1 sequence.
    EXPECT_EQ(Engine::crtRand(), 18467);
}

TEST(Random, BoundsOfTheRanges)
{
    Engine::crtSrand(7);
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded: only 3 or 4 come out.
        const int v = Engine::randomInt(3, 5);
        EXPECT_TRUE(v == 3 || v == 4) << v;
        const float f = Engine::randomSigned();
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Engine::randomFloat(2.0f, 2.0f), 2.0f);
    // Equal bounds give the lower bound.
    EXPECT_EQ(Engine::randomInt(4, 4), 4); // no division by zero
    EXPECT_EQ(Engine::randomInt(-3, -2), -3);
}

TEST(Random, PointInRectDrawsXThenY)
{
    Engine::crtSrand(1);
    // The spans are 32767 wide, so each coordinate equals its raw draw: 41 for x, then 18467 for
    // y.
    const Engine::cVector2 p = Engine::cVector2::randomPointInRect(0.0f, 100.0f, 32767.0f, 100.0f + 32767.0f);
    EXPECT_FLOAT_EQ(p.x, 41.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f + 18467.0f);
}

} // namespace
