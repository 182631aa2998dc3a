// Real pixels: particle effects drawn through the particle device between the renderer's sprites.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "platform/gpu.h"

using namespace Platform::gpu;
using namespace effects_test;

namespace {

// The off-screen target's size. frame() reads back exactly this many pixels and at() indexes rows
// kParticlesW wide, so every coordinate the tests check must stay inside 64 x 48.
constexpr std::uint32_t kParticlesW = 64, kParticlesH = 48;

class ParticlesRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world is given the device as a raw pointer, so the device is made first. The closing
        // clear to opaque black gives every pixel that nothing draws a known colour.
        device = createOffscreenDevice(kParticlesW, kParticlesH);
        setBaseStates(*device);
        world = std::make_unique<cEffectsWorld>(device.get(), static_cast<std::int32_t>(kParticlesW), static_cast<std::int32_t>(kParticlesH));
        world->renderer().applyProjection();
        device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0);
    }
    void TearDown() override
    {
        // The world goes before the device, so it never holds the pointer of a device that is
        // already destroyed.
        world.reset();
        device.reset();
    }

    /** One still particle of `recipe` at (32, 24), born and ready to draw. */
    cEmitter* still(Recipe recipe)
    {
        // A burst of one gives a single particle, and a life of 1000 ticks keeps it alive through
        // the one update and the draw that follow.
        recipe.burst = 1;
        recipe.lifeTicks = 1000;
        world->addEffect("fx/still.pfx", recipe);
        // The list places the effect named "still" at the target's centre. The one update of 0.02
        // s below then births the particle. The emitter may come back null, which each test
        // asserts against.
        world->addList(R"(<effect name="still" filename="fx/still.pfx" position="32 24"/>)");
        cEmitter* e = world->start().createEffect("still");
        world->manager->update(0.02f);
        return e;
    }

    std::vector<std::uint32_t> frame()
    {
        // Submits the renderer's batch and then the particle quads, so everything issued is drawn
        // before the read-back.
        world->renderer().flush();
        world->manager->flushQuads();
        std::vector<std::uint32_t> pixels(kParticlesW * kParticlesH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kParticlesW, kParticlesH), Result::Ok);
        return pixels;
    }
    // Forces the alpha byte to 0xFF, so the comparisons depend only on the colour channels. Rows
    // are kParticlesW pixels long, and no bounds are checked.
    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y) { return f[static_cast<std::size_t>(y) * kParticlesW + x] | 0xFF000000u; }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cEffectsWorld> world;
};

TEST_F(ParticlesRender, SpritesAndParticlesAppearInTheOrderTheyWereIssued)
{
    ASSERT_NE(still({.size = 0.1875f, .red = 0.0f, .green = 1.0f, .blue = 0.0f}), nullptr); // 24 x 24 at (20..44, 12..36)
    gfxRenderer& r = world->renderer();
    r.beginFrame();
    r.addQuad(makeQuad(0, 0, 40, kParticlesH, 0xFFFF0000));
    // The particle draw sits between the two sprites. Red spans x 0..40, green 20..44 and blue
    // 36..64, so x 28 shows green over red and x 40 shows blue over green.
    world->manager->render();
    r.addQuad(makeQuad(36, 0, kParticlesW, kParticlesH, 0xFF0000FF));
    const auto f = frame();
    r.endFrame();
    EXPECT_EQ(at(f, 10, 24), 0xFFFF0000u);
    EXPECT_EQ(at(f, 28, 24), 0xFF00FF00u) << "the effect covers the sprite before it";
    EXPECT_EQ(at(f, 40, 24), 0xFF0000FFu) << "the sprite after it covers the effect";
    EXPECT_EQ(at(f, 28, 5), 0xFFFF0000u);
    EXPECT_EQ(at(f, 50, 24), 0xFF0000FFu);
}

TEST_F(ParticlesRender, AnAdditiveEffectBrightensWhatIsBehindIt)
{
    ASSERT_NE(still({.size = 0.1875f, .additive = true, .red = 0.25f, .green = 0.25f, .blue = 0.25f}), nullptr);
    gfxRenderer& r = world->renderer();
    r.beginFrame();
    r.addQuad(makeQuad(0, 0, kParticlesW, kParticlesH, 0xFF808080));
    world->manager->render();
    const auto f = frame();
    r.endFrame();
    EXPECT_EQ(at(f, 5, 5), 0xFF808080u);
    const std::uint32_t lit = at(f, 32, 24);
    // The background's 0x80 plus a quarter of full intensity, about 0x40, gives near 0xC0 in each
    // of the blue, green and red bytes. The point (5, 5) lies outside the square and keeps the
    // plain grey.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((lit >> shift) & 0xFF), 0x80 + 0x40, 2) << std::hex << lit;
}

TEST_F(ParticlesRender, ABigParticleFillsItsSquare)
{
    ASSERT_NE(still({.size = 0.25f, .red = 1.0f, .green = 1.0f, .blue = 0.0f}), nullptr); // 32 x 32 at (16..48, 8..40)
    gfxRenderer& r = world->renderer();
    r.beginFrame();
    world->manager->render();
    const auto f = frame();
    r.endFrame();
    // Counts the pixels that are exactly yellow inside and outside the 32 x 32 square. A count of
    // 1024 inside and none outside means the square is filled to its edges and nowhere beyond.
    int inside = 0, outside = 0;
    for (int y = 0; y < static_cast<int>(kParticlesH); ++y)
        for (int x = 0; x < static_cast<int>(kParticlesW); ++x) {
            const bool lit = at(f, x, y) == 0xFFFFFF00u;
            const bool in = x >= 16 && x < 48 && y >= 8 && y < 40;
            inside += in && lit ? 1 : 0;
            outside += !in && lit ? 1 : 0;
        }
    EXPECT_EQ(inside, 32 * 32);
    EXPECT_EQ(outside, 0);
}

} // namespace
