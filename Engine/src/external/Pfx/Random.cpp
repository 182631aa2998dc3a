/*
 * Implements the particle kit's own random generator: seventeen 32-bit words stirred through two
 * cursors, plus helpers that map its output to floats, angles and ranges. Seed fills the ring from
 * one number and leaves the cursors alone, while the shared instance is restarted through a fresh
 * object so its cursors return to 0 and 1. Clock seeds come from a steady clock counted in
 * milliseconds.
 */
#include "Random.h"

#include <chrono>

#include "PfxAssert.h"

namespace PfxParticles {

namespace {

// Counts from the first call of this function, and the cast wraps after about 49.7 days.
uint32_t millisecondsSinceStart()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Callers pass n of 7 only.
uint32_t rotateRight(uint32_t v, unsigned n)
{
    return (v >> n) | (v << (32 - n));
}

} // namespace

ParticleRandom::ParticleRandom()
{
    SeedFromClock();
}

ParticleRandom::ParticleRandom(uint32_t seed)
{
    Seed(seed);
}

void ParticleRandom::Seed(uint32_t seed)
{
    for (uint32_t& word : m_Ring) {
        // Each word mixes the running seed two ways, and the seed is rotated and offset before the
        // next word.
        word = (seed - 0x5D4CF43u) ^ (seed + 0x14593BF1u);
        seed = rotateRight(seed, 7) + 0x6768EB15u;
    }
}

void ParticleRandom::SeedFromClock()
{
    Seed(millisecondsSinceStart());
}

uint32_t ParticleRandom::Next()
{
    const uint32_t a = m_Ring[m_nA];
    const uint32_t b = m_Ring[m_nB];
    const uint32_t t = ((a + b) << 7) ^ (b >> 7);
    const uint32_t r = t * 371u + b + 0xB4E50197u;
    m_Ring[m_nA] = a ^ r;
    m_Ring[m_nB] = b + r * r * 317u + 0x23BF9Cu + t;
    // Both cursors normally step forward; when B wraps to 0, A holds still that step, so their gap
    // shifts, and a step that lands them on the same word is repeated.
    do {
        if (++m_nB >= kWords) {
            m_nB = 0;
        } else if (++m_nA >= kWords) {
            m_nA = 0;
        }
    } while (m_nA == m_nB);
    return r;
}

uint32_t ParticleRandom::NextMod(uint32_t mod)
{
    PFX_ASSERT(mod != 0);
    return mod ? Next() % mod : 0;
}

double ParticleRandom::NextDouble()
{
    // Dividing by 2^32 - 1 makes an output of 0xFFFFFFFF give exactly 1.0.
    return static_cast<double>(Next()) / 4294967295.0;
}

float ParticleRandom::NextFloat()
{
    return static_cast<float>(NextDouble());
}

float ParticleRandom::NextSigned()
{
    return static_cast<float>(NextDouble() * 2.0 - 1.0);
}

float ParticleRandom::NextAngle()
{
    return static_cast<float>(NextDouble() * 6.283185307179586);
}

float ParticleRandom::NextFloatScaled(float max)
{
    return static_cast<float>(NextDouble() * max);
}

float ParticleRandom::NextFloatRange(float min, float max)
{
    if (min == max)
        return min;
    PFX_ASSERT(min <= max);
    return static_cast<float>(NextDouble() * (max - min) + min);
}

uint32_t ParticleRandom::NextInRange(uint32_t min, uint32_t max)
{
    if (min == max)
        return min;
    PFX_ASSERT(min <= max);
    const uint32_t span = max - min + 1u;
    // For 0 to 0xFFFFFFFF the span wraps to 0, so the raw output is used.
    return span ? min + Next() % span : min + Next();
}

int32_t ParticleRandom::NextIntRange(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    PFX_ASSERT(min <= max);
    // Max is excluded: -2 to 3 gives span 5 and results -2 to 2.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + Next() % span);
}

ParticleRandom& GetParticleRandom()
{
    static ParticleRandom shared;
    return shared;
}

void SeedParticleRandom(uint32_t seed)
{
    // A new object, unlike Seed, also puts the cursors back to 0 and 1.
    GetParticleRandom() = ParticleRandom(seed);
}

} // namespace PfxParticles
