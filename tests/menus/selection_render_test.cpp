// The selection screen's selectors in real pixels over the game's art: the
// world row at 800 x 600 with the three state overlays and the icons shrunk
// towards the edges, and the mission grid with its states and numbers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "menus/missionselector.h"
#include "menus/worldselector.h"
#include "platform/gpu.h"
#include "profile.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800;

using realdata::readSourceFile;

std::string worldEntry(int number, int art)
{
    const std::string n = std::to_string(number), a = std::to_string(art);
    return R"(<world world_number=")" + n + R"(" path="game/levels/world_)" + a + R"(.xml"><icon texture="missionselector/world_)" + a +
           R"(.png" rect="0,0,256,192" hotspot="128,96"/><title string="W" font="fonts/sans_bold_32.fnt" texture="fonts/sans_bold_32.png" position="0,150" align="0"/></world>)";
}

class SelectionFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "missionselector/selectionmanager.xml", "missionselector/selection.png", "missionselector/comming_soon.png",
                                          "missionselector/world_0.png", "missionselector/world_1.png", "game/levels/world_0.xml",
                                          "game/levels/world_1.xml", "game/textures/mission_icons.png"}));
        // Three worlds: the third is coming soon, the second offers fewer missions than its level holds.
        resources->addFile("game/game_configs.xml", R"(<c><worlds><world world_number="0"/><world world_number="1"/>)"
                                                    R"(<world world_number="2" is_coming_soon="1"/></worlds></c>)");
        resources->addFile("game/worlds.xml", "<w><worlds>" + worldEntry(0, 0) + worldEntry(1, 1) + worldEntry(2, 0) + "</worlds></w>");
        state = std::make_unique<cGameState>();
        Engine::cProfile::setInt("world_1_missions_count", 1);
    }
    void TearDown() override
    {
        // The mission images are kept for the screen's life; they go before their textures.
        cWorld::clearMissionIcons();
        state.reset();
        Engine::cProfile::clearValues();
        closeData();
    }

    template <typename Draw>
    std::vector<std::uint32_t> drawFrame(Draw draw)
    {
        scope->renderer->beginFrame();
        scope->renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
        draw();
        scope->renderer->endFrame();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFFu; }
    /** Lit pixels of row y between x0 and x1. */
    static int litInRow(const std::vector<std::uint32_t>& pixels, int y, int x0, int x1)
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += at(pixels, x, y) != 0 ? 1 : 0;
        return n;
    }
    static bool greyish(std::uint32_t rgb)
    {
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return std::abs(r - g) < 24 && std::abs(g - b) < 24;
    }

    std::unique_ptr<cGameState> state;
};

TEST_F(SelectionFrame, TheWorldRowShowsItsOverlaysAndShrinksTowardsTheEdges)
{
    // Three icons a page, 250 apart: centres at x 150, 400 and 650 on row 300.
    const Engine::cXML layout = parseXml(R"(<s><world_selector icon_zero_scale="300" icons_per_page="3" icons_delta="250">)"
                                         R"(<lock texture="missionselector/selection.png" rect="0,200,128,128" hotspot="64,64"/>)"
                                         R"(<comming_soon texture="missionselector/comming_soon.png" rect="0,0,256,192" hotspot="128,96"/>)"
                                         R"(<not_all_levels texture="missionselector/selection.png" rect="136,200,96,96" hotspot="48,48"/>)"
                                         R"(</world_selector></s>)");
    cWorldSelector selector(&layout);
    selector.load();
    ASSERT_EQ(selector.getIcons().size(), 3u);
    EXPECT_EQ(selector.getIcons()[1]->getState(), cWorldIcon::kNotAllLevels);
    EXPECT_EQ(selector.getIcons()[2]->getState(), cWorldIcon::kComingSoon);

    // The plain row first, then with the first world locked.
    std::vector<std::int32_t> states;
    for (const auto& icon : selector.getIcons())
        states.push_back(icon->getState());
    for (const auto& icon : selector.getIcons())
        icon->setState(cWorldIcon::kOpen);
    const std::vector<std::uint32_t> plain = drawFrame([&] { selector.drawIcons(); });
    selector.getIcons()[0]->setState(cWorldIcon::kLocked);
    selector.getIcons()[1]->setState(states[1]);
    selector.getIcons()[2]->setState(states[2]);
    const std::vector<std::uint32_t> overlaid = drawFrame([&] { selector.drawIcons(); });

    // Scale 1 in the middle, 1 - sin(250 / 700) at the sides: 256 and about 166 pixels wide.
    EXPECT_NEAR(litInRow(plain, 300, 300, 500), 200, 2) << "the middle icon spans the whole box";
    EXPECT_NEAR(litInRow(plain, 300, 0, 270), 166, 4);
    EXPECT_NEAR(litInRow(plain, 300, 530, 800), 166, 4);
    // Each overlay changes its icon's centre; the grey of the non-open icons tints the rest.
    for (const int x : {150, 400, 650})
        EXPECT_NE(at(plain, x, 300), at(overlaid, x, 300)) << x;
    EXPECT_TRUE(greyish(at(overlaid, 650, 230)) || at(overlaid, 650, 230) != at(plain, 650, 230)) << "the coming-soon world is veiled";
}

TEST_F(SelectionFrame, TheMissionGridShowsStatesAndNumbers)
{
    const Engine::cXML layout = parseXml(readSourceFile("data/missionselector/selectionmanager.xml"));
    Engine::cProfile::setInt("world_0_mission_0_state", 4);
    Engine::cProfile::setInt("world_0_mission_1_state", 1);
    cMissionSelector selector(&layout);
    selector.load(0);
    const std::vector<std::uint32_t> pixels = drawFrame([&] { selector.draw(); });
    // The grid's first row: tiles 120 apart from (220, 240); number text is warm cream on the shields.
    const auto creamIn = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - 14; y < cy + 14; ++y)
            for (int x = cx - 10; x < cx + 10; ++x) {
                const std::uint32_t c = at(pixels, x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                // The numbers' warm cream, not the padlock's cool grey.
                n += r > 235 && g > 215 && r - b > 20 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(creamIn(220, 240), 10) << "a won mission shows its number";
    EXPECT_GT(creamIn(340, 240), 10) << "an open mission shows its number";
    EXPECT_EQ(creamIn(460, 240), 0) << "a closed mission has none";
    EXPECT_TRUE(greyish(at(pixels, 460, 250))) << "the closed frame is grey";
    EXPECT_FALSE(greyish(at(pixels, 340, 255))) << "the open frame has the world's colour";
    // The won grade's rim lies outside the open shield's outline.
    EXPECT_NE(at(pixels, 220 - 22, 240 - 20), 0u);
    EXPECT_EQ(at(pixels, 340 - 22, 240 - 20), at(pixels, 340 - 22, 240 - 60)) << "no rim round an open mission";
}

} // namespace
