// Real pixels: the renderer's quads, projection and clipping on an offscreen GL device.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx_fixture.h"
#include "platform/gpu.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kRenderW = 64, kRenderH = 48;

class GfxRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every pixel coordinate read below lies inside this 64 x 48 offscreen target.
        device = createOffscreenDevice(kRenderW, kRenderH);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(kRenderW), static_cast<std::int32_t>(kRenderH));
        scope->renderer->applyProjection();
        // Colour and stencil are cleared to opaque black, so any pixel no quad reaches reads
        // 0xFF000000.
        device->clear(0, nullptr, ClearTarget | ClearStencil, 0xFF000000, 0.0f, 0);
    }
    void TearDown() override
    {
        // The renderer scope goes before the device it draws on.
        scope.reset();
        device.reset();
    }

    std::vector<std::uint32_t> frame()
    {
        // The queued quads are flushed first, because quads still in the renderer's queue are not
        // yet in the back buffer being read.
        scope->renderer->flush();
        std::vector<std::uint32_t> pixels(kRenderW * kRenderH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kRenderW, kRenderH), Result::Ok);
        return pixels;
    }
    // Alpha is forced to FF so comparisons depend on colour alone, whatever alpha the read-back
    // returns.
    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y) { return f[static_cast<std::size_t>(y) * kRenderW + x] | 0xFF000000u; }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
};

TEST_F(GfxRender, ViewOffsetAndScaleMoveTheWorldAndClipKeepsDrawingInside)
{
    gfxRenderer& r = *scope->renderer;
    r.beginFrame();
    // World quad at (20..30, 10..20) seen from (10, 0) at scale 2: screen (20..40, 20..40).
    r.setViewOffset(10, 0);
    // With offset (10, 0) and scale 2, world x 20..30 maps to (20-10)*2..(30-10)*2 = 20..40, and
    // world y 10..20 maps to 20..40.
    r.setViewScale(2.0f);
    r.applyProjection();
    r.addQuad(makeQuad(20, 10, 30, 20, 0xFFFF0000));
    r.flush();
    r.setViewOffset(0, 0);
    r.setViewScale(1.0f);
    r.applyProjection();
    // A full-screen green quad clipped to (0, 0, 10, 10).
    const float clip[4] = {0, 0, 10, 10};
    r.setClipRect(clip);
    r.addQuad(makeQuad(0, 0, kRenderW, kRenderH, 0xFF00FF00));
    r.flush();
    r.setClipRect(nullptr);
    const auto f = frame();
    r.endFrame();
    EXPECT_EQ(at(f, 21, 21), 0xFFFF0000u);
    EXPECT_EQ(at(f, 39, 39), 0xFFFF0000u);
    EXPECT_EQ(at(f, 41, 30), 0xFF000000u);
    EXPECT_EQ(at(f, 19, 30), 0xFF000000u);
    EXPECT_EQ(at(f, 5, 5), 0xFF00FF00u);
    // (10, 5) stays black, so the clip rectangle's right edge at 10 is exclusive.
    EXPECT_EQ(at(f, 10, 5), 0xFF000000u);
    EXPECT_EQ(at(f, 50, 40), 0xFF000000u);
}

TEST_F(GfxRender, TexturedQuadsBlendWithTheirVertexAlpha)
{
    std::unique_ptr<iTexture> tex;
    // This creates a 2 x 1 texture: the left texel is opaque white and the right texel is opaque
    // blue.
    ASSERT_EQ(device->createTexture(2, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    LockedRect lr{};
    ASSERT_EQ(tex->lockRect(lr, 0), Result::Ok);
    static_cast<std::uint32_t*>(lr.bits)[0] = 0xFFFFFFFF;
    static_cast<std::uint32_t*>(lr.bits)[1] = 0xFF0000FF;
    tex->unlockRect();
    Engine::cTexture resource(std::move(tex));
    gfxRenderer& r = *scope->renderer;
    r.beginFrame();
    // Vertex alpha 0x80 is about half, so each texel blended over black comes out near 128 in its
    // own channel.
    gfxQuad q = makeQuad(0, 0, 40, 20, 0x80FFFFFF, &resource);
    r.addQuad(q);
    const auto f = frame();
    r.endFrame();
    // Half-transparent white over black, then half-transparent blue.
    // Sampled at the two texel centres (every batch filters linearly).
    const std::uint32_t left = at(f, 10, 10), right = at(f, 30, 10);
    EXPECT_NEAR(static_cast<int>((left >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(static_cast<int>(right & 0xFF), 128, 3);
    // The right half is the 40-wide quad's second texel, so its red channel of 0 shows no white
    // from the left texel reaches it.
    EXPECT_EQ((right >> 16) & 0xFF, 0u);
}

} // namespace
