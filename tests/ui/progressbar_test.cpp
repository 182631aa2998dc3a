// The loading bar and the radial bar over a recording device.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "gui/text_fixture.h"
#include "ui/progressbar.h"
#include "ui/radialprogressbar.h"

using Platform::gpu::CallKind;

namespace {

// Two tips have empty or missing text; loading keeps only the three with text. The progress image
// is 200 x 20 at (300, 400).
const char* const kLayout = R"(<progressbar>
  <background><image texture="bg.raw" rect="0 0 8 8"/></background>
  <tip font="test.fnt" texture="font.raw" localized="0" position="10 500"><t text="one"/><t text=""/><t text="two"/><t/><t text="three"/></tip>
  <logo_text texture="bg.raw" rect="0 0 8 4" position="100 10"/>
  <progress texture="bar.raw" rect="0 0 200 20" position="300 400"/>
  <frame texture="bg.raw" rect="0 0 8 8" position="295 398"/>
</progressbar>)";

class LoadingBar : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        // Solid textures for the background, frame and logo (bg.raw) and for the bar (bar.raw).
        resources->addFile("bg.raw", rawImage(8, 8, [](int, int) { return 0xFF203040u; }));
        resources->addFile("bar.raw", rawImage(200, 20, [](int, int) { return 0xFF00C000u; }));
        // The bar is created after the texture files are added; its layout file is added by each
        // test.
        m_bar = std::make_unique<cProgressBar>();
    }
    void TearDown() override
    {
        m_bar.reset();
        TextWidgets::TearDown();
    }

    float progressWidth()
    {
        gfxRect rect;
        // The width of the progress image's rectangle is the part of the bar that is drawn.
        bar().getProgressImage()->getRect(rect);
        return rect.width;
    }
    std::vector<std::string> clears() const { return device->callTexts(CallKind::Clear); }
    std::size_t drawnQuads()
    {
        // Flushes first so batched quads are recorded; counts all quads since the last clearCalls.
        scope->renderer->flush();
        return recordedQuads(device->calls()).size();
    }

    std::unique_ptr<cProgressBar> m_bar;
    cProgressBar& bar() { return *m_bar; }
};

TEST_F(LoadingBar, BeforeItsLayoutItIgnoresProgressAndDrawsNothing)
{
    // Before any layout, progress is ignored and the percentage stays 0.
    bar().setProgress(0.5f);
    EXPECT_EQ(bar().getLastPercentage(), 0);
    bar().setVisible(true); // no file yet: stays unloaded
    EXPECT_FALSE(bar().isLoaded());
    bar().setProgress(0.5f);
    EXPECT_EQ(bar().getLastPercentage(), 0);
    bar().render();
    EXPECT_EQ(drawnQuads(), 0u);

    resources->addFile(cProgressBar::kFileName, kLayout);
    // With the file added, the next setVisible loads the layout. Only the three non-empty tips are
    // kept.
    bar().setVisible(true);
    EXPECT_TRUE(bar().isLoaded()) << "the next show tries again";
    EXPECT_EQ(bar().getTips(), (std::vector<std::wstring>{L"one", L"two", L"three"}));
}

TEST_F(LoadingBar, PercentRoundsUpAndOnlyAChangeOrAHundredCutsTheImage)
{
    resources->addFile(cProgressBar::kFileName, kLayout);
    bar().setVisible(true);
    struct Step {
        float value;
        int percent;
        float width;
    };
    // The percent is the value times 100 rounded up: 0.004 gives 1 and 0.2451 gives 25. The width
    // is the value times 200, so 0.004 gives 0.8. At 0.2451 the percent equals the previous 25, so
    // the width stays 50 and not 49.02. At 100 the cut is redone each time, so 0.999 gives 199.8.
    const Step steps[] = {
        {0.004f, 1, 0.8f}, {0.0f, 0, 0.0f},     {0.25f, 25, 50.0f},  {0.2451f, 25, 50.0f}, // same percent below 100: untouched
        {0.5f, 50, 100.0f}, {1.0f, 100, 200.0f}, {0.999f, 100, 199.8f},                      // 100 cuts every time
    };
    for (const Step& s : steps) {
        bar().setProgress(s.value);
        EXPECT_EQ(bar().getLastPercentage(), s.percent) << s.value;
        EXPECT_NEAR(progressWidth(), s.width, 1e-3) << s.value;
    }
}

TEST_F(LoadingBar, HalfProgressDrawsTheLeftHalfOfTheImage)
{
    resources->addFile(cProgressBar::kFileName, kLayout);
    bar().setVisible(true);
    bar().setProgress(0.5f);
    bar().render();
    // The comma runs drawnQuads() for its flush and then reads the recorded quads. The tip has no
    // text yet, so four quads are drawn, and the progress is the second.
    const auto quads = (drawnQuads(), recordedQuads(device->calls()));
    // Background, tip (no text yet), progress, frame, logo.
    ASSERT_EQ(quads.size(), 4u);
    const auto& progress = quads[1];
    // Half of 200 pixels from x 300 ends at 400, and the right edge samples the texture at u 0.5.
    EXPECT_FLOAT_EQ(progress[0].x, 300.0f);
    EXPECT_FLOAT_EQ(progress[1].x, 400.0f);
    EXPECT_NEAR(progress[1].u, 0.5f, 0.01f);
}

TEST_F(LoadingBar, EverySetVisibleClearsTheNextFrameToBlackOnce)
{
    resources->addFile(cProgressBar::kFileName, kLayout);
    bar().setVisible(true);
    device->clearCalls();
    bar().render();
    bar().render();
    // setVisible arms a single clear to opaque black, which the first render uses up; the second
    // render adds none.
    ASSERT_EQ(clears().size(), 1u);
    EXPECT_NE(clears()[0].find("color 0xFF000000"), std::string::npos) << clears()[0];

    scope->renderer->flush();
    device->clearCalls();
    // Hiding arms a clear too, and the hidden bar then draws nothing else.
    bar().setVisible(false);
    bar().render();
    bar().render();
    EXPECT_EQ(clears().size(), 1u);
    EXPECT_EQ(drawnQuads(), 0u) << "hidden: only the clear";
}

TEST_F(LoadingBar, ARandomTipIsOneOfTheList)
{
    // With no tips loaded this call has nothing to pick.
    bar().showRandomText(); // no tips yet: nothing
    resources->addFile(cProgressBar::kFileName, kLayout);
    bar().setVisible(true);
    // Object 1 in the bar's manager is the tip text; twelve draws check that each pick is a loaded
    // tip.
    const auto& tip = dynamic_cast<const guiText&>(*bar().getManager().getObject(1));
    for (int i = 0; i < 12; ++i) {
        bar().showRandomText();
        const auto& tips = bar().getTips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), tip.getText()), tips.end()) << std::string(tip.getText().begin(), tip.getText().end());
    }
}

// ---------------------------------------------------------------------------

constexpr float kTwoPi = 6.2831855f;

class RadialBar : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        resources->addFile("disc.raw", rawImage(64, 64, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("disc_hd.raw", rawImage(128, 128, [](int, int) { return 0xFFFFFFFFu; }));
        // The registry is destroyed in SetUp and TearDown so that no texture mapping carries over
        // from another test.
        TexturesRegistry::destroyInstance();
    }
    void TearDown() override
    {
        TexturesRegistry::destroyInstance();
        TextWidgets::TearDown();
    }

    static std::unique_ptr<cRadialProgressBar> make(const std::string& attributes)
    {
        // Centre (100, 100) and a 64-pixel rect: radius 32. The document is local, so the bar
        // reads it during construction.
        const Engine::cXML doc = parseXml(R"(<r><progress position="100 100" rect="0 0 64 64" )" + attributes + "/></r>");
        return std::make_unique<cRadialProgressBar>(5, &doc, "progress");
    }
    /** The angle of a rim vertex, 0 up and growing clockwise on screen. */
    static float angleOf(const gfxVertex& v) { return std::atan2(v.x - 100.0f, -(v.y - 100.0f)); }
};

TEST_F(RadialBar, AQuarterRunsFromTheTopClockwiseOrEndsThere)
{
    auto clockwise = make(R"(clockwise="1" increase="1" corners="8")");
    clockwise->setProgress(0.25f);
    const auto& cw = clockwise->getVertices();
    // Eight corners give 45-degree steps: a quarter is the centre plus rim points at 0, 45 and 90
    // degrees, with the top at y 100 - 32 = 68 and 3 o'clock at x 132.
    ASSERT_EQ(cw.size(), 4u);
    EXPECT_NEAR(cw[1].x, 100.0f, 1e-3);
    EXPECT_NEAR(cw[1].y, 68.0f, 1e-3) << "starts at the top";
    EXPECT_NEAR(cw.back().x, 132.0f, 1e-3) << "ends at 3 o'clock";
    EXPECT_NEAR(cw.back().y, 100.0f, 1e-3);

    auto counter = make(R"(increase="1" corners="8")");
    counter->setProgress(0.25f);
    const auto& ccw = counter->getVertices();
    EXPECT_NEAR(ccw[1].x, 68.0f, 1e-3) << "starts at 9 o'clock";
    EXPECT_NEAR(ccw.back().y, 68.0f, 1e-3) << "ends at the top";

    auto remaining = make(R"(clockwise="1" corners="8")");
    remaining->setProgress(0.25f);
    // Without increase the fill is 1 - 0.25.
    EXPECT_FLOAT_EQ(remaining->getFill(), 0.75f) << "without increase the rest is shown";
}

TEST_F(RadialBar, RimStepsEndExactlyAtTheSweep)
{
    auto bar = make(R"(clockwise="1" increase="1" corners="8")");
    bar->setProgress(1.0f);
    // A full sweep is eight 45-degree steps: nine rim points, the first and last both at the top.
    EXPECT_EQ(bar->getVertices().size(), 10u) << "centre and nine rim vertices";
    bar->setProgress(0.3f);
    const auto& v = bar->getVertices();
    // 0.3 of a turn is 108 degrees: rim points at 0, 45 and 90 degrees, then a shorter step ending
    // at 108, plus the centre.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(angleOf(v.back()), 0.3f * kTwoPi, 1e-4);
    // The centre vertex samples the texture's middle.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    for (const gfxVertex& vertex : v)
        EXPECT_EQ(vertex.diffuse, cRadialProgressBar::kDefaultColor);
}

TEST_F(RadialBar, CornersBelowOneBecomeOne)
{
    // Zero and negative counts are raised to 1, so a full sweep has the centre plus two rim
    // points.
    for (const char* corners : {"0", "-3"}) {
        auto bar = make(std::string(R"(clockwise="1" increase="1" corners=")") + corners + "\"");
        EXPECT_EQ(bar->getCorners(), 1);
        bar->setProgress(1.0f);
        EXPECT_EQ(bar->getVertices().size(), 3u);
    }
}

TEST_F(RadialBar, TheRadiusFollowsTheWrittenRectWhateverTextureSetDraws)
{
    resources->addFile("textures.xml", R"(<textures><t name="disc.raw" texture1="disc.raw" rect1="0 0 64 64" texture2="disc_hd.raw" rect2="0 0 128 128"/></textures>)");
    // At scale 2 the registry maps disc.raw to the 128-pixel texture. The radius still comes from
    // the written 64-pixel rect.
    scope->graphics.scale = 2.0f;
    auto bar = make(R"(texture="disc.raw" clockwise="1" increase="1")");
    EXPECT_FLOAT_EQ(bar->getTextureRect().width, 128.0f) << "the high-resolution rectangle";
    bar->setProgress(0.25f);
    const auto& v = bar->getVertices();
    EXPECT_NEAR(v[1].y, 68.0f, 1e-3) << "radius 32";
    EXPECT_NEAR(v.back().u, 1.0f, 1e-5) << "3 o'clock maps to the texture's right edge";

    device->clearCalls();
    bar->render();
    const auto draws = device->callTexts(CallKind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    // A fan of n vertices holds n - 2 triangles, and a texture is bound at stage 0.
    EXPECT_NE(draws[0].find("TriangleFan prims " + std::to_string(v.size() - 2)), std::string::npos) << draws[0];
    EXPECT_EQ(draws[0].find("tex0 null"), std::string::npos) << draws[0];
}

} // namespace
