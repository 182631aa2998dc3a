// Real pixels: what is drawn between a glow's begin and end gets its colour added, clamped; what follows does not.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"
#include "platform/gpu.h"
#include "gfx/glow.h"

using namespace Platform::gpu;

namespace {

// A 32 by 16 target: the left 16 x 16 square is drawn inside the glow, and the right one after the
// glow ends.
constexpr std::uint32_t kW = 32, kH = 16;

TEST(GlowRender, AddsThePulsingColourOnlyBetweenBeginAndEnd)
{
    std::unique_ptr<iDevice> device = createOffscreenDevice(kW, kH);
    ASSERT_NE(device, nullptr);
    setBaseStates(*device);
    {
        cRendererScope scope(device.get(), static_cast<std::int32_t>(kW), static_cast<std::int32_t>(kH));
        scope.renderer->applyProjection();
        // An opaque black background, so each pixel shows only what the quads put there.
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope.renderer->beginFrame();

        cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
        glow.setActive(true);
        // The phase advances by speed x time, so this step lands on pi/2, the top of the pulse.
        glow.update(1.5707964f / cGlow::kDefaultSpeed); // full pulse: 127, 229, 127
        glow.begin();
        scope.renderer->addQuad(makeQuad(0, 0, 16, 16, 0xFF404040u));
        glow.end();
        scope.renderer->addQuad(makeQuad(16, 0, 32, 16, 0xFF404040u));
        scope.renderer->flush();

        std::vector<std::uint32_t> pixels(kW * kH);
        ASSERT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        scope.renderer->endFrame();

        // Reads a pixel as 0xAARRGGBB: red from bits 16 to 23, green from 8 to 15, blue from 0 to
        // 7.
        auto channels = [&](int x, int y) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + x];
            return std::vector<int>{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
        };
        // Grey 64 plus the factor: 191, 293 clamped to 255, 191.
        const auto lit = channels(8, 8);
        EXPECT_NEAR(lit[0], 191, 1);
        EXPECT_EQ(lit[1], 255);
        EXPECT_NEAR(lit[2], 191, 1);
        // Pixel (24, 8) lies in the right quad, drawn after end, so it keeps the plain grey 64.
        const auto plain = channels(24, 8);
        EXPECT_NEAR(plain[0], 64, 1);
        EXPECT_NEAR(plain[1], 64, 1);
        EXPECT_NEAR(plain[2], 64, 1);
    }
}

} // namespace
