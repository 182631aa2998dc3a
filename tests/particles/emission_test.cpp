// Births: counts per step and burst, emission shapes, mirroring, variation.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "Random.h"
#include "emitter_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

constexpr float kTolerance = 1e-3f;

/** Emits one step at the origin and returns the layer's particles, newest first. */
std::vector<CPfxParticle*> emitOnce(CPfxParticleEmitter& emitter, float dt = 1.0f)
{
    // The last argument 1 asks for emission; particlesOf walks the layer's list from its head, so
    // the newest particle comes first.
    emitter.Move(0.0f, dt, 0, 0, 0, 1);
    return particlesOf(emitter.GetLayer(0));
}

} // namespace

// At 10 per second and 0.016 s a step, each step adds 0.16 of a particle and the fraction waits in
// m_fCarry until it passes one: the seventh step (step 6) is the first birth, 7 × 0.16 = 1.12, one
// particle born and 0.12 carried.
TEST(PfxEmission, RateCarriesFractionsFromStepToStep)
{
    SeedParticleRandom(1);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(plainLayer("dots", 10.0f, 100.0f));
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();

    std::vector<int> births;
    int before = 0;
    for (int step = 0; step < 62; ++step) {
        emitter->Move(step * 0.016f, 0.016f, 0, 0, 0, 1);
        const int now = emitter->GetNumParticles();
        births.push_back(now - before);
        before = now;
        if (step == 6) {
            EXPECT_NEAR(emitter->GetLayer(0).m_fCarry, 0.12f, 1e-3f);
        }
    }
    const std::vector<int> first(births.begin(), births.begin() + 7);
    EXPECT_EQ(first, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    // With 0.16 per step the carry can never reach two births in one step, so no step gives more
    // than one.
    EXPECT_EQ(*std::max_element(births.begin(), births.end()), 1);
    EXPECT_EQ(before, 9); // 62 x 0.016 s = 0.992 s at 10 per second

    // Not emitting still advances the carry and ages what lives.
    const float carry = emitter->GetLayer(0).m_fCarry;
    // Last argument 0 asks for no emission; a life of 100 s keeps all nine alive while the carry
    // still moves.
    emitter->Move(1.0f, 0.016f, 0, 0, 0, 0);
    EXPECT_EQ(emitter->GetNumParticles(), 9);
    EXPECT_NE(emitter->GetLayer(0).m_fCarry, carry);
}

// A layer flagged 1 with a burst count emits that many at once instead of its rate: 1000 per
// second over 0.02 s would be 20, yet 5 appear, and a second step adds none.
TEST(PfxEmission, BurstEmitsOnceUntilReset)
{
    SeedParticleRandom(2);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer burst = plainLayer("burst", 1000.0f, 100.0f);
    burst.flags = 1;
    burst.burstCount = 5;
    e.layers.push_back(burst);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();

    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter->GetNumParticles(), 5);
    emitter->Move(0.02f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter->GetNumParticles(), 5);
    // Reset removes every particle and makes the burst available again.
    emitter->Reset();
    EXPECT_FALSE(emitter->HasParticles());
    // A first step that does not emit still spends the burst.
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 0);
    emitter->Move(0.02f, 0.02f, 0, 0, 0, 1);
    // The non-emitting step above used the burst, so this emitting step has nothing left to give.
    EXPECT_EQ(emitter->GetNumParticles(), 0);
}

// A life of 0 still counts births: 100 per second over 0.5 s is 50 whole particles, so the carry
// ends at 0, yet no particle appears.
TEST(PfxEmission, NoLifeMeansNoBirths)
{
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(plainLayer("dots", 100.0f, 0.0f));
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.5f, 0, 0, 0, 1);
    EXPECT_EQ(emitter->GetNumParticles(), 0);
    EXPECT_NEAR(emitter->GetLayer(0).m_fCarry, 0.0f, kTolerance); // 50 whole particles, nothing left over
}

// One uniform-layout case: shape number, grid counts on the two axes, width and height for lists
// 15 and 16, the two mirroring flags, and the expected x, y of each particle in birth order.
struct ShapeCase {
    const char* name;
    uint32_t shape;
    int32_t ux, uy;
    float width, height;
    bool opposite, bothSides;
    std::vector<std::array<float, 2>> points; // newest last
};

class PfxUniformShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PfxUniformShapes, PlaceParticlesOnTheirPoints)
{
    SeedParticleRandom(3);
    const ShapeCase& c = GetParam();
    PfxWriter::Emitter e = plainEmitter("fx");
    e.emitShape = c.shape;
    e.uniform = true;
    e.uniformX = c.ux;
    e.uniformY = c.uy;
    e.opposite = c.opposite;
    e.bothSides = c.bothSides;
    e.lists[15] = PfxWriter::constant(c.width);
    e.lists[16] = PfxWriter::constant(c.height);
    // Rate 0 with the burst flag gives one burst of the shape's uniform point count.
    PfxWriter::Layer burst = plainLayer("burst", 0.0f, 100.0f);
    burst.flags = 1;
    e.layers.push_back(burst);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    auto particles = emitOnce(*emitter);
    ASSERT_EQ(particles.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
        // The list is newest first, so index from the back to walk in birth order.
        const CPfxParticle& p = *particles[particles.size() - 1 - i];
        // The shapes use 6.283 for a full turn, so far round a circle points drift a little.
        EXPECT_NEAR(p.m_Position[0], c.points[i][0], 3e-3f) << i;
        EXPECT_NEAR(p.m_Position[1], c.points[i][1], 3e-3f) << i;
    }
}

// Rectangle 10 × 4 on a 3 × 2 grid puts x at −5, 0, 5 and y at −2 then 2; a line of one sits at
// its start; a line of two both ways doubles each point into 4; the ellipse's 4 points start on +x
// and turn counter-clockwise; the filled ellipse's 2 × 2 gives radii 2 and 4 on both sides; shape
// 0 stays one point whatever the grid.
INSTANTIATE_TEST_SUITE_P(
    Table, PfxUniformShapes,
    testing::Values(
        ShapeCase{"rectangle", 4, 3, 2, 10, 4, false, true, {{-5, -2}, {0, -2}, {5, -2}, {-5, 2}, {0, 2}, {5, 2}}},
        ShapeCase{"lineOfOne", 1, 1, 1, 10, 0, false, true, {{-5, 0}}},
        ShapeCase{"lineOfThree", 1, 3, 1, 10, 0, false, true, {{-5, 0}, {0, 0}, {5, 0}}},
        ShapeCase{"lineBothWays", 1, 2, 1, 10, 0, true, true, {{-5, 0}, {-5, 0}, {5, 0}, {5, 0}}},
        ShapeCase{"ellipse", 2, 4, 1, 10, 6, false, true, {{5, 0}, {0, 3}, {-5, 0}, {0, -3}}},
        ShapeCase{"filledEllipse", 3, 2, 2, 8, 8, false, true, {{2, 0}, {-2, 0}, {4, 0}, {-4, 0}}},
        ShapeCase{"pointIgnoresUniform", 0, 5, 5, 10, 10, true, true, {{0, 0}}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Opposite and both sides together emit each line point twice, the pair adjacent in the list with
// the same x and directions of opposite sign across the line, so 4 points give 8 particles.
TEST(PfxEmission, MirroringReversesDirections)
{
    SeedParticleRandom(4);
    // Line of four points both ways: pairs at one point leaving in opposite directions.
    PfxWriter::Emitter e = plainEmitter("fx");
    e.emitShape = 1;
    e.uniform = true;
    e.uniformX = 4;
    e.opposite = true;
    e.bothSides = true;
    e.lists[15] = PfxWriter::constant(9.0f);
    PfxWriter::Layer burst = plainLayer("burst", 0.0f, 100.0f);
    burst.flags = 1;
    e.layers.push_back(burst);
    {
        Scene scene(effectOf(e));
        auto emitter = scene.emitter();
        auto p = emitOnce(*emitter);
        ASSERT_EQ(p.size(), 8u);
        for (size_t i = 0; i < 8; i += 2) {
            EXPECT_EQ(p[i]->m_Position[0], p[i + 1]->m_Position[0]);
            EXPECT_NEAR(p[i]->m_Direction[1], -p[i + 1]->m_Direction[1], kTolerance);
            EXPECT_NEAR(std::fabs(p[i]->m_Direction[1]), 1.0f, kTolerance); // across the line
        }
    }
    // An ellipse with only the opposite flag emits inward.
    e.emitShape = 2;
    e.uniformX = 8;
    e.bothSides = false;
    e.lists[15] = PfxWriter::constant(10.0f);
    e.lists[16] = PfxWriter::constant(10.0f);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    for (CPfxParticle* p : emitOnce(*emitter)) {
        // On a circle of radius 5, position · direction is 5 × the cosine of the angle between
        // them, so −5 means a unit direction pointing straight at the centre.
        const float outward = p->m_Position[0] * p->m_Direction[0] + p->m_Position[1] * p->m_Direction[1];
        EXPECT_NEAR(outward, -5.0f, 1e-3f);
    }
}

TEST(PfxEmission, RandomPointsStayInsideTheirShape)
{
    SeedParticleRandom(5);
    for (uint32_t shape : {1u, 2u, 3u, 4u}) {
        PfxWriter::Emitter e = plainEmitter("fx");
        e.emitShape = shape;
        e.lists[14] = PfxWriter::constant(0.5f); // turned
        e.lists[15] = PfxWriter::constant(20.0f);
        e.lists[16] = PfxWriter::constant(10.0f);
        e.layers.push_back(plainLayer("dots", 200.0f, 100.0f));
        Scene scene(effectOf(e));
        auto emitter = scene.emitter();
        // Emission at (100, 50, 7) for 1 s at 200 per second gives exactly 200 particles.
        emitter->Move(0.0f, 1.0f, 100, 50, 7, 1);
        auto particles = particlesOf(emitter->GetLayer(0));
        ASSERT_EQ(particles.size(), 200u);
        for (CPfxParticle* p : particles) {
            // Back into the shape's own frame.
            const float dx = p->m_Position[0] - 100, dy = p->m_Position[1] - 50;
            // Rotates by −0.5, undoing the 0.5 turn in list 14, so u runs along the width and v
            // along the height.
            const float u = std::cos(0.5f) * dx + std::sin(0.5f) * dy, v = -std::sin(0.5f) * dx + std::cos(0.5f) * dy;
            EXPECT_EQ(p->m_Position[2], 7.0f);
            // Half-extents are 10 and 5 from width 20 and height 10: the line lies on u within
            // ±10, the rectangle within ±10 by ±5.
            if (shape == 1) {
                EXPECT_LE(std::fabs(u), 10.0f + kTolerance);
                EXPECT_NEAR(v, 0.0f, 1e-3f);
            } else if (shape == 4) {
                EXPECT_LE(std::fabs(u), 10.0f + kTolerance);
                EXPECT_LE(std::fabs(v), 5.0f + kTolerance);
            } else {
                // r is 1 on the ellipse with semi-axes 10 and 5; shape 2 must land on the outline,
                // shape 3 anywhere inside.
                const float r = (u / 10) * (u / 10) + (v / 5) * (v / 5);
                if (shape == 2)
                    EXPECT_NEAR(r, 1.0f, 1e-3f);
                else
                    EXPECT_LE(r, 1.0f + 1e-3f);
            }
        }
    }
}

// Zero variation returns the base exactly; with 0.5 the draws around 2 stay in 1 to 3 and over
// 2000 tries come within 0.05 of both ends, while 2.0 stays in 0 to 8 and reaches above 7.9.
TEST(PfxEmission, VariationStaysInItsRange)
{
    SeedParticleRandom(6);
    EXPECT_EQ(ApplyVariation(2.0f, 0.0f), 2.0f);
    float lowSmall = 10, highSmall = -10, lowBig = 10, highBig = -10;
    for (int i = 0; i < 2000; ++i) {
        const float a = ApplyVariation(2.0f, 0.5f), b = ApplyVariation(2.0f, 2.0f);
        lowSmall = std::min(lowSmall, a);
        highSmall = std::max(highSmall, a);
        lowBig = std::min(lowBig, b);
        highBig = std::max(highBig, b);
    }
    EXPECT_GE(lowSmall, 1.0f);
    EXPECT_LE(highSmall, 3.0f);
    EXPECT_LT(lowSmall, 1.05f);
    EXPECT_GT(highSmall, 2.95f);
    EXPECT_GE(lowBig, 0.0f);
    EXPECT_LE(highBig, 8.0f);
    EXPECT_GT(highBig, 7.9f);
}

TEST(PfxEmission, BirthCallbackMayMoveTheParticle)
{
    SeedParticleRandom(7);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer burst = plainLayer("burst", 0.0f, 100.0f);
    burst.flags = 1;
    e.layers.push_back(burst);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    // The callback gets the birth info and the user value 3; the position and emitter position it
    // writes are what the particle keeps.
    emitter->SetBirthCallback(
        [](CPfxParticleBirthInfo* info, uint32_t user) {
            info->m_Position[0] += static_cast<float>(user);
            info->m_EmitterPosition[1] = -1.0f;
        },
        3);
    emitter->Move(0.0f, 0.02f, 10, 0, 0, 1);
    auto p = particlesOf(emitter->GetLayer(0));
    ASSERT_EQ(p.size(), 1u);
    // Emitted at x 10, plus the callback's 3, gives 13.
    EXPECT_EQ(p[0]->m_Position[0], 13.0f);
    EXPECT_EQ(p[0]->m_Offset[0], 3.0f); // against the emitter's own position, not the callback's
    EXPECT_EQ(p[0]->m_EmitterPosition[1], -1.0f);
}
