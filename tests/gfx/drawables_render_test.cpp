// Real pixels: sprites anchored, flipped, tinted and rotated, and a line of
// text in the game's own font, drawn on an offscreen GL device and read back.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawables_fixture.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gfx_fixture.h"
#include "platform/gpu.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 64, kH = 48;
constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

using testpaths::readSourceFile;

class DrawablesRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kW, kH);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(kW), static_cast<std::int32_t>(kH));
        scope->renderer->applyProjection();
        device->clear(0, nullptr, ClearTarget, kBlack, 0.0f, 0);
        resources = std::make_unique<cDrawableResources>(*device);
        // Left half white, right half green.
        resources->addFile("halves.raw", rawImage(8, 8, [](int x, int) { return x < 4 ? kWhite : kGreen; }));
    }
    void TearDown() override
    {
        resources.reset();
        scope.reset();
        device.reset();
    }

    std::unique_ptr<gfxSprite> sprite(const std::string& attributes)
    {
        const Engine::cXML node = parseXml(R"(<s texture="halves.raw" rect="0 0 8 8" )" + attributes + "/>");
        return std::make_unique<gfxSprite>(node);
    }

    std::vector<std::uint32_t> frame()
    {
        scope->renderer->flush();
        std::vector<std::uint32_t> pixels(kW * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }
    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y) { return f[static_cast<std::size_t>(y) * kW + x] | 0xFF000000u; }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST_F(DrawablesRender, SpritesAnchoredFlippedTintedAndRotated)
{
    // Queued quads point at their textures: the sprites live until the frame is drawn.
    auto anchored = sprite(R"(anchor="2" position="8 8")");
    auto flipped = sprite(R"(position="0 0" flip_h="1")");
    auto tinted = sprite(R"(position="16 0" color="0000FF")");
    auto turned = sprite("");
    scope->renderer->beginFrame();
    // Bottom-right anchor: 8 from the right and bottom edges, so the sprite fills the corner.
    anchored->drawSelf();
    flipped->drawSelf();
    tinted->drawSelf();
    // A quarter turn about the top-left hotspot: the sprite hangs left of (40, 10), white on top.
    turned->draw(40, 10, 1.5707964f, 1.0f, 0.0f);
    const auto f = frame();
    scope->renderer->endFrame();

    EXPECT_EQ(at(f, 58, 44), kWhite);
    EXPECT_EQ(at(f, 62, 44), kGreen);
    EXPECT_EQ(at(f, 54, 44), kBlack);

    EXPECT_EQ(at(f, 2, 4), kGreen);
    EXPECT_EQ(at(f, 6, 4), kWhite);

    EXPECT_EQ(at(f, 18, 4), kBlue);
    EXPECT_EQ(at(f, 22, 4), kBlack); // green tinted blue

    EXPECT_EQ(at(f, 36, 12), kWhite);
    EXPECT_EQ(at(f, 36, 16), kGreen);
    EXPECT_EQ(at(f, 42, 12), kBlack);
}

TEST_F(DrawablesRender, ALineOfTextInTheGamesFont)
{
    resources->addFile("fonts/sans_20.fnt", readSourceFile("data/fonts/sans_20.fnt"));
    resources->addFile("fonts/sans_20.png", readSourceFile("data/fonts/sans_20.png"));
    const Engine::cXML node = parseXml(
        R"(<t font="fonts/sans_20.fnt" texture="fonts/sans_20.png" localized="0" align="1" color="FF0000" position="4 30" string="HH"/>)");
    gfxFont text(node);
    ASSERT_TRUE(text.hasGlyph(L'H'));
    ASSERT_FLOAT_EQ(text.getLineHeight(), 24.0f);
    const float width = text.measureWidth(L"HH", 0);

    scope->renderer->beginFrame();
    text.draw();
    const auto f = frame();
    scope->renderer->endFrame();

    // The glyphs rise above the pen line at y 30; nothing is drawn outside their cells, and all of it is red.
    int lit = 0, stray = 0, off = 0;
    for (int y = 0; y < static_cast<int>(kH); ++y)
        for (int x = 0; x < static_cast<int>(kW); ++x) {
            const std::uint32_t p = at(f, x, y);
            if (p == kBlack)
                continue;
            const bool inside = x >= 4 && x < 4 + static_cast<int>(width) + 1 && y >= 6 && y < 31;
            ++(inside ? lit : stray);
            if ((p & 0x0000FFFFu) != 0)
                ++off;
        }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(off, 0);
    // The left stem of the first H is (nearly, after filtering) solid red at mid-height.
    bool stem = false;
    for (int x = 4; x < 10; ++x)
        stem = stem || ((at(f, x, 18) >> 16) & 0xFF) >= 0xE0;
    EXPECT_TRUE(stem);
}

} // namespace
