#include <gtest/gtest.h>

#include "Geometry.h"
#include "crtrand.h"

// Alone in its process: the first noise call builds the tables from the shared
// generator seeded with 548485 and leaves it after the 1023 draws of that build.
TEST(Noise, FirstCallReseedsTheSharedGenerator)
{
    Engine::crtSrand(99);
    PfxParticles::Noise1(0.5f);
    const int afterBuild = Engine::crtRand();

    Engine::crtSrand(548485);
    for (int i = 0; i < 512 + 511; ++i)
        Engine::crtRand();
    EXPECT_EQ(afterBuild, Engine::crtRand());
}
