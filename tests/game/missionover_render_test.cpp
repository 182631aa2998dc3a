// Real pixels of the game's own mission-over panel: a victory with lives for
// all three medals played to its end, centred on a 1024 x 768 screen.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "game/missionover.h"
#include "gfx/realdata_frame.h"
#include "platform/gpu.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 1024, kH = 768;

using realdata::Rgb;

class MissionOverFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "textures/dialog.png", "game/textures/mission_over.png", "game/mission_over.xml",
                                          "game/mission_score_ranges.xml", "sys/strings.xml"}, kW, kH));
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
        state = std::make_unique<cGameState>();
        g_gameState = state.get();
    }
    void TearDown() override
    {
        g_gameState = nullptr;
        state.reset();
        strings.reset();
        closeData();
    }

    void drawFrame(cMissionOver& panel)
    {
        ASSERT_EQ(drawInFrame([&] { panel.render(); }, pixels), Result::Ok);
    }
    Rgb at(int x, int y) const { return realdata::rgbAt(pixels, kW, x, y); }

    std::unique_ptr<Engine::cStringManager> strings;
    std::unique_ptr<cGameState> state;
    std::vector<std::uint32_t> pixels;
};

// The 400 x 320 panel centred: its origin at (312, 224); the medals' centres
// at (412, 324), (512, 324) and (612, 324).
TEST_F(MissionOverFrame, AVictoryWithEveryMedalEndsWithTheMedalsLit)
{
    cMissionOver panel;
    ASSERT_TRUE(panel.isActive());
    cMissionResult result;
    result.lives = 20;
    result.previousState = 1;
    result.starsLeft[0] = 2;
    result.starsLeft[1] = 1;
    result.starsLeft[2] = 3;
    result.starsReward = 6;
    panel.showResult(result);
    panel.show(true);
    for (int i = 0; i < 400 && panel.getState() != cMissionOver::kFinalState; ++i)
        panel.update(0.05f);
    ASSERT_EQ(panel.getState(), cMissionOver::kFinalState);
    drawFrame(panel);
    if (const char* out = std::getenv("BRAX_SHOT")) {
        std::ofstream ppm(out, std::ios::binary);
        ppm << "P6 " << kW << " " << kH << " 255\n";
        for (std::uint32_t p : pixels)
            ppm << static_cast<char>((p >> 16) & 0xFF) << static_cast<char>((p >> 8) & 0xFF) << static_cast<char>(p & 0xFF);
    }
    const Rgb bronze = at(400, 330), silver = at(500, 330), gold = at(600, 330);
    EXPECT_GT(bronze.r, bronze.b + 60) << "a lit bronze medal";
    EXPECT_GT(silver.b, 150) << "a lit silver medal";
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(gold.b, 140) << "a lit gold medal";
    EXPECT_EQ(at(300, 220).g, 0) << "outside the panel";
}

} // namespace
