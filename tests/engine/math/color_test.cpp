/*
 * Checks that float colors pack into 32-bit ARGB and ABGR words with each channel clamped to [0,
 * 1] and rounded to the nearest of 255 steps, that words unpack back to the same floats, and that
 * color arithmetic works channel by channel.
 */
#include "color.h"

#include <gtest/gtest.h>

namespace {

using Engine::cColor;

TEST(Color, PacksWithClampingAndRounding)
{
    struct Case {
        cColor c;
        uint32_t argb;
        uint32_t abgr;
    };
    // Channels are given as r, g, b, a. In the first case 1.2 clamps to 0xFF, -0.1 to 0, and
    // 0.5*255 = 127.5 rounds up to 0x80.
    const Case cases[] = {
        {{1.2f, 0.5f, -0.1f, 1.0f}, 0xFFFF8000u, 0xFF0080FFu},
        {{0.5f, 0.5f, 0.5f, 0.5f}, 0x80808080u, 0x80808080u},
        {{0.0f, 1.0f, 0.2f, 0.0f}, 0x0000FF33u, 0x0033FF00u},
        {{0.001f, 0.002f, 0.998f, 0.999f}, 0xFF0001FEu, 0xFFFE0100u}, // 0.2549 -> 0, 0.51 -> 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::colorToArgb(c.c), c.argb);
        // colorToDword gives the same ARGB layout as colorToArgb.
        EXPECT_EQ(Engine::colorToDword(c.c), c.argb);
        EXPECT_EQ(Engine::colorToAbgr(c.c), c.abgr);
    }
}

TEST(Color, UnpacksAndKeepsAlphaForRgb)
{
    // Alpha byte 0x80 = 128 is scaled by 1/255, and blue 0x33 = 51 becomes 51/255 = 0.2.
    const cColor c = Engine::colorFromArgb(0x80FF0033u);
    EXPECT_FLOAT_EQ(c.a, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    // Unpacking and then packing again gives back the same word.
    EXPECT_EQ(Engine::colorToArgb(c), 0x80FF0033u);

    cColor kept{0.0f, 0.0f, 0.0f, 0.25f};
    // colorFromRgb sets r, g and b only, so alpha keeps 0.25 although the word's alpha byte is
    // 0xFF.
    Engine::colorFromRgb(kept, 0xFF00FF00u);
    EXPECT_EQ(kept, cColor(0.0f, 1.0f, 0.0f, 0.25f));
}

TEST(Color, ArithmeticIsChannelWise)
{
    const cColor a{0.1f, 0.2f, 0.3f, 0.4f};
    const cColor b{0.4f, 0.3f, 0.2f, 0.1f};
    EXPECT_EQ(a + b, cColor(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(2.0f * a, cColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(a / 4.0f, a * 0.25f);
    EXPECT_NE(a, b);
}

} // namespace
