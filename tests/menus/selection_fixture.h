// The selection screen inside the running shell: three worlds (the second
// offers fewer missions than its level file holds, the third is coming soon
// and has no level file), a first world of 30 missions, a layout whose world
// icons, mission tiles and buttons stand at known places, and the resume
// confirmation with its two buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/gamestate.h"
#include "app/modes.h"
#include "app/profilekeys.h"
#include "app/shell_fixture.h"
#include "common/minimal_save.h"
#include "game/game.h"
#include "gui/manager.h"
#include "menus/missionselector.h"
#include "menus/selectionmanager.h"
#include "menus/worldselector.h"
#include "profile.h"

namespace selectiontest {

/** 30 missions of six stars each in world 0, three of four in world 1. */
inline std::string levelFile(int missions, const char* moneyFinish)
{
    std::string text = "<level>";
    for (int i = 0; i < missions; ++i)
        text += std::string(R"(<mission money_finish=")") + moneyFinish + R"("/>)";
    return text + "</level>";
}

inline std::string worldEntry(int number)
{
    using shelltest::fontKeys;
    const std::string n = std::to_string(number);
    return R"(<world world_number=")" + n + R"(" path="game/levels/world_)" + n + R"(.xml" tip_of_feast="tip)" + n + R"(">)" +
           R"(<icon texture="icon.png" rect="0,0,100,60" hotspot="50,30"/><title )" + fontKeys() + R"( string="world)" + n +
           R"(" position="0,40"/><particles size="100,60"/></world>)";
}

/**
 * The back button at (20, 560) and the shop at (700, 560), 40 x 20; world
 * icons 100 x 60, two a page, 200 apart (the first page's at x 300 and 500 on
 * the 800 x 600 screen, y 300); mission tiles 40 x 40 centred at
 * (100 + 150 column, 100 + 120 row), pages 800 wide; the confirmation's left
 * button at (100, 100), its right one at (200, 100).
 */
inline void addSelectionData(cDrawableResources& resources)
{
    using shelltest::fontKeys;
    const auto solid = [](std::uint32_t argb) { return [argb](int, int) { return argb; }; };
    resources.addFile("icon.png", rawImage(100, 60, solid(0xFF2060C0u)));
    resources.addFile("over.png", rawImage(20, 20, solid(0xFFE02020u)));
    // One colour per mission state: frame i is 40 pixels right of frame i - 1.
    resources.addFile("tile.png", rawImage(240, 40, [](int x, int) {
                          constexpr std::uint32_t kColours[] = {0xFF404040u, 0xFFE0C020u, 0xFF20A040u, 0xFF20C060u, 0xFF20E080u, 0xFF40FFA0u};
                          return kColours[x / 40];
                      }));
    resources.addFile("game/game_configs.xml", R"(<game_configs><worlds><world world_number="0" mission_count="30"/>)"
                                               R"(<world world_number="1" mission_count="2"/><world world_number="2" is_coming_soon="1"/></worlds></game_configs>)");
    resources.addFile("game/worlds.xml", "<w><worlds>" + worldEntry(0) + worldEntry(1) + worldEntry(2) + "</worlds></w>");
    resources.addFile("game/levels/world_0.xml", levelFile(30, "3,2,1,1,0"));
    resources.addFile("game/levels/world_1.xml", levelFile(3, "1 2"));
    const std::string button = R"(<button><out texture="button.png" rect="0,0,40,20" position="%"/></button>)";
    auto at = [&](const char* xy) { return std::string(button).replace(button.find('%'), 1, xy); };
    const std::string marker = R"(<page_marker position_y="580" delta="20"><marker texture="over.png" rect="0,0,10,10" frames="2"/></page_marker>)";
    resources.addFile("missionselector/selectionmanager.xml",
                      "<s><background texture=\"sel.png\" rect=\"0,0,2,2\"/><btnback>" + at("20,560") + "</btnback><btnshop>" + at("700,560") +
                          R"(</btnshop><sounds click="none.wav"/>)"
                          R"(<world_selector icon_zero_scale="100" icons_per_page="2" icons_delta="200">)"
                          R"(<lock texture="over.png" rect="0,0,20,20" hotspot="10,10"/><comming_soon texture="over.png" rect="0,0,20,20" hotspot="10,10"/>)"
                          R"(<not_all_levels texture="over.png" rect="0,0,20,20" hotspot="10,10"/><info_stars )" +
                          fontKeys() + R"( string="%d.%d" position="0,50"/>)" + marker +
                          R"(</world_selector><mission_selector><mission_slider icons_scheme="4,3" icons_delta="100,100" icons_padding="150,120" page_width="800">)" +
                          marker + R"(</mission_slider><icons texture="tile.png" rect="0,0,40,40" frames="6" hotspot="20,20"/>)" +
                          "<world_title " + fontKeys() + R"( position="300,20"/><additional_text )" + fontKeys() + R"( position="300,40"/>)" +
                          "<info_stars " + fontKeys() + R"( string="%d.%d" position="300,520"/><info_score )" + fontKeys() +
                          R"( string="s%d" position="300,540"/><mission_number )" + fontKeys() + R"( delta="0,5"/></mission_selector></s>)");
    resources.addFile(cMissionSelector::kResumeFile, "<dialog><btnleft>" + at("100,100") + "</btnleft><btnright>" + at("200,100") +
                                                         "</btnright></dialog>");
}

/** The centre of mission i's tile on its page. */
inline Engine::cVector2 tileCentre(int mission)
{
    const int k = mission % 12;
    return {100.0f + 150.0f * static_cast<float>(k % 4), 100.0f + 120.0f * static_cast<float>(k / 4)};
}

class SelectionTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        addSelectionData(*resources);
    }

    /** Started as a returning player, `prepare` run on its profile, then play: the world row. */
    void openSelection(const std::function<void()>& prepare = {})
    {
        start();
        if (prepare)
            prepare();
        click(300, 300);
        ASSERT_TRUE(runUntilRunning(2));
        frame();
    }
    /** A press held for two frames and its release: the world row's tap. */
    void tap(float x, float y)
    {
        input->position = {x, y};
        input->down = true;
        frame();
        frame();
        input->down = false;
        frame();
    }
    /** From the world row: tap world i (on the first page). */
    void openWorld(int world)
    {
        tap(world == 0 ? 300.0f : 500.0f, 300.0f);
        ASSERT_EQ(screen().getSelector(), cSelectionManager::kMissions);
        frame();
    }
    void clickMission(int mission)
    {
        const Engine::cVector2 at = tileCentre(mission);
        click(at.x, at.y);
    }
    static void writeSave(std::int32_t worldNumber, std::int32_t mission)
    {
        memFiles().add(cGame::getSavePath(), testing_io::minimalSave(worldNumber, mission));
    }
    static void setState(int world, int mission, int state)
    {
        Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, world, mission), state);
    }
    static cSelectionManager& screen() { return *g_selectionManager; }
    static cWorldSelector& worlds() { return *g_selectionManager->getWorldSelector(); }
    static cMissionSelector& missions() { return *g_selectionManager->getMissionSelector(); }
    static const cMissionButton& button(int mission)
    {
        return *static_cast<const cMissionButton*>(missions().getButtons()->getObjects().at(static_cast<std::size_t>(mission)));
    }
};

} // namespace selectiontest
