// Real pixels of the game's own shells on an offscreen GL device: an enemy
// fireball's row of fire across its flight, and a falling bomb drawn smaller
// in mid-flight than as it leaves.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battlefield_frame.h"
#include "game/bullets/bulletkinds.h"
#include "game/bullets/bulletsmanager.h"
#include "game/game.h"
#include "gfx/drawables_fixture.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

// The frame is 256 by 128 pixels, and `at` indexes the pixel buffer row by row with this width, so
// every x read must lie in 0..255 and every y in 0..127.
constexpr std::uint32_t kW = 256, kH = 128;
// One game step per update call; the tests count flight and effect time in these steps.
constexpr float kDt = cGame::kPlayStep;

class BulletKindsRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/bullets.xml", "game/textures/bullets.png"}, kW, kH));
        // The fireball's fire: a still red square, 8 units wide.
        effects_test::Recipe fire;
        // The recipe bursts a single particle that lives 1000 ticks, so the fire is still on
        // screen after the ten steps below.
        fire.burst = 1;
        fire.lifeTicks = 1000.0f;
        fire.size = 0.0625f;
        // Green and blue are zeroed so that the particle passes `red`, which needs green under 60.
        fire.green = 0.0f;
        fire.blue = 0.0f;
        effects->addEffect("particles/fire.pfx", fire);
        effects->addList(R"(<effect name="fireball_fire" filename="particles/fire.pfx"/>)");
        effects->start();
        // The global game and its bullets manager are wired here and unwired in TearDown in the
        // reverse order, so neither is left pointing at freed objects.
        g_game = &game;
        bullets = std::make_unique<cBulletsManager>();
        game.m_bulletsManager = bullets.get();
    }
    void TearDown() override
    {
        game.m_bulletsManager = nullptr;
        bullets.reset();
        g_game = nullptr;
        closeFrame();
    }

    void drawFrame()
    {
        beginFrame();
        bullets->drawGroundBullets();
        readFrame();
    }
    std::uint32_t at(float x, float y) const
    {
        // The float coordinates are truncated and the alpha byte is masked off, so (128.7, 64.2)
        // reads pixel 64 * 256 + 128.
        return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] & 0xFFFFFFu;
    }
    bool red(float x, float y) const
    {
        const std::uint32_t p = at(x, y);
        // Red is the top colour byte and green the middle one; blue is not checked.
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60;
    }
    /** How many pixels of the row differ from the grass. */
    int widthAt(float y) const
    {
        int n = 0;
        for (std::uint32_t x = 0; x < kW; ++x)
            n += at(static_cast<float>(x), y) != (kGrass & 0xFFFFFFu) ? 1 : 0;
        return n;
    }

    cGame game;
    std::unique_ptr<cBulletsManager> bullets;
};

TEST_F(BulletKindsRender, AFireballsRowOfFireStandsAcrossItsFlight)
{
    // Fired straight down the screen: the row lies across it, along x.
    const float factor = 1.0f;
    auto* ball = dynamic_cast<cBulletFireball*>(
        bullets->createBullet("enemy_fireball", cVector2(128, 10), cVector2(128, 120), factor, nullptr));
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->getEffects().size(), 3u);
    // The effects manager is stepped with the bullets so the particles placed by the fireball
    // follow its flight.
    for (int i = 0; i < 10; ++i) {
        bullets->update(kDt);
        effects->manager->update(kDt);
    }
    drawFrame();
    const float y = ball->getPosition().y;
    const float spacing = ball->getSpacing();
    EXPECT_TRUE(red(128 - spacing, y)) << "left of the flight";
    EXPECT_TRUE(red(128 + spacing, y)) << "right of the flight";
    // The flight runs from y 10 towards y 120, so 30 units further along y is ahead of the ball.
    EXPECT_FALSE(red(128, y + 30)) << "nothing ahead of it";
}

TEST_F(BulletKindsRender, ABombIsDrawnSmallerMidFlightThanAsItLeaves)
{
    const float factor = 1.0f;
    cBulletBase* bomb = bullets->createBullet("aerial_bomb", cVector2(30, 64), cVector2(230, 64), factor, nullptr);
    ASSERT_NE(bomb, nullptr);
    // One update before the first frame gives the bomb its launch scale.
    bullets->update(kDt);
    drawFrame();
    const int leaving = widthAt(64);
    // Steps continue until at most 20% of the 200-unit flight remains.
    while (bomb->getRemainingDistance() > bomb->getTotalDistance() * 0.2f)
        bullets->update(kDt);
    drawFrame();
    const int late = widthAt(64);
    EXPECT_GT(leaving, 18) << "about 24 units at its largest scale";
    EXPECT_LT(late, leaving - 4) << "falling away from the viewer";
    EXPECT_GT(late, 0);
}

} // namespace
