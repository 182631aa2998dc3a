// The mission start view over an in-memory data folder: a worlds file with
// one playable world (number 0, three missions), an entry without a level
// file and a configured world without an entry; a view layout with every
// named child; the game state, its profile values in memory and its saves
// counted through the trace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gui/text_fixture.h"
#include "menus/missiongoals.h"
#include "profile.h"
#include "trace.h"

namespace missiongoalstest {

inline std::string fontKeys() { return R"(font="test.fnt" texture="font.raw" localized="0")"; }

inline std::string textTag(const std::string& tag, const std::string& text, int x, int y)
{
    return "<text tag=\"" + tag + "\" " + fontKeys() + " string=\"" + text + "\" position=\"" + std::to_string(x) + "," + std::to_string(y) +
           "\"/>";
}

inline std::string buttonTag(const std::string& element, const std::string& tag, int x, int y, const std::string& body = "")
{
    return "<" + element + " tag=\"" + tag + R"("><button><out texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," +
           std::to_string(y) + R"("/></button>)" + body + "</" + element + ">";
}

/** An icon child: a 40 x 20 button at (10 + 100 k, 10). */
inline std::string icon(const std::string& prefix, int kind)
{
    return buttonTag(prefix + std::to_string(kind), "", 10 + 100 * kind, 10);
}

/** "positions" with one entry per layout; layout j moves order position k by (k + 1, 10 (j + 1)). */
inline std::string positions(int layouts, int entries)
{
    std::string text = "<positions>";
    for (int j = 0; j < layouts; ++j) {
        text += "<p";
        for (int k = 0; k < entries; ++k)
            text += " pos_" + std::to_string(k) + "=\"" + std::to_string(k + 1) + " " + std::to_string(10 * (j + 1)) + "\"";
        text += "/>";
    }
    return text + "</positions>";
}

inline std::string orders(const std::string& name, const std::vector<int>& types)
{
    std::string text = "<" + name + ">";
    for (int t : types)
        text += "<o type=\"" + std::to_string(t) + "\"/>";
    return text + "</" + name + ">";
}

/** The enemy panel: orders 1, 0, 3, 2, two layouts, icons for every kind. */
inline std::string enemiesPanel(const std::string& ordersText = orders("enemies_types_orders", {1, 0, 3, 2}),
                                const std::string& positionsText = positions(2, 4))
{
    std::string icons = "<icons>";
    for (int k = 0; k < 4; ++k)
        icons += icon("enemy_type", k);
    return "<enemies_types size=\"800,600\" position=\"400,300\">" + ordersText + positionsText + icons + "</icons><text " + fontKeys() +
           R"( string="" position="20,40"/></enemies_types>)";
}

/** The supplies panel: orders 5, 4, 3, 2, 1, 0, two layouts, icons for every type. */
inline std::string suppliesPanel(const std::string& positionsText = positions(2, 6))
{
    std::string icons = "<icons>";
    for (int k = 0; k < 6; ++k)
        icons += icon("supply_type", k);
    return "<supplies size=\"800,600\" position=\"400,300\">" + orders("supply_types_orders", {5, 4, 3, 2, 1, 0}) + positionsText + icons +
           "</icons><text_proto " + fontKeys() + R"( string="" position="20,200"/></supplies>)";
}

inline std::string viewLayout()
{
    return "<view size=\"800,600\" position=\"400,300\">" +
           buttonTag("button", "accept", 600, 500,
                     "<caption " + fontKeys() + R"( string="play" position="0,0"><entry )" + fontKeys() + R"( string="anyway" position="0,0"/></caption>)") +
           buttonTag("button", "close", 700, 20) + textTag("prompt_1", "empty", 10, 400) + textTag("prompt_2", "ready", 10, 420) +
           textTag("prompt_3", "collected", 10, 440) + textTag("caption1", "world %s", 10, 10) + textTag("caption2", "mission %d", 10, 30) +
           enemiesPanel() + suppliesPanel() + "</view>";
}

inline const char* const kLevel = R"(<level>
  <mission money_finish="500" supplies_start="1 0 2 0 0 3" enemies_count_by_type="12 0 3 0">
    <mission_start_view_images><image tag="picture" texture="button.png" rect="0,0,40,20" position="300,200"/></mission_start_view_images>
  </mission>
  <mission money_finish="1,2,3,4" supplies_start="0 0 0 0 0 0" enemies_count_by_type="1 1 1 0"/>
  <mission supplies_start="4294967296 5 0 0 0 0"/>
</level>)";

class MissionGoals : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        Engine::setTraceListener(&MissionGoals::collect, this);
        addData(*resources, true);
        startGameState();
    }
    void TearDown() override
    {
        view.reset();
        stopGameState();
        Engine::setTraceListener(nullptr, nullptr);
        TextWidgets::TearDown();
    }

    static void addData(cDrawableResources& files, bool withWorlds)
    {
        files.addFile("button.png", rawImage(40, 20, [](int, int) { return 0xFFC0A040u; }));
        files.addFile("game/game_configs.xml", R"(<c><worlds><world world_number="0" mission_count="3"/><world world_number="5" mission_count="1"/>
            <world world_number="2" mission_count="1"/></worlds></c>)");
        if (withWorlds)
            files.addFile(cWorld::kWorldsFile, R"(<w><worlds>
              <world world_number="0" path="game/levels/w0.xml"><title string="world_desert"/></world>
              <world world_number="1" path="game/levels/w0.xml"><title string="world_other"/></world>
              <world world_number="2" path="game/levels/none.xml"><title string="world_lost"/></world>
            </worlds></w>)");
        files.addFile("game/levels/w0.xml", kLevel);
        files.addFile(cMissionGoalsView::kFileName, viewLayout());
    }

    /** The data folder again, without the worlds file. */
    void dropWorldsFile()
    {
        stopGameState();
        resources.reset();
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("font.raw", rawImage(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("test.fnt", widgetTestFont());
        addData(*resources, false);
        startGameState();
    }

    void startGameState()
    {
        Engine::cProfile::clearValues();
        state = std::make_unique<cGameState>();
        strings->table[L"world_desert"] = L"desert";
        saves = 0;
    }
    void stopGameState()
    {
        state.reset();
        delete g_gameConfig;
        g_worldCount = 0;
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
    }

    /** A shown view set to the mission. */
    cMissionGoalsView& open(int world, int mission)
    {
        view.reset();
        view = std::make_unique<cMissionGoalsView>();
        view->setMission(world, mission);
        view->show();
        return *view;
    }

    bool visible(const char* tag) const
    {
        const guiObject* child = view->getChild(tag);
        return child != nullptr && child->isVisible();
    }
    std::wstring textOf(const char* tag) const
    {
        const auto* text = dynamic_cast<const guiText*>(view->getChild(tag));
        return text != nullptr ? text->getText() : L"<none>";
    }

    static void collect(const std::string& line, void* self)
    {
        if (line.find("--- SaveGame ---") != std::string::npos)
            ++static_cast<MissionGoals*>(self)->saves;
    }

    std::unique_ptr<cGameState> state;
    std::unique_ptr<cMissionGoalsView> view;
    int saves = 0;
};

} // namespace missiongoalstest
