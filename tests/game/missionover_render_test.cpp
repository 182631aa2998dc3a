// Real pixels of the game's own mission-over panel: a victory with lives for
// all three medals played to its end, centred on a 1024 x 768 screen; the
// shine of each medal on its point of the centred panel.
#include <algorithm>
#include <array>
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
#include "game/battlefield_frame.h"
#include "game/missionover.h"
#include "gfx/realdata_frame.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"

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

/** A victory with every medal and 6 stars, shown and played to its final state. */
void playVictoryWithEveryMedal(cMissionOver& panel)
{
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
}

// The 400 x 320 panel centred: its origin at (312, 224); the medals' centres
// at (412, 324), (512, 324) and (612, 324).
TEST_F(MissionOverFrame, AVictoryWithEveryMedalEndsWithTheMedalsLit)
{
    cMissionOver panel;
    ASSERT_NO_FATAL_FAILURE(playVictoryWithEveryMedal(panel));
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

// The panel of the data set with the effects manager's world around it; each
// medal's shine is one still magenta square, 16 units wide.
class MedalShineFrame : public battlefield::BattlefieldFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEffects({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                             "textures/dialog.png", "game/textures/mission_over.png", "game/mission_over.xml",
                                             "game/mission_score_ranges.xml", "sys/strings.xml"}, kW, kH));
        effects_test::Recipe shine;
        shine.burst = 1;
        shine.lifeTicks = 1000.0f;
        shine.size = 0.125f;
        shine.green = 0.0f;
        effects->addEffect("particles/medal_glint.pfx", shine);
        effects->addList(R"(<effect name="medal_shine" filename="particles/medal_glint.pfx"/>)");
        effects->start();
        effects->useGameState();
        TexturesRegistry::destroyInstance();
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    }
    void TearDown() override
    {
        strings.reset();
        TexturesRegistry::destroyInstance();
        closeFrame();
    }

    /** The magenta pixels within `reach` of (x, y): left, top, right and bottom, one past the last. */
    std::array<int, 4> shineNear(int x, int y, int reach) const
    {
        std::array<int, 4> box{x + reach, y + reach, x - reach, y - reach};
        for (int py = std::max(0, y - reach); py < std::min(static_cast<int>(kH), y + reach); ++py)
            for (int px = std::max(0, x - reach); px < std::min(static_cast<int>(kW), x + reach); ++px) {
                const battlefield::Rgb c = at(static_cast<float>(px), static_cast<float>(py));
                if (c.r > 220 && c.b > 220 && c.g < 30)
                    box = {std::min(box[0], px), std::min(box[1], py), std::max(box[2], px + 1), std::max(box[3], py + 1)};
            }
        return box;
    }

    std::unique_ptr<Engine::cStringManager> strings;
};

// Medal i stands at (72 + 100 i, 72) of the panel, its shine 28, 28 further
// on; the panel's origin is at (312, 224).
TEST_F(MedalShineFrame, EachMedalsShineSitsOnItsPointOfTheCentredPanel)
{
    cMissionOver panel;
    ASSERT_NO_FATAL_FAILURE(playVictoryWithEveryMedal(panel));
    effects->manager->update(0.02f); // the squares are born

    beginFrame();
    panel.render();
    readFrame();
    const std::array<int, 4> anywhere = shineNear(static_cast<int>(kW) / 2, static_cast<int>(kH) / 2, static_cast<int>(kW) / 2);
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        const int x = 312 + 72 + 100 * tier + 28, y = 224 + 72 + 28;
        const std::array<int, 4> box = shineNear(x, y, 40);
        ASSERT_LT(box[0], box[2]) << "no shine near " << x << ", " << y << "; the shines span " << anywhere[0] << ", " << anywhere[1]
                                  << " to " << anywhere[2] << ", " << anywhere[3];
        EXPECT_NEAR((box[0] + box[2]) * 0.5f, x, 1.5f) << "the shine centred across on its point";
        EXPECT_NEAR((box[1] + box[3]) * 0.5f, y, 1.5f) << "the shine centred down on its point";
        EXPECT_NEAR(box[2] - box[0], 16, 2) << "one square";
    }
}

} // namespace
