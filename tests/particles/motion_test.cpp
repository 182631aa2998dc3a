// The particle step: ageing and death, curves, colour, frames, gravity, orbit.
#include <cmath>

#include <gtest/gtest.h>

#include "Random.h"
#include "Shape.h"
#include "emitter_fixtures.h"
#include "tga_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

/** One particle born at time 0 at (x, 0) and stepped by dt. */
PfxWriter::Layer oneShot(float lifeSeconds)
{
    // The second argument is the emission rate: zero here, so only the burst flag set below makes
    // the single particle.
    PfxWriter::Layer l = plainLayer("one", 0.0f, lifeSeconds);
    l.flags = 1; // burst of one
    return l;
}

} // namespace

TEST(PfxAgeing, ParticleAgesDiesAndIsFreedAStepLater)
{
    SeedParticleRandom(10);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = oneShot(2.0f);
    // Size keys run from 1 to 3 over the normalised life, so at 1 s of a 2 s life the size is 2;
    // colour goes from (1, 0, 0) to (0, 0, 1), so half-way both channels read 0.5.
    l.lists[30] = PfxWriter::keys({{0, 1}, {1, 3}}); // size over life
    l.colors = {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}};
    e.layers.push_back(l);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    CPfxParticleLayer& layer = emitter->GetLayer(0);

    // The three numbers after the step are the emitter position; the birth step makes the burst.
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    ASSERT_EQ(layer.m_nLive, 1);
    emitter->Move(1.0f, 0.02f, 0, 0, 0, 1);
    const CPfxParticle& p = *layer.m_pHead;
    EXPECT_FLOAT_EQ(p.m_fSizeX, 2.0f); // half-way through its life
    EXPECT_FLOAT_EQ(p.m_fSizeY, 2.0f); // proportional
    EXPECT_NEAR(p.m_Color[0], 0.5f, 1e-5f);
    EXPECT_NEAR(p.m_Color[2], 0.5f, 1e-5f);
    // Age 1.98 is still below the 2 s life.
    emitter->Move(1.98f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(p.m_bAlive, 1);
    // Reaching the life marks the particle dead but leaves it counted in the layer until the next
    // step frees it.
    emitter->Move(2.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(layer.m_nLive, 1);
    EXPECT_EQ(p.m_bAlive, 0);
    EXPECT_TRUE(emitter->HasParticles());
    emitter->Move(2.02f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(layer.m_nLive, 0);
    EXPECT_FALSE(emitter->HasParticles());
}

TEST(PfxAgeing, ImmortalParticlesKeepTheirStartValuesButNotTheirColour)
{
    SeedParticleRandom(11);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = oneShot(2.0f);
    // Immortal: the particle outlives its 2 s life, and its size stays at the first key of 1
    // instead of following the curve.
    l.flags |= 2; // immortal
    l.lists[30] = PfxWriter::keys({{0, 1}, {1, 3}});
    l.colors = {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}};
    // The colour gradient runs twice over the life, unlike the size curve.
    l.colorRepeat = 2;
    e.layers.push_back(l);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    emitter->Move(0.5f, 0.02f, 0, 0, 0, 1); // a quarter of its life: the doubled gradient is half-way
    const CPfxParticle& p = *emitter->GetLayer(0).m_pHead;
    EXPECT_FLOAT_EQ(p.m_fSizeX, 1.0f);
    EXPECT_NEAR(p.m_Color[0], 0.5f, 1e-5f);
    EXPECT_NEAR(p.m_Color[2], 0.5f, 1e-5f);
    // At ten seconds, five lives, the particle is still counted.
    emitter->Move(10.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter->GetLayer(0).m_nLive, 1);
}

TEST(PfxAgeing, DeathSpawnsNestedEmittersThatKeepTheParticle)
{
    SeedParticleRandom(12);
    PfxWriter::Emitter spark = plainEmitter("spark");
    // Spawn mode 1 makes this emitter when the particle dies and mode 0 at its birth, as the
    // checks below show.
    spark.spawnMode = 1;
    spark.layers.push_back(plainLayer("bits", 0.0f, 1.0f)); // emits nothing by itself
    PfxWriter::Emitter trail = plainEmitter("trail");
    trail.spawnMode = 0;
    // Key times are 0.02 s ticks: tick 25 is 0.5 s, after which the rate drops to 0.
    trail.lists[1] = PfxWriter::keys({{0, 1}, {25, 1}, {26, 0}}); // emits for half a second
    trail.layers.push_back(plainLayer("smoke", 100.0f, 1.0f));
    PfxWriter::Layer l = oneShot(1.0f);
    l.nested = {spark, trail};
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(l);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    CPfxParticleLayer& layer = emitter->GetLayer(0);

    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    ASSERT_EQ(layer.m_nLive, 1);
    ASSERT_EQ(layer.m_pHead->m_nNested, 1); // the one made at birth
    emitter->Move(0.1f, 0.1f, 0, 0, 0, 1);
    // By 0.1 s the trail's layer, at 100 a second, has made 10 smoke particles.
    EXPECT_EQ(emitter->GetNumParticles(), 1 + 2 + 10);

    emitter->Move(1.0f, 0.02f, 0, 0, 0, 1); // dies: the death emitter joins
    ASSERT_EQ(layer.m_nLive, 1);
    EXPECT_EQ(layer.m_pHead->m_bAlive, 0);
    EXPECT_EQ(layer.m_pHead->m_nNested, 2);
    // The trail's particles keep the dead particle for as long as they live.
    emitter->Move(1.05f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(layer.m_nLive, 1);
    emitter->Move(1.5f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(layer.m_nLive, 1);
    // Several steps inside the window, so a particle that dies in one step is freed by a later
    // one.
    for (float t = 2.5f; t < 2.6f; t += 0.02f)
        emitter->Move(t, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(layer.m_nLive, 0);
    EXPECT_EQ(emitter->GetNumParticles(), 0);
}

// Emitter list 6 is gravity and layer list 6 is speed; lists 12 and 13 each hold a right angle.
TEST(PfxMotion, GravityBendsTheDirectionByTwentyFiveAStep)
{
    for (bool is3D : {false, true}) {
        SeedParticleRandom(13);
        PfxWriter::Emitter e = plainEmitter("fx");
        // Bit 1 of the emitter flags selects 3-D, where gravity acts along minus z instead of plus
        // y.
        e.flags = is3D ? 1u : 0u;
        e.lists[6] = PfxWriter::constant(1.0f); // gravity
        PfxWriter::Layer l = oneShot(10.0f);
        l.lists[6] = PfxWriter::constant(2.0f); // speed
        l.lists[9] = PfxWriter::constant(1.0f);
        l.lists[12] = PfxWriter::constant(1.5707963f); // 3-D elevation: level
        l.lists[13] = PfxWriter::constant(1.5707963f);
        e.layers.push_back(l);
        Scene scene(effectOf(e));
        auto emitter = scene.emitter();
        emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
        const CPfxParticle& p = *emitter->GetLayer(0).m_pHead;
        // Born leaving along x; one step of 0.02 s is one key-list tick.
        const float bent = is3D ? -p.m_Direction[2] : p.m_Direction[1];
        EXPECT_NEAR(bent, 25.0f, 1e-3f) << is3D;
        // Along x the particle moves by dt times speed times its x direction.
        EXPECT_NEAR(p.m_Position[0], 0.02f * 2.0f * p.m_Direction[0], 1e-5f);
        // The direction is bent before the move: 0.02 s times speed 2 times 25 gives a cross-axis
        // step of 1.0.
        EXPECT_NEAR(is3D ? -p.m_Position[2] : p.m_Position[1], 0.02f * 2.0f * 25.0f, 1e-3f);
    }
}

TEST(PfxMotion, OrbitTurnsAroundTheBirthPointAndDampingPullsIn)
{
    SeedParticleRandom(14);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.emitShape = 1; // a uniform line of one point: 10 units left of the emitter
    e.uniform = true;
    e.lists[15] = PfxWriter::constant(20.0f);
    // Emitter list 18 pairs with the layer's orbit speed in list 14; the second half swaps these
    // for lists 19 and 15 to test damping alone.
    e.lists[18] = PfxWriter::constant(1.0f);
    PfxWriter::Layer l = oneShot(100.0f);
    l.orientation = 0;
    l.lists[14] = PfxWriter::constant(0.5f); // orbit speed, also its own variation
    e.layers.push_back(l);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    // The emitter sits at (3, 4), so the particle starts at (-7, 4) and circles that point at
    // radius 10.
    emitter->Move(0.0f, 0.02f, 3, 4, 0, 1);
    CPfxParticle& p = *emitter->GetLayer(0).m_pHead;
    const float omega = p.m_fBaseOrbit;
    // A variation equal to the base 0.5 lets the per-particle speed fall anywhere from 0.25 to
    // 0.75.
    ASSERT_GE(omega, 0.25f);
    ASSERT_LE(omega, 0.75f);
    // The birth step has already turned the particle once, so one step's rotation is taken off.
    const float startRotation = p.m_fRotation - omega * 0.02f;
    for (int step = 1; step < 100; ++step)
        emitter->Move(step * 0.02f, 0.02f, 3, 4, 0, 1);
    // The birth step plus 99 more make 100 steps.
    const float turned = omega * 2.0f; // 100 steps of 0.02 s
    EXPECT_NEAR(p.m_Position[0], 3 - 10 * std::cos(turned), 1e-3f);
    EXPECT_NEAR(p.m_Position[1], 4 - 10 * std::sin(turned), 1e-3f);
    EXPECT_NEAR(p.m_fRotation - startRotation, turned, 1e-4f);

    // Radial damping alone: the distance shrinks by (1 - rho dt) every step.
    SeedParticleRandom(15);
    // These edits go to e and to e.layers[0], the copy of l inside it; l itself is unchanged.
    e.lists[18] = PfxWriter::KeyList{};
    e.lists[19] = PfxWriter::constant(1.0f);
    e.layers[0].lists[14] = PfxWriter::KeyList{};
    e.layers[0].lists[15] = PfxWriter::constant(0.5f);
    Scene damped(effectOf(e));
    auto pulled = damped.emitter();
    pulled->Move(0.0f, 0.02f, 0, 0, 0, 1);
    const CPfxParticle& q = *pulled->GetLayer(0).m_pHead;
    const float rho = q.m_fBaseDamping;
    // Ten steps in all, counting the birth step, each scaling the distance from the emitter at the
    // origin by 1 - rho * 0.02; with no orbit the particle stays on the x axis.
    for (int step = 1; step < 10; ++step)
        pulled->Move(step * 0.02f, 0.02f, 0, 0, 0, 1);
    EXPECT_NEAR(q.m_Position[0], -10.0f * std::pow(1.0f - rho * 0.02f, 10.0f), 1e-4f);
    EXPECT_NEAR(q.m_Position[1], 0.0f, 1e-5f);
}

TEST(PfxShapes, FrameIndexOverTime)
{
    // A shape with no file and four empty frames; only the frame count and timing fields matter to
    // GetFrameIndex.
    CPfxParticleShape shape(nullptr);
    for (int i = 0; i < 4; ++i)
        shape.m_pFrameList.push_back(std::make_unique<CPfxParticleShapeFrame>(&shape));
    // Ten frames a second is one frame per 0.1 s, so age 0.35 is frame 3 and 0.45 wraps to 0.
    shape.m_fFrameRate = 10.0f;
    struct Case {
        float age;
        int32_t start;
        uint32_t loops;
        bool pingPong, reverse;
        int32_t frame;
    };
    // With one loop the index stays at 0 after the first run, where 0.75 s would otherwise be
    // frame 3. A start of 2 shifts the sequence, a start of 9 past the end gives the last frame,
    // reverse begins at the last frame, and ping-pong comes back down 3, 2, 1, 0.
    const Case cases[] = {
        {0.35f, 0, 0, false, false, 3}, {0.45f, 0, 0, false, false, 0}, {0.55f, 0, 0, false, false, 1},
        {0.35f, 0, 1, false, false, 3}, {0.45f, 0, 1, false, false, 0}, {0.75f, 0, 1, false, false, 0},
        {0.05f, 2, 0, false, false, 2}, {0.15f, 2, 0, false, false, 3}, {0.25f, 2, 0, false, false, 0},
        {0.35f, 2, 0, false, false, 1}, {0.05f, 9, 0, false, false, 3}, {0.05f, 0, 0, false, true, 3},
        {0.35f, 0, 0, true, false, 3},  {0.45f, 0, 0, true, false, 2},  {0.55f, 0, 0, true, false, 1},
        {0.65f, 0, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        shape.m_nLoops = c.loops;
        shape.m_bPingPong = c.pingPong;
        shape.m_bReverse = c.reverse;
        EXPECT_EQ(shape.GetFrameIndex(c.age, c.start), c.frame)
            << "age " << c.age << " start " << c.start << " loops " << c.loops << " pingpong " << c.pingPong;
    }
    // With no frame rate the start frame is returned whatever the age.
    shape.m_fFrameRate = 0.0f;
    EXPECT_EQ(shape.GetFrameIndex(5.0f, 2), 2);
}

TEST(PfxShapes, ParticlesRunTheirFramesFromARandomStart)
{
    PfxWriter::Effect effect;
    PfxWriter::Shape shape;
    shape.name = "flicker";
    shape.id = 1;
    for (uint8_t i = 0; i < 4; ++i)
        shape.frames.push_back({solidTga32(1, 1, i, 0, 0, 255), 8, 8});
    shape.frameRate = 10.0f;
    shape.randomStartFrame = true;
    effect.shapes.push_back(shape);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = plainLayer("dots", 50.0f, 100.0f);
    l.shapeId = 1;
    e.layers.push_back(l);
    effect.emitters.push_back(e);
    Scene scene(effect);
    // Seeded after the scene is built but before the emitter exists, so the start frames are drawn
    // from this seed.
    SeedParticleRandom(16);
    auto emitter = scene.emitter();
    // 50 particles a second for 0.2 s makes 10, all born at time 0.
    emitter->Move(0.0f, 0.2f, 0, 0, 0, 1);
    auto particles = particlesOf(emitter->GetLayer(0));
    ASSERT_EQ(particles.size(), 10u);
    bool startsDiffer = false;
    for (CPfxParticle* p : particles)
        startsDiffer |= p->m_nStartFrame != particles[0]->m_nStartFrame;
    EXPECT_TRUE(startsDiffer);
    for (int k = 0; k < 4; ++k) {
        const float age = 0.05f + 0.1f * k;
        // A zero step makes no new particles and only re-evaluates frames: at 0.05 + 0.1 k each
        // particle has advanced k frames from its start, wrapping at four.
        emitter->Move(age, 0.0f, 0, 0, 0, 0);
        for (CPfxParticle* p : particles)
            EXPECT_EQ(p->m_nFrame, (p->m_nStartFrame + k) % 4) << "age " << age;
    }
}
