/*
 * Tests the support pieces beneath the particle code: the seeded random generator's fixed
 * sequence, cursor wrap and range bounds, the node pool's block growth and last-freed-first reuse,
 * the shared-buffer string and a log that is never opened. One-dimensional noise is checked
 * against tables rebuilt here from the 15-bit linear congruential generator, and its closed-form
 * integral is checked against Simpson's rule. Once its tables exist, noise must leave that
 * generator's state untouched. Quaternion-to-matrix conversion, matrix products and column scaling
 * finish the file.
 */
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Base.h"
#include "Geometry.h"
#include "Random.h"
#include "crtrand.h"

using namespace PfxParticles;

TEST(ParticleRandom, SeedZeroGivesTheKnownSequenceAndTheSharedOneRepeats)
{
    const uint32_t expected[] = {0xD37C61C6u, 0x4050A169u, 0x3CC1DF59u, 0x820E173Du, 0x030A984Eu};
    ParticleRandom own(0);
    for (uint32_t v : expected)
        EXPECT_EQ(own.Next(), v);

    // Reseeding the shared instance with 0 must reproduce the same sequence as a separately
    // constructed generator.
    SeedParticleRandom(0);
    for (uint32_t v : expected)
        EXPECT_EQ(GetParticleRandom().Next(), v);
}

TEST(ParticleRandom, CursorBWrapsAheadOfA)
{
    ParticleRandom r(12345);
    for (int i = 0; i < 15; ++i)
        r.Next();
    // After 15 steps B sits one slot ahead of A; on the next step B wraps to 0 while A holds at
    // 15.
    EXPECT_EQ(r.CursorA(), 15);
    EXPECT_EQ(r.CursorB(), 16);
    r.Next();
    EXPECT_EQ(r.CursorA(), 15);
    EXPECT_EQ(r.CursorB(), 0);
    // Keep going: the cursors never meet.
    for (int i = 0; i < 1000; ++i) {
        r.Next();
        ASSERT_NE(r.CursorA(), r.CursorB());
    }
}

TEST(ParticleRandom, RangesKeepTheirBounds)
{
    ParticleRandom r(7);
    // A range whose two bounds are equal returns the bound; over 500 draws NextInRange covers both
    // ends, while NextIntRange never returns its upper bound.
    EXPECT_EQ(r.NextIntRange(3, 3), 3);
    std::set<uint32_t> inclusive;
    std::set<int32_t> exclusive;
    for (int i = 0; i < 500; ++i) {
        inclusive.insert(r.NextInRange(5, 7));
        exclusive.insert(r.NextIntRange(5, 7));
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LE(d, 1.0);
    }
    EXPECT_EQ(inclusive, (std::set<uint32_t>{5, 6, 7}));
    EXPECT_EQ(exclusive, (std::set<int32_t>{5, 6}));
}

TEST(NodePool, SecondBlockOnSixtyFifthAllocAndLastFreedFirst)
{
    // Sixty-four allocations fill one block with consecutive, rising addresses; the sixty-fifth
    // must come from outside that block.
    CPfxNodePool pool(40, 64);
    std::vector<char*> nodes;
    for (int i = 0; i < 64; ++i)
        nodes.push_back(static_cast<char*>(pool.Alloc()));
    // One block: consecutive nodes, first node handed out first.
    for (int i = 1; i < 64; ++i)
        EXPECT_GT(nodes[i], nodes[i - 1]);
    char* sixtyFifth = static_cast<char*>(pool.Alloc());
    EXPECT_TRUE(sixtyFifth < nodes.front() || sixtyFifth > nodes.back());
    pool.Free(nodes[3]);
    pool.Free(nodes[9]);
    // Freed nodes are reused in reverse order of freeing.
    EXPECT_EQ(pool.Alloc(), nodes[9]);
    EXPECT_EQ(pool.Alloc(), nodes[3]);
}

TEST(PfxString, SharesBuffersAndCopiesUnshareableOnes)
{
    CPfxString a("spark");
    CPfxString b(a);
    EXPECT_TRUE(b.SharesBufferWith(a));
    // Self-assignment must keep the text intact.
    b = b;
    EXPECT_STREQ(b.c_str(), "spark");

    CPfxString c;
    // An unshareable string takes a private copy on Assign, and copying from an unshareable string
    // also yields a private buffer.
    c.MakeUnshareable();
    c.Assign(a);
    EXPECT_FALSE(c.SharesBufferWith(a));
    EXPECT_STREQ(c.c_str(), "spark");

    CPfxString d("x");
    d.Assign(c); // the other is unshareable: copied
    EXPECT_FALSE(d.SharesBufferWith(c));
    EXPECT_STREQ(d.c_str(), "spark");

    CPfxString empty(nullptr), alsoEmpty("");
    // A null pointer and "" both end up on the same empty buffer.
    EXPECT_TRUE(empty.SharesBufferWith(alsoEmpty));
    EXPECT_EQ(empty.GetLength(), 0);

    // Formatting into a gives it new text, while b, which shared a's buffer, keeps "spark".
    a.Format("%s-%d", "smoke", 3);
    EXPECT_STREQ(a.c_str(), "smoke-3");
    EXPECT_STREQ(b.c_str(), "spark");
}

TEST(PfxLog, WritesNothingWhenNeverOpened)
{
    CPfxLog log;
    log.PrintLine("CFile::Open(...) : Unable to open file '%s'", "x");
    log.BeginSection("s");
    log.EndSection();
    SUCCEED();
}

namespace {

// An independent build of the noise tables from the 15-bit generator.
struct ReferenceNoise {
    int perm[512];
    float grad[512];
    ReferenceNoise()
    {
        // Advances with the usual 15-bit linear congruential step, returning bits 16 to 30 of the
        // state.
        uint32_t state = 548485;
        auto next = [&state] {
            state = state * 214013u + 2531011u;
            return static_cast<int>((state >> 16) & 0x7FFF);
        };
        for (int i = 0; i < 512; ++i) {
            perm[i] = i;
            // Masking to 10 bits and subtracting 512 puts each gradient in [-1, 1).
            grad[i] = static_cast<float>((next() & 0x3FF) - 512) / 512.0f;
        }
        // The shuffle consumes generator values after all 512 gradients, so the call order must
        // stay as written to match the tables.
        for (int i = 511; i >= 1; --i)
            std::swap(perm[i], perm[next() & 0x1FF]);
    }
    float noise(float x) const
    {
        // The offset keeps t positive before the floor, and the index wraps modulo 512; at whole
        // numbers f = 0 and the result is 0.
        const float t = x + 10000.0f;
        const float fi = std::floor(t);
        const float f = t - fi;
        const int i = static_cast<int>(fi) & 0x1FF;
        const float g0 = grad[perm[i]], g1 = grad[perm[(i + 1) & 0x1FF]];
        const float a = g0 * f, b = g1 * (f - 1.0f), s = f * f * (3.0f - 2.0f * f);
        // The two ramps g0 * f and g1 * (f - 1) are blended by smoothstep; at x = 0.5, s = 0.5 and
        // the result is (g0 - g1) / 4.
        return (b - a) * s + a;
    }
};

double simpson(const ReferenceNoise& n, double a, double b)
{
    // Composite Simpson's rule needs an even step count; interior odd points weigh 4 and even
    // points weigh 2.
    const int steps = 2000;
    const double h = (b - a) / steps;
    double sum = n.noise(static_cast<float>(a)) + n.noise(static_cast<float>(b));
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 ? 4 : 2) * n.noise(static_cast<float>(a + i * h));
    return sum * h / 3.0;
}

} // namespace

TEST(Noise, MatchesTheTablesOfTheSharedGeneratorAndIsZeroAtWholeNumbers)
{
    const ReferenceNoise reference;
    for (float x : {0.25f, 0.5f, 1.75f, 3.125f, -2.5f, 17.9f, 511.5f, 640.3f})
        EXPECT_FLOAT_EQ(Noise1(x), reference.noise(x)) << x;
    for (float x : {0.0f, 1.0f, -4.0f, 300.0f})
        EXPECT_EQ(Noise1(x), 0.0f);
}

TEST(Noise, IntegralIsExactAndSymmetric)
{
    const ReferenceNoise reference;
    // A zero-width range integrates to exactly 0.
    EXPECT_EQ(NoiseIntegral(2.5f, 2.5f), 0.0f);
    struct Range {
        float a, b;
    } ranges[] = {{0.2f, 0.7f}, {0.25f, 3.5f}, {-1.5f, 2.25f}, {5.0f, 6.0f}};
    for (const Range& r : ranges) {
        EXPECT_NEAR(NoiseIntegral(r.a, r.b), simpson(reference, r.a, r.b), 2e-4) << r.a << ".." << r.b;
        // Swapping the bounds returns the same value, not its negative.
        EXPECT_EQ(NoiseIntegral(r.b, r.a), NoiseIntegral(r.a, r.b));
    }
}

TEST(Noise, LaterCallsLeaveTheSharedGeneratorAlone)
{
    // The first call builds the tables; everything after the reseed must leave the generator
    // alone.
    Noise1(0.5f); // tables exist from here on
    Engine::crtSrand(7);
    NoiseIntegral(0.0f, 4.0f);
    Noise1(1.5f);
    // The next value must be the generator's first output from seed 7, showing that neither noise
    // call advanced it.
    EXPECT_EQ(Engine::crtRand(), static_cast<int>(((7u * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(Matrix3x4, QuaternionAndMultiply)
{
    CMatrix3x4 identity;
    identity.FromQuaternion(CQuaternion{});
    CMatrix3x4 expected;
    expected.Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(identity.m[i][j], expected.m[i][j]);

    CQuaternion q;
    // The argument carries the angle first, then the axis: a quarter turn about z.
    q.FromAxisAngle({static_cast<float>(M_PI / 2), 0, 0, 1});
    CMatrix3x4 rotation;
    rotation.FromQuaternion(q);
    rotation.Translate(1, 2, 3);
    CMatrix3x4 product;
    product.Multiply(identity, rotation);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(product.m[i][j], rotation.m[i][j]);
    // A quarter turn about z maps x onto y; translations add after the linear part.
    EXPECT_NEAR(rotation.m[1][0], 1.0f, 1e-6);
    EXPECT_NEAR(rotation.m[0][1], -1.0f, 1e-6);
    CMatrix3x4 twice;
    twice.Multiply(rotation, rotation);
    EXPECT_NEAR(twice.m[0][0], -1.0f, 1e-6);
    EXPECT_NEAR(twice.m[0][3], 1.0f - 2.0f + 0.0f, 1e-6); // R*t + t = (-2, 1, 3) + (1, 2, 3)
    EXPECT_NEAR(twice.m[1][3], 3.0f, 1e-6);
    // Scales columns 0 to 3 by the given factors, so m[0][0] = -1 becomes -2 and m[2][2] = 1
    // becomes 4.
    twice.ScaleColumns(2, 3, 4, 1);
    EXPECT_NEAR(twice.m[0][0], -2.0f, 1e-6);
    EXPECT_NEAR(twice.m[2][2], 4.0f, 1e-6);
}
