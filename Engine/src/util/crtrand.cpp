/*
 * Linear congruential generator with one shared state, seeded by crtSrand, returning values 0 to
 * 32767.
 */
#include "crtrand.h"

namespace Engine {

namespace {
uint32_t g_crtState = 1;
}

int crtRand()
{
    g_crtState = g_crtState * 214013u + 2531011u;
    return static_cast<int>((g_crtState >> 16) & 0x7FFFu);
}

void crtSrand(uint32_t seed)
{
    g_crtState = seed;
}

} // namespace Engine
