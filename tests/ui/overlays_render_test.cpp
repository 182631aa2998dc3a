// Real pixels of the overlays drawn from the game's own data: a holding
// pop-up, a hint bubble in each screen quarter, the loading bar half full, a
// radial quarter and the fade half way.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu.h"
#include "ui/fade.h"
#include "ui/notification.h"
#include "ui/progressbar.h"
#include "ui/radialprogressbar.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

using testpaths::readSourceFile;

struct Rgb {
    int r, g, b;
};

/** An offscreen frame of the game's data: the device, the renderer, the files and the strings. */
class OverlayFrame : public ::testing::Test {
protected:
    void open(std::uint32_t width, std::uint32_t height)
    {
        m_width = width;
        m_height = height;
        device = createOffscreenDevice(width, height);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        for (const char* file : {"gui/widgets.png", "gui/white.png", "fonts/sans_20.fnt", "fonts/sans_20.png", "textures/logo.png",
                                 "common/notifications.xml", "common/tooltip.xml", "progressbar/progressbar.xml", "common/fadeeffect.xml"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        TexturesRegistry::destroyInstance();
        loadStrings();
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope->renderer->beginFrame();
    }
    void TearDown() override
    {
        unloadFade();
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** The game's own translations, so that the texts are the player's. */
    void loadStrings()
    {
        const Engine::cXML table = parseXml(readSourceFile("data/sys/strings.xml"));
        Engine::iXML* entry = nullptr;
        for (std::size_t i = 0; table.getChildAt(i, entry); ++i) {
            Engine::iXML* key = nullptr;
            Engine::iXML* text = nullptr;
            if (entry->getChild("text", key) && entry->getChild("translation", text))
                strings.table[key->valueWString()] = text->valueWString();
        }
    }

    /** Draws what is queued and reads the frame back. */
    void readFrame()
    {
        scope->renderer->flush();
        m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
        ASSERT_EQ(device->readBackBuffer(m_pixels.data(), m_width, m_height), Result::Ok);
        scope->renderer->endFrame();
    }
    Rgb at(int x, int y) const
    {
        const std::uint32_t p = m_pixels[static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    bool black(int x, int y) const
    {
        const Rgb c = at(x, y);
        return c.r + c.g + c.b < 12;
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    cTestStrings strings;
    std::uint32_t m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

TEST_F(OverlayFrame, AHoldingPopUpIsOnePanelCentredOnTheScreen)
{
    open(480, 160);
    cNotification board;
    cNotificationRequest request;
    request.id = 30;
    board.completeAchievement(request);
    board.update(0.25f);
    board.update(0.25f);
    ASSERT_EQ(board.getState(), cNotification::kHolding);
    board.render();
    readFrame();

    // The 400-wide panel spans x 40 to 440 and y 10 to 106, without a seam between its pieces.
    for (int x = 44; x < 436; ++x)
        EXPECT_GT(at(x, 96).g, 30) << "seam at x " << x;
    EXPECT_TRUE(black(37, 58));
    EXPECT_TRUE(black(442, 58));
    EXPECT_TRUE(black(240, 6));
    EXPECT_TRUE(black(240, 110));
    // Gold rim on both sides, mirrored.
    for (int x : {43, 436}) {
        const Rgb rim = at(x, 58);
        EXPECT_GT(rim.r, 180) << x;
        EXPECT_GT(rim.g, 140) << x;
    }
}

TEST_F(OverlayFrame, EachScreenQuarterGetsItsBubbleWithTheArrowTipOnThePoint)
{
    open(480, 320);
    cToolTip tip;
    struct Case {
        int x, y;
        bool below;   // the bubble hangs below the point
    };
    const Case cases[] = {{120, 60, true}, {360, 60, true}, {120, 260, false}, {360, 260, false}};
    for (const Case& c : cases) {
        const std::int32_t id = 0;
        const Engine::cVector2 point{static_cast<float>(c.x), static_cast<float>(c.y)};
        tip.show(&id, &point, true, true);
        tip.update(0.0f);
        ASSERT_TRUE(tip.isVisible());
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope->renderer->beginFrame();
        tip.render();
        readFrame();
        const int inside = c.below ? 4 : -4, outside = c.below ? -3 : 3;
        EXPECT_FALSE(black(c.x, c.y + inside)) << c.x << "," << c.y << ": the arrow reaches the point";
        EXPECT_TRUE(black(c.x, c.y + outside)) << c.x << "," << c.y << ": and stops there";
        // The bubble's body lies on the side away from the point, 30 px from the arrow towards the screen's middle.
        const int towardsMiddle = c.x < 240 ? 60 : -60;
        EXPECT_FALSE(black(c.x + towardsMiddle, c.y + (c.below ? 40 : -40))) << c.x << "," << c.y;
        const std::int32_t done = 0;
        tip.hideTip(&done);
        tip.update(0.0f);
    }
}

TEST_F(OverlayFrame, TheLoadingBarHalfFullWithATip)
{
    open(480, 320);
    cProgressBar bar;
    bar.setVisible(true);
    bar.setProgress(0.5f);
    bar.showRandomText();
    bar.render();
    readFrame();
    // The track runs from x 40 to 440 at y 220 to 240: green up to its middle, dark after it.
    const Rgb filled = at(120, 230), empty = at(360, 230);
    EXPECT_GT(filled.g, 90);
    EXPECT_GT(filled.g, filled.r + 40);
    EXPECT_LT(empty.g, 40);
    EXPECT_GT(at(239, 230).g, 90);
    EXPECT_LT(at(244, 230).g, 40);
    // The tip is written in light letters under the bar.
    int lit = 0;
    for (int y = 260; y < 300; ++y)
        for (int x = 0; x < 480; ++x)
            lit += at(x, y).r > 150;
    EXPECT_GT(lit, 50);
}

TEST_F(OverlayFrame, ARadialQuarterCoversTheTopRightQuadrant)
{
    open(128, 128);
    const Engine::cXML doc =
        parseXml(R"(<r><progress texture="gui/widgets.png" rect="144 256 64 64" position="64 64" clockwise="1" increase="1" corners="16"/></r>)");
    cRadialProgressBar radial(1, &doc, "progress");
    radial.setProgress(0.25f);
    radial.render();
    readFrame();
    const Rgb quarter = at(76, 52);
    EXPECT_GT(quarter.g, 150) << "green tint over the light disc";
    EXPECT_LT(quarter.r, 40);
    for (const auto& [x, y] : {std::pair{52, 52}, std::pair{52, 76}, std::pair{76, 76}})
        EXPECT_TRUE(black(x, y)) << x << "," << y;
}

TEST_F(OverlayFrame, TheFadeHalfWayOverWhite)
{
    open(32, 32);
    device->clear(0, nullptr, ClearTarget, 0xFFFFFFFFu, 0.0f, 0);
    fadeOut(1.0f, 1.0f);
    updateFade(0.5f);
    renderFade();
    readFrame();
    // Alpha sin(pi / 4) of black over white.
    const int expected = static_cast<int>(255.0f * (1.0f - std::sin(0.7853982f)));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{31, 31}})
        EXPECT_NEAR(at(x, y).g, expected, 3) << x << "," << y;
}

} // namespace
