// Real pixels of the mission's end banner while it fades in, and of the
// in-game menu's title and mission number, laid out by the data set on an
// 800 x 600 screen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "game/collectherotowers.h"
#include "game/ingamemenu.h"
#include "gfx/realdata_frame.h"
#include "gui/manager.h"
#include "gui/object.h"
#include "platform/gpu.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800, kH = 600;

using realdata::Rgb;

class MissionDialogsFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "textures/dialog.png", "game/collect_hero_towers.xml", "game/in_game_menu.xml", "sys/strings.xml"}));
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    }
    void TearDown() override
    {
        strings.reset();
        closeData();
    }

    template <typename Draw> std::vector<std::uint32_t> drawFrame(Draw&& draw)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(drawInFrame(draw, pixels), Result::Ok);
        if (const char* out = std::getenv("BRAX_SHOT")) {
            std::ofstream ppm(out, std::ios::binary);
            ppm << "P6 " << kW << " " << kH << " 255\n";
            for (std::uint32_t p : pixels)
                ppm << static_cast<char>((p >> 16) & 0xFF) << static_cast<char>((p >> 8) & 0xFF) << static_cast<char>(p & 0xFF);
        }
        return pixels;
    }
    static Rgb at(const std::vector<std::uint32_t>& pixels, int x, int y) { return realdata::rgbAt(pixels, kW, x, y); }
    /** Pixels of the rectangle with a strong yellow (red and green well above blue). */
    static int yellowCount(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1, int minimum)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = at(pixels, x, y);
                count += c.r > minimum && c.g > minimum * 3 / 4 && c.b < c.g - 40 ? 1 : 0;
            }
        return count;
    }
    /** The rectangle's pixels as a string, to compare two frames' text. */
    static std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1)
    {
        std::vector<std::uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.push_back(pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)]);
        return out;
    }

    std::unique_ptr<Engine::cStringManager> strings;
};

// "mission_over" fades in over 0.6 s: 0.3 s in, the image stands at half its
// full brightness and the caption, drawn over it with the same alpha, at
// half of itself plus a quarter of the image.
TEST_F(MissionDialogsFrame, ABannerMidFadeDrawsImageAndCaptionAtOneAlpha)
{
    cCollectHeroTowers panel;
    panel.start(false);
    panel.update(0.3f);
    ASSERT_EQ(panel.getState(), cCollectHeroTowers::kFadingIn);
    const std::uint32_t alpha = panel.getBanners().getObject(cCollectHeroTowers::kMissionOverId)->getColor() >> 24;
    EXPECT_NEAR(static_cast<int>(alpha), 127, 2);
    const auto half = drawFrame([&] { panel.render(); });
    while (panel.getState() == cCollectHeroTowers::kFadingIn)
        panel.update(0.05f);
    ASSERT_EQ(panel.getState(), cCollectHeroTowers::kStanding);
    const auto full = drawFrame([&] { panel.render(); });

    // The banner's body: a pixel of the image away from the caption.
    constexpr int bodyX = 400, bodyY = 320;
    const Rgb bodyFull = at(full, bodyX, bodyY), bodyHalf = at(half, bodyX, bodyY);
    ASSERT_GT(bodyFull.sum(), 120) << "the banner's image stands there";
    EXPECT_NEAR(bodyHalf.sum(), bodyFull.sum() / 2, bodyFull.sum() / 10 + 3);

    // The caption takes the banner's colour, white at full alpha: its
    // brightest pixel, and the same pixel mid-fade.
    int bestX = 0, bestY = 0, best = -1;
    for (int y = 150; y < 330; ++y)
        for (int x = 220; x < 580; ++x)
            if (at(full, x, y).sum() > best) {
                best = at(full, x, y).sum();
                bestX = x;
                bestY = y;
            }
    const Rgb captionFull = at(full, bestX, bestY), captionHalf = at(half, bestX, bestY);
    ASSERT_GT(captionFull.sum(), 700) << "the caption at full alpha";
    EXPECT_LT(captionHalf.sum(), captionFull.sum() * 4 / 5) << "the caption fades with its image";
    EXPECT_GT(captionHalf.sum(), captionFull.sum() * 2 / 5);
    const auto whiteCount = [&](const std::vector<std::uint32_t>& pixels) {
        int count = 0;
        for (int y = 150; y < 330; ++y)
            for (int x = 220; x < 580; ++x)
                count += at(pixels, x, y).r > 200 && at(pixels, x, y).g > 200 && at(pixels, x, y).b > 200 ? 1 : 0;
        return count;
    };
    EXPECT_GT(whiteCount(full), 40) << "the caption's letters";
    EXPECT_EQ(whiteCount(half), 0) << "no letter at full alpha mid-fade";
    EXPECT_EQ(at(half, 100, 500).sum(), 0) << "outside the banner";
}

// The menu is a centred 400 x 420 dialog: its origin at (200, 90); the
// world's title centred on (400, 118), "Mission N" on (400, 170).
TEST_F(MissionDialogsFrame, TheMenuShowsTheWorldsTitleAndTheMissionNumber)
{
    cInGameMenu menu;
    menu.show(true);
    const auto untitled = drawFrame([&] { menu.render(); });
    menu.setMissionInfo(L"Birch Hollow", 0);
    const auto first = drawFrame([&] { menu.render(); });
    menu.setMissionInfo(L"Birch Hollow", 9);
    const auto tenth = drawFrame([&] { menu.render(); });

    EXPECT_EQ(yellowCount(untitled, 210, 100, 590, 140, 200), 0) << "no title before it is set";
    EXPECT_GT(yellowCount(first, 210, 100, 590, 140, 200), 60) << "the title in gold";
    EXPECT_GT(yellowCount(first, 210, 155, 590, 185, 180), 30) << "\"Mission \" and the number";
    // The dialog's top edge is at y 90: the title leaves the rim and what is above it as they were.
    EXPECT_EQ(crop(first, 200, 70, 600, 98), crop(untitled, 200, 70, 600, 98)) << "the title stays clear of the top rim";
    EXPECT_EQ(crop(first, 210, 100, 590, 140), crop(tenth, 210, 100, 590, 140)) << "one title for both missions";
    EXPECT_NE(crop(first, 210, 155, 590, 185), crop(tenth, 210, 155, 590, 185)) << "\"Mission 1\" then \"Mission 10\"";
    // "Mission 10" is one digit longer: its right end reaches further.
    const auto rightmost = [&](const std::vector<std::uint32_t>& pixels) {
        int last = 0;
        for (int y = 155; y < 185; ++y)
            for (int x = 210; x < 590; ++x)
                if (at(pixels, x, y).sum() > 300 && at(pixels, x, y).b < at(pixels, x, y).g - 30)
                    last = std::max(last, x);
        return last;
    };
    EXPECT_GT(rightmost(tenth), rightmost(first) + 5);
}

} // namespace
