// Real pixels of the game's own data: the options over the mission screen,
// the first comics frame with the skip button, and the wave trails along a
// road.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/comics.h"
#include "app/options.h"
#include "gfx/texturesregistry.h"
#include "game/game.h"
#include "game/units/path.h"
#include "game/wavetrails.h"
#include "gfx/realdata_frame.h"
#include "gfx/renderer.h"
#include "platform/gpu.h"
#include "sound/musicdefault.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800;

using realdata::Rgb;

class ScreensFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png", "textures/dialog.png",
                                          "textures/options.png", "options/options.xml", "options/fullscreen.xml", "common/precached_pathes.xml",
                                          "game/game.xml", "comics/comics.xml", "comics/background.png", "comics/frame_1.png", "game/wave_trails.xml",
                                          "game/textures/trails.png"}));
        g_rendererReady = true;
        g_loadState = 1;
    }
    void TearDown() override
    {
        delete g_options;
        g_options = nullptr;
        delete g_comics;
        g_comics = nullptr;
        delete g_gameScreen;
        g_gameScreen = nullptr;
        g_appMode = -1;
        g_loadState = 0;
        g_rendererReady = false;
        closeData();
    }

    static Rgb at(const std::vector<std::uint32_t>& pixels, int x, int y) { return realdata::rgbAt(pixels, kW, x, y); }
    static bool isGold(const Rgb& c) { return c.r > 150 && c.g > 110 && c.b < 110; }

};

// The options are centred at (160, 130); the music slider's thumb shows the
// chosen volume though no music plays (half way along its 280-pixel track);
// the mission shows beside the panel.
TEST_F(ScreensFrame, TheOptionsShowOverTheMission)
{
    g_gameScreen = new cGame();
    g_gameScreen->precache();
    ASSERT_TRUE(g_gameScreen->loadPending());
    g_appMode = 3;
    const auto mission = drawFrame([] { onRender(); });
    Engine::musicSetVolume(0.5f);
    g_options = new cOptions();
    g_options->precache();
    ASSERT_TRUE(g_options->loadPending());
    g_options->setReturnMode(3);
    g_appMode = 5;
    const auto pixels = drawFrame([] { onRender(); });

    const Rgb panel = at(pixels, 160 + 240, 130 + 200);
    EXPECT_TRUE(panel.g > panel.b + 15 && panel.g > 40 && panel.g < 140) << "the olive panel " << panel.r << "," << panel.g << "," << panel.b;
    EXPECT_TRUE(isGold(at(pixels, 160 + 170 + 140, 130 + 94))) << "the music thumb";
    EXPECT_TRUE(isGold(at(pixels, 160 + 310 + 20, 130 + 282 + 10))) << "the back button";
    int sameOutside = 0;
    for (int y = 200; y < 400; y += 20)
        sameOutside += pixels[static_cast<std::size_t>(y) * kW + 60] == mission[static_cast<std::size_t>(y) * kW + 60] ? 1 : 0;
    EXPECT_EQ(sameOutside, 10) << "outside the panel the mission's own frame";
}

// The first frame is centred 24 pixels above the middle; the background
// fills the rest; the skip button sits 160 x 64 from the bottom-right.
TEST_F(ScreensFrame, AComicsFrameShowsOverItsBackground)
{
    g_comics = new cComics();
    g_comics->precache();
    ASSERT_TRUE(g_comics->loadPending());
    g_appMode = 6;
    const auto pixels = drawFrame([] { onRender(); });

    const Rgb sky = at(pixels, 400, 276 - 150);
    EXPECT_TRUE(sky.b > sky.g && sky.r > sky.g) << "the dawn sky " << sky.r << "," << sky.g << "," << sky.b;
    const Rgb sun = at(pixels, 400 - 280 + 400, 276 - 180 + 250);
    EXPECT_GT(sun.r + sun.g, 420) << "the sun";
    const Rgb background = at(pixels, 40, 300);
    EXPECT_TRUE(background.b > 15 && background.b < 80) << "the background " << background.b;
    EXPECT_TRUE(isGold(at(pixels, 800 - 160 + 10, 600 - 64 + 10))) << "the skip button";
}

// A road along y = 300: its dots every 24 x 1.923 samples and, after 0.5 s,
// the air head about 196 samples along.
TEST_F(ScreensFrame, WaveTrailsDotTheRoad)
{
    cPath road(4);
    for (int i = 0; i < 4; ++i)
        road.addBasePoint({800.0f * static_cast<float>(i) / 3.0f, 300.0f});
    ASSERT_TRUE(road.build());
    cWaveTrails trails;
    trails.setPaths({&road});
    trails.update(0.5f);
    const auto pixels = drawFrame([&] {
        trails.draw();
        scope->renderer->flush();
    });
    int lit = 0, head = 0;
    for (int x = 0; x < static_cast<int>(kW); ++x) {
        const Rgb c = at(pixels, x, 300);
        lit += c.r > 120 ? 1 : 0;
        head += c.b > 150 && c.b > c.r + 40 ? 1 : 0;
    }
    EXPECT_GT(lit, 30) << "the dots";
    EXPECT_GT(head, 10) << "the cyan head of a road without satellites";
    EXPECT_LT(at(pixels, 400, 200).r, 5) << "nothing off the road";
}

} // namespace
