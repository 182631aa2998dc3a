#pragma once

#include <cstdint>

namespace Engine {

/**
 * The engine's one shared pseudo-random generator: the 15-bit linear
 * congruential generator that game and particle code rely on for repeatable
 * play (state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF).
 * The state is 1 until something seeds it. glibc's rand() is never used.
 */
constexpr int kCrtRandMax = 32767;

/** Next value in [0, kCrtRandMax]. */
int crtRand();

/** Reseeds the shared state. */
void crtSrand(uint32_t seed);

} // namespace Engine
