// The effects manager and its emitters on the recording device: the effect
// list, restarts, variants, the game's speed-up and pause, and load failures.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "game/game.h"
#include "image.h"
#include "trace.h"
#include "platform/gpu_recording.h"
#include "timer.h"
#include "trace.h"

using namespace effects_test;
using ::testing::HasSubstr;

namespace {

// Each test gets an 800 x 600 recording device and a world of the same default size. Tests add
// their files first and then call start().
class Effects : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = Platform::gpu::createRecordingDevice(800, 600);
        world = std::make_unique<cEffectsWorld>(device.get());
    }
    // Resetting the world runs its destructor, which deletes the external emitters and then the
    // manager while the device still exists.
    void TearDown() override { world.reset(); }

    /** Steps the manager `steps` times by dt; the manager's emitter count after each step. */
    std::vector<int> run(int steps, float dt)
    {
        std::vector<int> counts;
        for (int i = 0; i < steps; ++i) {
            world->manager->update(dt);
            counts.push_back(world->manager->getEmitterCount());
        }
        return counts;
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cEffectsWorld> world;
};

/** The times (seconds) at which a play began: the effect went from no particles to some. */
std::vector<float> playStarts(cEffectsWorld& world, cEmitter* emitter, float seconds, float dt, float* deletedAt)
{
    // Counts are taken after each step, so the first step that can show particles is recorded at
    // time dt, not 0.
    std::vector<float> starts;
    bool had = false;
    *deletedAt = -1.0f;
    // Time is computed as i * dt instead of being summed, and the 1e-4 margin keeps the last step:
    // at 0.1 s, step 120 of a 12 s run still counts.
    for (int i = 1; i * dt <= seconds + 1e-4f; ++i) {
        world.manager->update(dt);
        // The manager holding no emitter is taken to mean the one effect was deleted. The loop
        // stops there, before asking that emitter for its particles.
        if (world.manager->getEmitterCount() == 0) {
            *deletedAt = static_cast<float>(i) * dt;
            break;
        }
        const bool has = emitter->getNumParticles() > 0;
        if (has && !had)
            starts.push_back(static_cast<float>(i) * dt);
        had = has;
    }
    return starts;
}

TEST_F(Effects, ALoopCountPlaysThatOftenWithItsPeriodBetweenThenEnds)
{
    world->addEffect("fx/burst.pfx", {.burst = 5, .lifeTicks = 25});
    world->addList(R"(<effect name="boom" filename="fx/burst.pfx" loop="3" period="2.7"/>)");
    cEmitter* e = world->start().createEffect("boom");
    ASSERT_NE(e, nullptr);
    float deletedAt = 0;
    // The 12 s window at 0.1 s steps covers three plays about 3 s apart and the deletion about 1 s
    // after the last one.
    const std::vector<float> starts = playStarts(*world, e, 12.0f, 0.1f, &deletedAt);
    // Each play: a second of grace (its particles live half a second), then 2 whole seconds of waiting.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 0.1f, 1e-3f);
    EXPECT_NEAR(starts[1] - starts[0], 3.0f, 0.15f);
    EXPECT_NEAR(starts[2] - starts[1], 3.0f, 0.15f);
    // 25 ticks at 50 a second is half a second of particles, yet the deletion still comes a whole
    // second after the third start.
    EXPECT_NEAR(deletedAt - starts[2], 1.0f, 0.15f) << "deleted once the third play burnt out";
}

TEST_F(Effects, LoopZeroAndOnePlayOnceAndMinusOneNeverEnds)
{
    world->addEffect("fx/burst.pfx", {.burst = 3, .lifeTicks = 10});
    world->addList(R"(<effect name="l0" filename="fx/burst.pfx" loop="0"/><effect name="l1" filename="fx/burst.pfx"/>)"
                   R"(<effect name="forever" filename="fx/burst.pfx" loop="-1"/>)");
    cExplodingManager& m = world->start();
    const struct {
        const char* name;
        std::size_t plays;
        bool ends;
    } cases[] = {{"l0", 1, true}, {"l1", 1, true}, {"forever", 10, false}};
    for (const auto& c : cases) {
        // Clearing between cases matters because playStarts reads an empty manager as this case's
        // effect being deleted.
        m.clear();
        cEmitter* e = m.createEffect(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        float deletedAt = 0;
        const auto starts = playStarts(*world, e, 10.0f, 0.1f, &deletedAt);
        EXPECT_EQ(starts.size(), c.plays) << c.name;
        EXPECT_EQ(deletedAt > 0, c.ends) << c.name;
    }
}

TEST_F(Effects, APlayWhoseParticlesVanishEarlyLivesOutItsGraceSecond)
{
    world->addEffect("fx/short.pfx", {.burst = 2, .lifeTicks = 5});
    world->addList(R"(<effect name="blip" filename="fx/short.pfx"/>)");
    cEmitter* e = world->start().createEffect("blip");
    ASSERT_NE(e, nullptr);
    // 5 ticks is 0.1 s of particles. Entry i is the count after (i + 1) * 0.1 s.
    const std::vector<int> counts = run(12, 0.1f);
    // At 0.3 s the emitter is still held even though its particles are gone. It is still there at
    // 0.9 s and is deleted by 1.2 s.
    EXPECT_EQ(counts[2], 1) << "particles are gone after 0.1 s";
    EXPECT_EQ(counts[8], 1);
    EXPECT_EQ(counts[11], 0);
}

TEST_F(Effects, VariantsOfANameAreEachPickedAboutHalfTheTime)
{
    world->addEffect("fx/a.pfx", {.name = "a", .rate = 1});
    world->addEffect("fx/b.pfx", {.name = "b", .rate = 1});
    world->addList(R"(<effect name="hit" filename="fx/a.pfx"/><effect name="hit" filename="fx/b.pfx"/>)");
    cExplodingManager& m = world->start();
    int a = 0;
    // The world's constructor seeds the random generators, so this split of 200 picks is the same
    // on every run.
    for (int i = 0; i < 200; ++i) {
        cEmitter* e = m.createEffect("hit");
        ASSERT_NE(e, nullptr);
        // GetName is the emitter name written from Recipe::name, which is how a pick is told apart
        // from the other variant.
        a += std::string(e->getParticleEmitter()->GetName()) == "a" ? 1 : 0;
    }
    EXPECT_GT(a, 70);
    EXPECT_LT(a, 130);
    // None of the 200 effects has been stepped, so all of them are still held.
    EXPECT_EQ(m.getEmitterCount(), 200);
}

TEST_F(Effects, AHolidayWorldStartsTheFeastVariantsOfAName)
{
    world->addEffect("fx/plain.pfx", {.name = "plain", .rate = 1});
    world->addEffect("fx/feast.pfx", {.name = "feast", .rate = 1});
    world->addList(R"(<effect name="flash" filename="fx/plain.pfx"/><effect name="feast2_flash" filename="fx/feast.pfx"/>)"
                   R"(<effect name="glint" filename="fx/plain.pfx"/>)");
    cExplodingManager& m = world->start();
    cGameState& state = world->useGameState();
    // With holiday values {0, 2}, worlds 1 and 5 play the feast2_-prefixed entry for "flash", and
    // world 0 plays the plain one. "glint" has no such entry and plays plain in world 1.
    g_worldHoliday = {0, 2};
    const struct {
        std::int32_t world;
        const char* name;
        const char* plays;
    } cases[] = {{1, "flash", "feast"}, {1, "glint", "plain"}, {0, "flash", "plain"}, {5, "flash", "feast"}};
    for (const auto& c : cases) {
        state.m_currentWorld = c.world;
        cEmitter* e = m.createEffect(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->getParticleEmitter()->GetName(), c.plays) << "world " << c.world << " " << c.name;
    }
}

TEST_F(Effects, WithoutAPointTheEntrysPositionIsUsedAndItsOffsetMovesTheQuads)
{
    world->addEffect("fx/dot.pfx", {.burst = 1, .lifeTicks = 100});
    world->addList(R"(<effect name="dot" filename="fx/dot.pfx" position="120 45" offset="3,4"/>)");
    cExplodingManager& m = world->start();
    const float point[2] = {10.0f, 20.0f};
    ASSERT_NE(m.createEffect("dot"), nullptr);
    ASSERT_NE(m.createEffect("dot", point), nullptr);
    float x = 0, y = 0, z = 0;
    // The kit emitter's own position holds only the entry's offset (3, 4, 0). The entry's position
    // and the given point are applied on top of it.
    m.createEffect("dot")->getParticleEmitter()->GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_EQ(z, 0.0f);
    // One step so that each of the three bursts has emitted its particle.
    m.update(0.02f);
    device->clearCalls();
    m.render();
    m.flushQuads();
    // Each quad's centre: its emission point plus the entry's offset.
    std::vector<std::pair<float, float>> centres;
    for (const auto& call : device->calls()) {
        if (call.kind != Platform::gpu::CallKind::Draw)
            continue;
        std::vector<gfxVertex> v(call.vertices.size() / sizeof(gfxVertex));
        std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(gfxVertex));
        for (std::size_t q = 0; q + 4 <= v.size(); q += 4)
            centres.emplace_back(std::round((v[q].x + v[q + 1].x + v[q + 2].x + v[q + 3].x) / 4),
                                 std::round((v[q].y + v[q + 1].y + v[q + 2].y + v[q + 3].y) / 4));
    }
    // Three effects give three quads. Two were created without a point and sit at 120 + 3 = 123
    // and 45 + 4 = 49. The one given (10, 20) sits at 13, 24.
    EXPECT_THAT(centres, ::testing::UnorderedElementsAre(std::pair{123.0f, 49.0f}, std::pair{13.0f, 24.0f}, std::pair{123.0f, 49.0f}));
}

TEST_F(Effects, SpeedUpAcceleratesAndPauseStopsOnlyTheEffectsThatFollowTheGame)
{
    // 5000 ticks is 100 s, so no particle dies within the test, and the count is births at 100 a
    // second.
    world->addEffect("fx/stream.pfx", {.rate = 100, .lifeTicks = 5000});
    world->addList(R"(<effect name="plain" filename="fx/stream.pfx" loop="-1"/>)"
                   R"(<effect name="steady" filename="fx/stream.pfx" loop="-1" without_acceleration="1"/>)"
                   R"(<effect name="always" filename="fx/stream.pfx" loop="-1" ignore_game_pause="1"/>)");
    cExplodingManager& m = world->start();
    cGameState& state = world->useGameState();
    // Factor 2 doubles plain: 0.5 s of frames gives 100 particles instead of 50. "steady" stays at
    // 50. While paused, only "always" advances, and it advances at the normal rate.
    state.m_speedUpFactor = 2;
    // Particles born after five frames of 0.1 s: 100 a second of effect time.
    const struct {
        bool speedUp, paused;
        const char* name;
        int particles;
    } cases[] = {
        {false, false, "plain", 50}, {true, false, "plain", 100}, {true, false, "steady", 50}, {true, false, "always", 100},
        {false, true, "plain", 0},   {false, true, "steady", 0},  {false, true, "always", 50},
    };
    for (const auto& c : cases) {
        state.m_speedUp = c.speedUp;
        state.m_paused = c.paused;
        // Clearing the manager gives each case a fresh emitter, and only that one is counted.
        m.clear();
        cEmitter* e = m.createEffect(c.name);
        run(5, 0.1f);
        EXPECT_NEAR(e->getNumParticles(), c.particles, 1) << c.name << " speed-up " << c.speedUp << " paused " << c.paused;
    }
}

TEST_F(Effects, ALongFrameAdvancesByAtMostAThirdOfASecondAndAZeroFrameNotAtAll)
{
    world->addEffect("fx/stream.pfx", {.rate = 100, .lifeTicks = 5000});
    world->addEffect("fx/blip.pfx", {.burst = 2, .lifeTicks = 5});
    world->addList(R"(<effect name="stream" filename="fx/stream.pfx" loop="-1"/><effect name="blip" filename="fx/blip.pfx"/>)");
    cExplodingManager& m = world->start();
    cGameState& state = world->useGameState();
    state.m_speedUp = true;
    state.m_speedUpFactor = 4;
    cEmitter* stream = m.createEffect("stream");
    m.update(1.5f);
    // The 1.5 s frame is multiplied by 4 and then capped: 0.3 s at 100 a second makes 30
    // particles.
    EXPECT_NEAR(stream->getNumParticles(), 30, 1) << "0.3 s, speed-up included";

    m.clear();
    state.m_speedUp = false;
    cEmitter* blip = m.createEffect("blip");
    for (int i = 0; i < 100; ++i)
        m.update(0.0f);
    EXPECT_EQ(blip->getNumParticles(), 0) << "not even the burst";
    for (const float dt : {0.25f, 0.25f, 0.25f, 0.2f})
        m.update(dt);
    // 0.95 s of real steps is still inside the grace second, which began with the first non-zero
    // step. The next 0.1 s takes it to 1.05 s and ends it.
    EXPECT_EQ(m.getEmitterCount(), 1) << "the grace second did not run during the zero frames";
    m.update(0.1f);
    EXPECT_EQ(m.getEmitterCount(), 0);
}

TEST_F(Effects, ThePlayStepScaleOfTheMissionStretchesTheStep)
{
    world->addEffect("fx/stream.pfx", {.rate = 100, .lifeTicks = 5000});
    world->addList(R"(<effect name="stream" filename="fx/stream.pfx" loop="-1"/>)");
    cEmitter* e = world->start().createEffect("stream");
    // A step of 0.1 s scaled by 2 is 0.2 s, and at 100 a second that makes 20 particles. The
    // global is set back at once because the world's destructor does not restore it.
    g_playStepScale = 2.0f;
    world->manager->update(0.1f);
    g_playStepScale = 1.0f;
    EXPECT_NEAR(e->getNumParticles(), 20, 1);
}

// A time source with every delta at zero. Its clock is the settable `now`, which the frame-rate
// test moves to 10 s.
class cFakeTime final : public Engine::iTime {
public:
    void update() override {}
    void resetFrameTime() override {}
    float getDeltaTime() const override { return 0; }
    float getRealDeltaTime() const override { return 0; }
    float getSpeed() const override { return 1; }
    void setSpeed(float) override {}
    float getMinFps() const override { return 15; }
    void setMinFps(float) override {}
    float getScaledDeltaTime() const override { return 0; }
    float getFps() const override { return 0; }
    float getTime() const override { return now; }
    bool takeRenderFlag() override { return false; }
    bool setRenderFlag(bool) override { return false; }
    float now = 0;
};

TEST_F(Effects, BelowTwentyFramesASecondOnlyForcedOrOwnedEffectsStart)
{
    world->addEffect("fx/stream.pfx", {.rate = 10});
    world->addList(R"(<effect name="deco" filename="fx/stream.pfx" loop="-1"/>)");
    cExplodingManager& m = world->start();
    cFakeTime time;
    gfxRenderer& r = world->renderer();
    for (int i = 0; i < 198; ++i)
        r.endFrame();
    time.now = 10.0f;
    r.endFrame();
    // 199 frames ended while `now` went from 0 to 10 s, and 19.9 is 199 / 10, just under the
    // twenty-frames-a-second line.
    ASSERT_FLOAT_EQ(r.getFps(), 19.9f);

    // At this rate an effect that is only wanted if visible is refused, while createEffect still
    // makes one.
    EXPECT_EQ(m.createEffectIfVisible("deco"), nullptr);
    EXPECT_NE(m.createEffect("deco"), nullptr);
    // With the third argument true, the effect is made despite the frame rate. It goes to the
    // global external list rather than to the manager, and the caller owns it.
    cEmitter* forced = m.createEffectIfVisible("deco", nullptr, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(m.getEmitterCount(), 1) << "the forced one is the caller's";
    ASSERT_EQ(g_extEmitters.size(), 1u);
    m.update(0.5f);
    EXPECT_GT(forced->getNumParticles(), 0) << "external effects are stepped too";
    // Deleting the caller's emitter is what removes it from the global list.
    delete forced;
    EXPECT_TRUE(g_extEmitters.empty());
}

TEST_F(Effects, PerformanceLevelZeroTakesTheSimplifiedListWhenThereIsOne)
{
    world->addEffect("fx/full.pfx", {.name = "full", .rate = 1});
    world->addEffect("fx/thin.pfx", {.name = "thin", .rate = 1});
    // Only the full list carries max_particles. The simplified list has none, so the manager then
    // reports -1.
    world->addList(R"(<effect name="fire" filename="fx/full.pfx"/>)", "particles/particles.xml", R"( max_particles="900")");
    world->addList(R"(<effect name="fire" filename="fx/thin.pfx"/>)", "particlesSimplified/particles.xml");
    const struct {
        std::int32_t level;
        bool simplifiedPresent;
        const char* plays;
    } cases[] = {{0, true, "thin"}, {1, true, "full"}, {2, true, "full"}, {0, false, "full"}};
    for (const auto& c : cases) {
        g_performanceLevel = c.level;
        // Only the last case erases the simplified list. The erase names the path in lower case,
        // which the test relies on the file map using.
        if (!c.simplifiedPresent)
            world->files.files.erase("particlessimplified/particles.xml");
        // start() rebuilds both managers in every case, so the list is chosen again at the current
        // performance level.
        cExplodingManager& m = world->start();
        cEmitter* e = m.createEffect("fire");
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->getParticleEmitter()->GetName(), c.plays) << "level " << c.level;
        EXPECT_EQ(m.getMaxParticles(), std::string(c.plays) == "full" ? 900 : -1);
    }
}

TEST_F(Effects, MissingAndBrokenFilesGiveNoEffectAndStopNoOther)
{
    world->addEffect("fx/good.pfx", {.rate = 10});
    PfxWriter::Effect empty; // no emitter to play
    world->files.add("fx/empty.pfx", bytesOf(PfxWriter::write(empty)));
    world->files.add("fx/garbage.pfx", "PFXE not an effect");
    world->addList(R"(<effect name="good" filename="fx/good.pfx"/><effect name="gone" filename="fx/gone.pfx"/>)"
                   R"(<effect name="empty" filename="fx/empty.pfx"/><effect name="garbage" filename="fx/garbage.pfx"/>)"
                   R"(<effect name="nofile"/>)");
    cExplodingManager& m = world->start();
    // The second round checks the same entries again after their first load already failed.
    for (int i = 0; i < 2; ++i)
        for (const char* name : {"gone", "empty", "garbage", "nofile", "unlisted"}) {
            // Each bad entry must give null through both create calls. The forced call must not
            // leave an external emitter behind either.
            EXPECT_EQ(m.createEffect(name), nullptr) << name;
            EXPECT_EQ(m.createEffectIfVisible(name, nullptr, true), nullptr) << name;
        }
    EXPECT_EQ(m.createEffect(nullptr), nullptr);
    EXPECT_NE(m.createEffect("good"), nullptr);
    // The good effect is the only emitter, and none of the failed external creations are left in
    // the global list.
    EXPECT_EQ(m.getEmitterCount(), 1);
    EXPECT_TRUE(g_extEmitters.empty());
}

TEST_F(Effects, ABrokenFileIsTracedWithItsReason)
{
    world->files.add("fx/garbage.pfx", "PFXE not an effect");
    world->files.add("fx/empty.pfx", bytesOf(PfxWriter::write(PfxWriter::Effect{})));
    world->addList(R"(<effect name="garbage" filename="fx/garbage.pfx"/><effect name="empty" filename="fx/empty.pfx"/>)");
    cExplodingManager& m = world->start();
    // Through a listener: stderr shows each distinct problem once per process,
    // and an earlier test may have met these files already.
    std::string traced;
    // The listener appends each traced line to the string passed as its context.
    Engine::setTraceListener([](const std::string& line, void* into) { *static_cast<std::string*>(into) += line; }, &traced);
    m.createEffect("garbage");
    m.createEffect("empty");
    // The listener is removed while the string it writes to still exists.
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_THAT(traced, HasSubstr("** Particle 'garbage' can't be loaded: "));
    EXPECT_THAT(traced, HasSubstr("** Particle 'empty' can't be loaded: "));
}

TEST_F(Effects, APictureTheDecoderRefusesIsTracedAndTheEffectPlaysWithoutIt)
{
    // Pictures the kit does not read itself go to the engine's decoder, which refuses a broken one with its text.
    PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
    PfxWriter::Effect textured = effectOf({.rate = 10});
    PfxWriter::Shape shape;
    shape.name = "dot";
    shape.id = 1;
    const std::string broken = "\x89PNG\r\n\x1a\n and nothing more";
    shape.frames.push_back({std::vector<std::uint8_t>(broken.begin(), broken.end()), 8.0f, 8.0f});
    textured.shapes.push_back(shape);
    // The layer refers to shape 1, so the broken picture is in use.
    textured.emitters[0].layers[0].shapeId = 1;
    world->files.add("fx/broken.pfx", bytesOf(PfxWriter::write(textured)));
    world->addList(R"(<effect name="broken" filename="fx/broken.pfx"/>)");
    cExplodingManager& m = world->start();
    std::string traced;
    Engine::setTraceListener([](const std::string& line, void* into) { *static_cast<std::string*>(into) += line + "\n"; }, &traced);
    cEmitter* played = m.createEffect("broken");
    // The listener stays in place through texture restoration and one step, so a trace raised
    // while the texture is made is caught too.
    m.restoreTextures();
    m.update(0.1f);
    Engine::setTraceListener(nullptr, nullptr);
    PfxParticles::SetPfxImageDecoder(nullptr);
    EXPECT_NE(played, nullptr) << "the file was read whole: it plays without its picture";
    EXPECT_THAT(traced, HasSubstr("** Particle 'broken' can't be loaded: Error"));
}

TEST_F(Effects, RandomStartsWaitWholeSecondsBelowThePeriodAndNoneBelowOneSecond)
{
    world->addEffect("fx/stream.pfx", {.rate = 100});
    world->addList(R"(<effect name="late" filename="fx/stream.pfx" loop="-1" period="3" random="1"/>)"
                   R"(<effect name="soon" filename="fx/stream.pfx" loop="-1" period="0.5" random="1"/>)");
    cExplodingManager& m = world->start();
    cEmitter* soon = m.createEffect("soon");
    m.update(0.1f);
    // With a 0.5 s period there is no random wait, so particles appear after the first 0.1 s step.
    EXPECT_GT(soon->getNumParticles(), 0) << "under a second there is no whole second to wait";
    // Random waits of 0, 1 or 2 whole seconds.
    std::vector<int> waits(3, 0);
    for (int i = 0; i < 60; ++i) {
        m.clear();
        cEmitter* late = m.createEffect("late");
        int steps = 0;
        // The wait is capped at 40 steps, or 4 s, so a wait longer than the period shows up as the
        // assertion below instead of an endless loop.
        while (late->getNumParticles() == 0 && steps < 40) {
            m.update(0.1f);
            ++steps;
        }
        // The first step with particles maps to whole seconds of wait: steps 1 to 10 count as 0 s
        // and 11 to 20 as 1 s.
        const int seconds = (steps - 1) / 10;
        ASSERT_LT(seconds, 3) << steps;
        ++waits[static_cast<std::size_t>(seconds)];
    }
    EXPECT_GT(waits[0], 0);
    EXPECT_GT(waits[1], 0);
    EXPECT_GT(waits[2], 0);
}

TEST_F(Effects, TexturesAreMadeAgainOnRestoreAndTheManagerReleasesEverything)
{
    PfxWriter::Effect textured = effectOf({.rate = 10});
    PfxWriter::Shape shape;
    shape.name = "dot";
    shape.id = 1;
    // A 2 x 2 32-bit TGA the kit decodes itself.
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x20};
    for (int i = 0; i < 4; ++i)
        tga.insert(tga.end(), {255, 255, 255, 255});
    shape.frames.push_back({tga, 8.0f, 8.0f});
    textured.shapes.push_back(shape);
    textured.emitters[0].layers[0].shapeId = 1;
    world->files.add("fx/tex.pfx", bytesOf(PfxWriter::write(textured)));
    world->addList(R"(<effect name="tex" filename="fx/tex.pfx"/>)");
    cExplodingManager& m = world->start();
    // Counts the recorded Create calls whose text mentions a texture. Calls build up from the
    // clear just below.
    auto textures = [&] {
        int n = 0;
        for (const auto& text : device->callTexts(Platform::gpu::CallKind::Create))
            n += text.find("texture") != std::string::npos ? 1 : 0;
        return n;
    };
    device->clearCalls();
    ASSERT_NE(m.createEffect("tex"), nullptr);
    m.createEffect("tex");
    // Two effects from the same entry create the texture only once.
    EXPECT_EQ(textures(), 1) << "one load per entry";
    // Drawn quads wait in the kit's batch for the next flush.
    m.update(0.5f);
    m.render();
    // Rendering alone only fills the batch, so no Draw call has reached the device yet.
    EXPECT_TRUE(device->callTexts(Platform::gpu::CallKind::Draw).empty());
    m.restoreTextures();
    EXPECT_EQ(textures(), 2);
    // Restoring textures pushes out the waiting quads before the old texture goes, and then makes
    // the texture again.
    EXPECT_FALSE(device->callTexts(Platform::gpu::CallKind::Draw).empty()) << "drawn before their texture went";
    m.render();
    m.flushQuads();
}

TEST(Matrix, AxisRotationAboutZTurnsThePlaneAndKeepsTheTranslation)
{
    cMatrix m;
    // The default axis has -1 as its third component.
    EXPECT_EQ(m.m_axis[2], -1.0f);
    m.setAxis(0, 0, 1);
    m.setTranslation(5, 6, 7);
    // 1.5707964 is a quarter turn about the z axis set just above.
    m.setAxisRotation(1.5707964f);
    // Three rows of four: the rotated plane [[0, -1, 0], [1, 0, 0], [0, 0, 1]] with the
    // translation 5, 6, 7 in the last column.
    const float expected[12] = {0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(m.data()[i], expected[i], 1e-6f) << i;
    // The angle-only constructor keeps the default axis and fills the 2 x 2 rotation for 0.5
    // radians.
    const cMatrix planar(0.5f); // default axis: [[cos, -sin], [sin, cos]]
    EXPECT_NEAR(planar.m_m[0][1], -std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(planar.m_m[1][0], std::sin(0.5f), 1e-6f);
}

} // namespace
