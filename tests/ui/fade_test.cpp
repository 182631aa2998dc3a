// The screen fade's curve and the floating texts' rise and fade.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/text_fixture.h"
#include "ui/fade.h"
#include "ui/floatingtext.h"

namespace {

class Fade : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        resetFade();
        // An 8 by 8 image with every pixel 0xFFFFFFFF, registered under the texture name the fade
        // file's sprite refers to. Tests that never call addFadeFile still have it, but no sprite
        // uses it.
        resources->addFile("white.raw", rawImage(8, 8, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        resetFade();
        TextWidgets::TearDown();
    }
    // The fade lives in globals: the level, the rate, the maximum alpha and the sprite. This
    // unloads the sprite, zeroes level and rate, and restores full maximum alpha. It runs in both
    // SetUp and TearDown, so a fade left running by one test cannot carry into the next.
    static void resetFade()
    {
        unloadFade();
        g_fadeLevel = 0.0f;
        g_fadeRate = 0.0f;
        g_fadeMaxAlpha = 1.0f;
    }
    // Must be called before the first fadeOut or fadeIn for a sprite to exist.
    // WithoutItsFileTheFadeKeepsTimeButDrawsNothing deliberately skips it.
    void addFadeFile() { resources->addFile("common/fadeeffect.xml", R"(<fade><sprite texture="white.raw" rect="0 0 2048 2048"/></fade>)"); }

    /** The alpha the fade draws with now, -1 when it draws nothing. */
    float drawnAlpha()
    {
        // Flushing before clearing the recording keeps quads queued earlier out of the count, so
        // only what renderFade adds is inspected.
        scope->renderer->flush();
        device->clearCalls();
        renderFade();
        scope->renderer->flush();
        const auto quads = recordedQuads(device->calls());
        if (quads.empty())
            return -1.0f;
        // Only the first vertex of the first quad is read. Its colour bits must be zero, and its
        // top byte is the alpha, for example 0x80 gives 128/255, about 0.502.
        EXPECT_EQ(quads[0][0].diffuse & 0x00FFFFFFu, 0u) << "drawn black";
        return static_cast<float>(quads[0][0].diffuse >> 24) / 255.0f;
    }
};

// Duration 1 and maximum alpha 0.9. After 0.5 s the level is 0.5, and 0.636 matches 0.9 x
// sin(pi/4). At level 1 the alpha reaches 0.9, but the fade only counts as done once the level
// passes 1.
TEST_F(Fade, FadingOutRisesFastThenHoldsCoveredUntilTheFadeIn)
{
    addFadeFile();
    fadeOut(1.0f, 0.9f);
    updateFade(0.5f);
    EXPECT_NEAR(drawnAlpha(), 0.636f, 0.005f);
    EXPECT_FALSE(isFadeDone());
    updateFade(0.5f);
    EXPECT_NEAR(drawnAlpha(), 0.9f, 0.005f);
    EXPECT_FALSE(isFadeDone()) << "exactly 1 is not past it";
    updateFade(0.01f);
    EXPECT_TRUE(isFadeDone());
    EXPECT_NEAR(drawnAlpha(), 0.9f, 0.005f) << "covered until the fade-in";

    // The fade-in runs back down from level 1. After 0.5 s, 0.264 matches 0.9 x (1 - cos(pi/4)),
    // and a further 0.6 s passes zero, after which nothing is drawn.
    fadeIn(1.0f);
    EXPECT_FLOAT_EQ(g_fadeLevel, 1.0f) << "a finished fade-out restarts from full cover";
    updateFade(0.5f);
    EXPECT_NEAR(drawnAlpha(), 0.264f, 0.005f);
    updateFade(0.6f);
    EXPECT_TRUE(isFadeDone());
    EXPECT_FLOAT_EQ(drawnAlpha(), -1.0f);
}

// With full maximum alpha, the drawn alpha equals the curve itself. The fade-in keeps the level
// 0.3 that the fade-out reached and lowers it by 0.1 over 0.1 s.
TEST_F(Fade, AFadeInReversesAFadeOutFromWhereItStands)
{
    addFadeFile();
    fadeOut(1.0f, 1.0f);
    updateFade(0.3f);
    fadeIn(1.0f);
    EXPECT_NEAR(g_fadeLevel, 0.3f, 1e-6);
    updateFade(0.1f);
    EXPECT_NEAR(g_fadeLevel, 0.2f, 1e-6);
    EXPECT_NEAR(drawnAlpha(), 1.0f - std::cos(0.2f * 1.5707964f), 0.005f);
}

// A fade with no time (0, less, or not a number) is done at once, whatever
// the frame step: covered after a fade-out, clear after a fade-in.
TEST_F(Fade, ADurationOfNothingFinishesTheFadeAtOnce)
{
    addFadeFile();
    // Zero, negative and NaN durations, each checked with both a zero and a normal frame step, so
    // finishing cannot depend on time passing.
    for (const float duration : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(duration);
        fadeOut(duration, 0.8f);
        for (const float dt : {0.0f, 0.016f}) {
            updateFade(dt);
            EXPECT_TRUE(isFadeDone());
            EXPECT_NEAR(drawnAlpha(), 0.8f, 0.005f) << "covered";
        }
        fadeIn(duration);
        for (const float dt : {0.0f, 0.016f}) {
            updateFade(dt);
            EXPECT_TRUE(isFadeDone());
            EXPECT_FLOAT_EQ(drawnAlpha(), -1.0f) << "clear";
        }
    }
    // After the loop the last fade was an instant fade-in, yet a real fade-out must start from
    // level 0 and still be running halfway through.
    fadeOut(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(g_fadeLevel, 0.0f) << "the next real fade starts from the clear screen";
    updateFade(0.5f);
    EXPECT_FALSE(isFadeDone());
}

// Without addFadeFile the sprite stays null and nothing is drawn, yet the level still advances and
// the fade finishes after 1.1 s.
TEST_F(Fade, WithoutItsFileTheFadeKeepsTimeButDrawsNothing)
{
    fadeOut(1.0f, 1.0f);
    updateFade(0.5f);
    EXPECT_EQ(g_fadeSprite, nullptr);
    EXPECT_FLOAT_EQ(drawnAlpha(), -1.0f);
    updateFade(0.6f);
    EXPECT_TRUE(isFadeDone());
}

// ---------------------------------------------------------------------------

class FloatingText : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        // speed is 40 px/s and speed_alpha is 2 per second, so alpha reaches 0 after 0.5 s, by
        // which time the item has risen 20 px. string_before and string_after wrap every added
        // value.
        const Engine::cXML doc = parseXml(R"(<floating speed="40" speed_alpha="2" string_before="+" string_after="$">)"
                                          R"(<font font="test.fnt" texture="font.raw" localized="0"/></floating>)");
        text = std::make_unique<cFloatingText>(doc);
    }
    void TearDown() override
    {
        text.reset();
        TextWidgets::TearDown();
    }
    std::unique_ptr<cFloatingText> text;
};

TEST_F(FloatingText, AValueRisesTwentyPixelsAndGoesAfterHalfASecond)
{
    const float at[2] = {200.0f, 300.0f};
    // at holds x then y. The number is shown as prefix, value, suffix, so 15 becomes +15$.
    text->addNumber(15, at);
    ASSERT_EQ(text->getItems().size(), 1u);
    EXPECT_EQ(text->getItems().front().text, L"+15$");

    text->update(0.0f);
    EXPECT_FLOAT_EQ(text->getItems().front().position.y, 300.0f) << "dt 0 changes nothing";
    EXPECT_FLOAT_EQ(text->getItems().front().alpha, 1.0f);

    // After 0.25 s, y falls by 40 x 0.25 = 10 to 290, x is untouched, and alpha is 1 - 2 x 0.25 =
    // 0.5.
    text->update(0.25f);
    EXPECT_FLOAT_EQ(text->getItems().front().position.y, 290.0f);
    EXPECT_FLOAT_EQ(text->getItems().front().position.x, 200.0f);
    EXPECT_FLOAT_EQ(text->getItems().front().alpha, 0.5f);
    text->update(0.125f);
    EXPECT_FLOAT_EQ(text->getItems().front().position.y, 285.0f) << "40 px/s: 20 px over its half-second life";
    // The total of 0.5 s brings alpha to zero, and the item is removed in that same update.
    text->update(0.125f);
    EXPECT_TRUE(text->getItems().empty());
}

TEST_F(FloatingText, ALongStepRemovesEveryItemAtOnce)
{
    const float at[2] = {10.0f, 10.0f};
    text->addNumber(-3, at);
    // addText wraps plain text with the same prefix and suffix as numbers.
    text->addText("ok", at);
    EXPECT_EQ(text->getItems().back().text, L"+ok$");
    // 0.6 s exceeds the 0.5 s life of both items, so one update removes both.
    text->update(0.6f);
    EXPECT_TRUE(text->getItems().empty());
}

TEST_F(FloatingText, ItemsDrawWithTheirOwnAlpha)
{
    const float at[2] = {10.0f, 10.0f};
    text->addNumber(7, at);
    text->update(0.25f);
    device->clearCalls();
    text->render();
    scope->renderer->flush();
    const auto quads = recordedQuads(device->calls());
    ASSERT_EQ(quads.size(), 1u) << "the one glyph the test font has";
    // Alpha 0.5 x 255 = 127.5 reaches the vertex colour as 127.
    EXPECT_EQ(quads[0][0].diffuse >> 24, 127u);
}

} // namespace
