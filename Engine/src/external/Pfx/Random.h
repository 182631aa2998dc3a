#pragma once

#include <cstdint>

namespace PfxParticles {

/** The kit's own generator: a ring of 17 words with two cursors. */
class ParticleRandom {
public:
    /** Seeded from the process clock. */
    ParticleRandom();
    explicit ParticleRandom(uint32_t seed);

    /** Refills the ring; the cursors stay where they are. */
    void Seed(uint32_t seed);
    /** Seed with the milliseconds since the process started. */
    void SeedFromClock();

    uint32_t Next();
    uint32_t NextUInt() { return Next(); }
    uint32_t NextBit() { return Next() & 1u; }
    uint32_t NextMod(uint32_t mod);
    /** 0.0 to 1.0, both included. */
    double NextDouble();
    float NextFloat();
    /** -1 to 1. */
    float NextSigned();
    /** 0 to 2 pi. */
    float NextAngle();
    float NextFloatScaled(float max);
    float NextFloatRange(float min, float max);
    /** min to max, max included. */
    uint32_t NextInRange(uint32_t min, uint32_t max);
    /** min to max, max excluded. */
    int32_t NextIntRange(int32_t min, int32_t max);

    /** Cursor positions, for tests. */
    int CursorA() const { return m_nA; }
    int CursorB() const { return m_nB; }

private:
    static constexpr int kWords = 17;
    uint32_t m_Ring[kWords];
    int m_nA = 0;
    int m_nB = 1;
};

/** The kit's one shared generator, clock-seeded on first use. */
ParticleRandom& GetParticleRandom();

/** Restarts the shared generator from a fixed seed (cursors reset), so runs repeat. */
void SeedParticleRandom(uint32_t seed);

} // namespace PfxParticles
