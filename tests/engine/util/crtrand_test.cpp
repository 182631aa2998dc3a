#include "crtrand.h"

#include <gtest/gtest.h>

TEST(CrtRand, MatchesTheFifteenBitGenerator)
{
    // First outputs of state*214013+2531011 from seed 1 and from seed 42.
    Engine::crtSrand(1);
    const int fromOne[] = {41, 18467, 6334, 26500, 19169};
    for (int v : fromOne)
        EXPECT_EQ(Engine::crtRand(), v);
    Engine::crtSrand(42);
    const int fromFortyTwo[] = {175, 400, 17869, 30056, 16083};
    for (int v : fromFortyTwo)
        EXPECT_EQ(Engine::crtRand(), v);
}
