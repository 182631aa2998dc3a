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
#include "gfx/renderer.h"
#include "gui/text_fixture.h"
#include "menus/missiongoals.h"
#include "profile.h"
#include "trace.h"

namespace missiongoalstest {

// Font attributes shared by every text in the layouts, with localisation switched off.
inline std::string fontKeys() { return R"(font="test.fnt" texture="font.raw" localized="0")"; }

// Builds a text element with a literal string, placed at "x,y" with a comma between the two
// numbers.
inline std::string textTag(const std::string& tag, const std::string& text, int x, int y)
{
    return "<text tag=\"" + tag + "\" " + fontKeys() + " string=\"" + text + "\" position=\"" + std::to_string(x) + "," + std::to_string(y) +
           "\"/>";
}

// Wraps a 40 x 20 button of "button.png" at (x, y) in an element with the given name and tag; body
// goes after the button. For example, buttonTag("button", "close", 700, 20) yields a "close"
// element whose button sits at "700,20".
inline std::string buttonTag(const std::string& element, const std::string& tag, int x, int y, const std::string& body = "")
{
    return "<" + element + " tag=\"" + tag + R"("><button><out texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," +
           std::to_string(y) + R"("/></button>)" + body + "</" + element + ">";
}

/** An icon child: a 40 x 20 button at (10 + 100 k, 10). */
inline std::string icon(const std::string& prefix, int kind)
{
    // The element name is the prefix followed by the kind, for example "enemy_type2" with its
    // button at x = 210.
    return buttonTag(prefix + std::to_string(kind), "", 10 + 100 * kind, 10);
}

/** "positions" with one entry per layout; layout j moves order position k by (k + 1, 10 (j + 1)). */
inline std::string positions(int layouts, int entries)
{
    // positions(2, 4) gives two "p" entries: the first holds pos_0="1 10" up to pos_3="4 10", and
    // the second the same x values with 20. Here the numbers are separated by a space, not a
    // comma.
    std::string text = "<positions>";
    for (int j = 0; j < layouts; ++j) {
        text += "<p";
        for (int k = 0; k < entries; ++k)
            text += " pos_" + std::to_string(k) + "=\"" + std::to_string(k + 1) + " " + std::to_string(10 * (j + 1)) + "\"";
        text += "/>";
    }
    return text + "</positions>";
}

// One "o" entry per type, in the order given.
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
    // The "icons" element opened here is closed in the returned text, after the four icons
    // enemy_type0 to enemy_type3.
    std::string icons = "<icons>";
    for (int k = 0; k < 4; ++k)
        icons += icon("enemy_type", k);
    return "<enemies_types size=\"800,600\" position=\"400,300\">" + ordersText + positionsText + icons + "</icons><text " + fontKeys() +
           R"( string="" position="20,40"/></enemies_types>)";
}

/** The supplies panel: orders 5, 4, 3, 2, 1, 0, two layouts, icons for every type. */
inline std::string suppliesPanel(const std::string& positionsText = positions(2, 6))
{
    // Same shape as the enemy panel, but with six icons and a "text_proto" in place of "text".
    std::string icons = "<icons>";
    for (int k = 0; k < 6; ++k)
        icons += icon("supply_type", k);
    return "<supplies size=\"800,600\" position=\"400,300\">" + orders("supply_types_orders", {5, 4, 3, 2, 1, 0}) + positionsText + icons +
           "</icons><text_proto " + fontKeys() + R"( string="" position="20,200"/></supplies>)";
}

/** Four kind buttons 40 x 40 of the strip's texture. */
inline std::string kindButtons()
{
    // The button rects start at x = 0, 64, 128 and 192 of "ui.raw".
    std::string s = "<slots>";
    for (int i = 0; i < 4; ++i)
        s += R"(<k><button><out texture="ui.raw" rect=")" + std::to_string(i * 64) + R"(,0,40,40" position="0 0"/></button></k>)";
    return s + "</slots>";
}

/**
 * The hero strip: world 0 configures a list of `total` slots with `inUse`
 * in use at (100, 520), items 60 apart; world 1 only its heroes' slots; a
 * world 3 entry without "slots".
 */
inline std::string heroesDeck(int total = 3, int inUse = 1)
{
    // The list lays its items out horizontally, 60 apart, in a 600 x 60 area at (100, 520).
    const std::string list =
        R"(<list position="100 520" vertical="0" extents="600 60" item_offset="60" distance_to_drop="25" distance_to_change_list_state="10")"
        R"( sector_start="45" sector_end="135" relative_parent_anchor="0"/>)";
    // States 0 stars, 1 coins, 2 locked; the second extra slot is sold for coins.
    std::string groups;
    // Group g takes the rect at x = 64 g, y = 192, so each state has its own picture.
    for (int state = 0; state < 3; ++state)
        groups += R"(<group group_id=")" + std::to_string(state) + R"("><out texture="ui.raw" rect=")" + std::to_string(state * 64) +
                  R"(,192,40,40" position="0 0"/></group>)";
    // The extra slot's button starts in state 2. The extra slots cost 40 stars, 7 coins and 80
    // stars, in that order.
    const std::string extra = R"(<additional_slot><slot><button state="2">)" + groups + "</button><caption " + fontKeys() +
                              R"( string="" position="20,30"/></slot><slots_settings><additional_slots><s price_stars="40"/>)"
                              R"(<s price_coins="7"/><s price_stars="80"/></additional_slots></slots_settings></additional_slot>)";
    // Only world 0 gets slot settings, the list, the tower icon and the extra slot; world 1 gets
    // only the kind buttons, and world 3 is empty.
    return R"(<heroes_deck><worlds><world world_number="0"><slots_settings slots_total=")" + std::to_string(total) + R"(" slots_in_use=")" +
           std::to_string(inUse) + R"("/>)" + list +
           R"(<tower_icon_proto rank_delta="0,30" rank_icon_delta="20,0" slot_size="40,40"><slot texture="ui.raw" rect="128,128,40,40"/></tower_icon_proto>)" +
           kindButtons() + extra + R"(</world><world world_number="1">)" + kindButtons() +
           R"(</world><world world_number="3"/></worlds></heroes_deck>)";
}

inline std::string viewLayout()
{
    // The accept button's caption holds a second string, "anyway", as an entry. The captions
    // "world %s" and "mission %d" carry format markers.
    return "<view size=\"800,600\" position=\"400,300\">" +
           buttonTag("button", "accept", 600, 500,
                     "<caption " + fontKeys() + R"( string="play" position="0,0"><entry )" + fontKeys() + R"( string="anyway" position="0,0"/></caption>)") +
           buttonTag("button", "close", 700, 20) + textTag("prompt_1", "empty", 10, 400) + textTag("prompt_2", "ready", 10, 420) +
           textTag("prompt_3", "collected", 10, 440) + textTag("caption1", "world %s", 10, 10) + textTag("caption2", "mission %d", 10, 30) +
           textTag("label_supplies", "supplies", 10, 180) +
           enemiesPanel() + suppliesPanel() + heroesDeck() + "</view>";
}

// Mission 0 has a money goal, supplies, enemy counts and a picture. Mission 1 writes its money as
// "1,2,3,4". Mission 2 has only supplies, and its first count, 4294967296, is one more than the
// largest 32-bit unsigned value.
inline const char* const kLevel = R"(<level>
  <mission money_finish="500" supplies_start="1 0 2 0 0 3" enemies_count_by_type="12 0 3 0">
    <mission_start_view_images><image tag="picture" texture="button.png" rect="0,0,40,20" position="300,200"/></mission_start_view_images>
  </mission>
  <mission money_finish="1,2,3,4" supplies_start="0 0 0 0 0 0" enemies_count_by_type="1 1 1 0"/>
  <mission supplies_start="4294967296 5 0 0 0 0"/>
</level>)";

class MissionGoals : public TextWidgets {
protected:
    // The trace listener is set before the game state starts, but startGameState() sets saves back
    // to 0 after building the state, so saves made during construction are not counted.
    void SetUp() override
    {
        TextWidgets::SetUp();
        Engine::setTraceListener(&MissionGoals::collect, this);
        addData(*resources, true);
        startGameState();
    }
    // The view goes before the game state, and the trace listener is cleared before the base
    // fixture tears down.
    void TearDown() override
    {
        view.reset();
        stopGameState();
        Engine::setTraceListener(nullptr, nullptr);
        TextWidgets::TearDown();
    }

    // The config lists worlds 0, 5 and 2. The worlds file lists 0, 1 and 2, so world 5 is
    // configured without an entry, world 1 has an entry but no config, and world 2 points to
    // "none.xml", which is never added. Worlds 0 and 1 share "w0.xml".
    static void addData(cDrawableResources& files, bool withWorlds)
    {
        files.addFile("button.png", rawImage(40, 20, [](int, int) { return 0xFFC0A040u; }));
        files.addFile("ui.raw", rawImage(256, 256, [](int, int) { return 0xFF80C0E0u; }));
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
        // The resources are replaced by a fresh set, so the font files are added again before the
        // data, this time without the worlds file.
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
        // Profile values are cleared before the state is built; the screen is 800 x 600, and
        // "world_desert" is translated as "desert".
        Engine::cProfile::clearValues();
        g_screenWidth = 800;
        g_screenHeight = 600;
        state = std::make_unique<cGameState>();
        strings->table[L"world_desert"] = L"desert";
        saves = 0;
    }
    void stopGameState()
    {
        // Tears down the global config, the world count and the world numbers along with the
        // state, so the next start begins from empty globals.
        state.reset();
        delete g_gameConfig;
        g_worldCount = 0;
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
    }

    /** The layout with a hero strip of these counts in place of the default one. */
    void useDeck(int total, int inUse)
    {
        // Swaps the default deck's text, found at the first "<heroes_deck>" with the length of
        // heroesDeck(), for one with these counts. Forgetting the cached resource makes the next
        // view load the new layout.
        std::string layout = viewLayout();
        layout.replace(layout.find("<heroes_deck>"), heroesDeck().size(), heroesDeck(total, inUse));
        resources->addFile(cMissionGoalsView::kFileName, layout);
        resources->manager().forgetResource(cMissionGoalsView::kFileName);
    }

    /** A shown view set to the mission. */
    cMissionGoalsView& open(int world, int mission)
    {
        // The old view is destroyed before the new one is built, so at most one view exists at a
        // time.
        view.reset();
        view = std::make_unique<cMissionGoalsView>();
        view->setMission(world, mission);
        view->show();
        return *view;
    }

    // False both when the child is missing and when it is hidden.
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

    // Counts each trace line that contains the save marker.
    static void collect(const std::string& line, void* self)
    {
        if (line.find("--- SaveGame ---") != std::string::npos)
            ++static_cast<MissionGoals*>(self)->saves;
    }

    std::unique_ptr<cGameState> state;
    std::unique_ptr<cMissionGoalsView> view;
    // Number of saves traced since the last startGameState().
    int saves = 0;
};

} // namespace missiongoalstest
