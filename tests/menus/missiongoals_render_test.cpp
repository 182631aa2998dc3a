// The mission start view in real pixels over the game's own data at 800 x
// 600: the enemy kinds and supplies of world 0's last mission with their
// counts, the picture, the hero strip with its extra-slot buttons, and the
// prompt of each deck state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "gfx/renderer.h"
#include "menus/missiongoals.h"
#include "platform/gpu.h"
#include "profile.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800, kH = 600;
// The view is 760 x 560, centred.
constexpr int kLeft = 20, kTop = 20;

using Pixels = std::vector<std::uint32_t>;

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

class MissionGoalsFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                                   "gui/widgets.png", "game/textures/mission_goals.png", "game/textures/hero_lists.png",
                                                   "game/mission_goals_view.xml", "game/worlds.xml", "game/game_configs.xml",
                                                   "game/levels/world_0.xml", "sys/strings.xml"}));
        g_screenWidth = static_cast<std::int32_t>(kW);
        g_screenHeight = static_cast<std::int32_t>(kH);
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
        Engine::cProfile::clearValues();
        state = std::make_unique<cGameState>();
    }
    void TearDown() override
    {
        view.reset();
        state.reset();
        delete g_gameConfig;
        g_worldCount = 0;
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
        strings.reset();
        closeData();
    }

    void open(int world, int mission)
    {
        view = std::make_unique<cMissionGoalsView>();
        view->setMission(world, mission);
        view->show();
    }
    Pixels drawFrame()
    {
        clearToBlack();
        view->render();
        scope->renderer->flush();
        Pixels pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    static std::uint32_t at(const Pixels& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)]; }
    /** Pixels of the box, in view coordinates, that pass the test. */
    template <typename Test>
    static int count(const Pixels& pixels, int x0, int y0, int w, int h, Test test)
    {
        int n = 0;
        for (int y = kTop + y0; y < kTop + y0 + h; ++y)
            for (int x = kLeft + x0; x < kLeft + x0 + w; ++x)
                n += test(at(pixels, x, y)) ? 1 : 0;
        return n;
    }
    static bool red(std::uint32_t p) { return channel(p, 16) > 140 && channel(p, 8) < 110 && channel(p, 0) < 100; }
    static bool blue(std::uint32_t p) { return channel(p, 0) > 140 && channel(p, 16) < 120; }
    static bool light(std::uint32_t p) { return channel(p, 16) > 220 && channel(p, 8) > 220 && channel(p, 0) > 220; }
    static bool green(std::uint32_t p) { return channel(p, 8) > 120 && channel(p, 16) < 120 && channel(p, 0) < 100; }
    static bool amber(std::uint32_t p) { return channel(p, 16) > 170 && channel(p, 8) > 110 && channel(p, 0) < 90; }
    static bool grey(std::uint32_t p)
    {
        const auto r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
        return r > 60 && r < 200 && r - g < 16 && g - r < 16 && b - g < 16 && g - b < 16;
    }

    std::unique_ptr<Engine::cStringManager> strings;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cMissionGoalsView> view;
};

TEST_F(MissionGoalsFrame, EnemiesSuppliesCountsPictureAndStrip)
{
    // World 0's last mission sends all four kinds and grants five supply types.
    open(0, 3);
    const Pixels frame = drawFrame();
    // Four enemy badges in a row (row for four kinds), each with its count below.
    for (int x : {361, 449, 537, 625}) {
        SCOPED_TRACE(x);
        EXPECT_GT(count(frame, x + 8, 142, 48, 48, &MissionGoalsFrame::red), 600);
        EXPECT_GT(count(frame, x, 200, 64, 24, &MissionGoalsFrame::light), 20);
    }
    // Four supply badges are visible with their counts; the fifth type is placed beyond them and hidden.
    for (int x : {361, 449, 537, 625}) {
        SCOPED_TRACE(x);
        EXPECT_GT(count(frame, x + 8, 264, 48, 48, &MissionGoalsFrame::blue), 600);
        EXPECT_GT(count(frame, x, 322, 64, 24, &MissionGoalsFrame::light), 10);
    }
    EXPECT_EQ(count(frame, 713, 256, 40, 64, &MissionGoalsFrame::blue), 0);
    // The picture of world 0 in its frame on the left; a title and a mission number above.
    EXPECT_GT(count(frame, 8, 110, 240, 176, [](std::uint32_t p) { return channel(p, 8) > 60; }), 20000);
    EXPECT_GT(count(frame, 200, 20, 360, 80, [](std::uint32_t p) { return channel(p, 16) > 200 && channel(p, 8) > 200; }), 200);
    // The strip: one empty deck slot per base slot, then grey padlock buttons for the four extra slots, and no more.
    const int stripY = 352;
    EXPECT_GT(count(frame, 40 + 5 * 76, stripY, 64, 64, &MissionGoalsFrame::grey), 800);
    EXPECT_GT(count(frame, 40 + 6 * 76, stripY, 64, 64, &MissionGoalsFrame::grey), 800);
    EXPECT_EQ(count(frame, 40 + 7 * 76, stripY, 64, 64, &MissionGoalsFrame::grey), 0);
}

TEST_F(MissionGoalsFrame, EachDeckStateShowsItsPrompt)
{
    const auto promptIcon = [&](const Pixels& frame, bool (*test)(std::uint32_t)) { return count(frame, 44, 428, 40, 40, test); };
    // An empty deck with nothing collected: the hollow square on grey.
    open(0, 0);
    EXPECT_GT(promptIcon(drawFrame(), &MissionGoalsFrame::grey), 400);

    // Heroes waiting in the collection: the first press shows the amber reminder and the other caption.
    Engine::cProfile::setInt("hero_towers_in_collection_additional", 2);
    view->onAccept();
    EXPECT_EQ(view->getResult(), 0);
    EXPECT_GT(promptIcon(drawFrame(), &MissionGoalsFrame::amber), 400);

    // A hero in the deck: the green tick, and its kind button fills the first slot.
    cHeroTowerProperties hero(1);
    state->replaceHeroTower(1, hero);
    open(0, 0);
    const Pixels ready = drawFrame();
    EXPECT_GT(promptIcon(ready, &MissionGoalsFrame::green), 400);
    EXPECT_GT(count(ready, 40, 352, 64, 64, &MissionGoalsFrame::blue), 600);
}

} // namespace
