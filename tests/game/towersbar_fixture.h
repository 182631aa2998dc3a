// The towers bar over the widget fixture: a small layout of its own on an
// 800 x 600 screen, a towers table with the slots' prices, a game state and
// pointer frames through the snapshot.
#pragma once

#include <memory>
#include <string>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "ui/dialogs_fixture.h"
#include "xmldocument.h"

namespace towersbar_test {

using Engine::cVector2;

// Left panel at (0, 500) from the bottom-left; right panel from (750, 500)
// closed to (500, 500) open. Backs 200 x 50 from the panel's position; the
// slots 40 x 40 below the right back at x 10, 60, 110, 160 of the panel.
inline std::string layout()
{
    std::string slots;
    for (int i = 0; i < 4; ++i)
        slots += R"(<slot><button><out texture="ui.raw" rect="0,0,40,40" position=")" + std::to_string(10 + 50 * i) +
                 R"(,55"/><disabled texture="ui.raw" rect="128,0,40,40" position=")" + std::to_string(10 + 50 * i) +
                 R"(,55"/></button><price_sprite texture="ui.raw" rect="64,0,30,10" position="5,30"/><price_sprite_disabled texture="ui.raw" rect="192,0,30,10" position="5,30"/></slot>)";
    const std::string back = R"( texture="ui.raw" rect="0,0,200,50" hotspot="100,25" position="100,25")";
    const std::string button = R"(<button state="1"><group group_id="0"><out texture="ui.raw" rect="64,0,32,32" position="X,0"/></group>)"
                               R"(<group group_id="1"><out texture="ui.raw" rect="64,0,32,32" position="X,0"/></group></button>)";
    std::string left = button, right = button;
    left.replace(left.find('X'), 1, "210");
    left.replace(left.find('X'), 1, "210");
    right.replace(right.find('X'), 1, "-40");
    right.replace(right.find('X'), 1, "-40");
    return R"(<b hide_delta="100" left_btns_back_size="200,50" right_btns_back_size="200,50">
      <vertical_horizontal_drag_and_drop_base sector_start="45" sector_end="135" distance_to_change_list_state="10"/>
      <left_button>)" + left + R"(</left_button><left_btns_back)" + back + R"(/>
      <right_button>)" + right + R"(</right_button><right_btns_back)" + back + R"(/>
      <btndone><button><out texture="ui.raw" rect="0,64,64,32" position="300,100"/></button></btndone>
      <left_slots_moving anchor="3" start="0,100" target="0,100" speed="400,0"/>
      <right_slots_moving anchor="2" start="50,100" target="300,100" speed="-400,0" inverse="1"/>
      <tips><t text="one"/><t text="two"/><t text="three"/><t text="four"/><t text="five"/></tips>
      <tip hide_length="20" width="150"/>
      <worlds><world world_number="0">
        <hero icons_delta="60,0" visible_offset="-10,0"><slots_settings slots_total="10" slots_in_use="9"/></hero>
        <slots>)" + slots + R"(</slots></world></worlds></b>)";
}

inline const char* const kTable = R"(<world><towers><a price="50,1,1"/><b price="60"/><c price="70"/><d price="80"/></towers></world>)";

class Bar : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_screenWidth = 800;
        g_screenHeight = 600;
        g_screenSizeChanged = 0;
        addFile(cTowersBarV1::kFileName, layout());
        const Engine::cXML table(kTable, std::char_traits<char>::length(kTable));
        g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&table);
        g_worldNumbers = {0};
        m_state = std::make_unique<cGameState>();
        m_state->setMoney(1000);
        m_state->m_currentWorld = 0;
    }
    void TearDown() override
    {
        m_bar.reset();
        m_state.reset();
        g_towersHierarchies.clear();
        DialogTest::TearDown();
    }

    /** Deck slots 1 .. n hold a hero tower; then the bar is made. */
    cTowersBarV1& makeBar(int heroes = 0)
    {
        for (int i = 1; i <= heroes; ++i)
            m_state->replaceHeroTower(i, cHeroTowerProperties(i % 4));
        m_bar = std::make_unique<cTowersBarV1>();
        return *m_bar;
    }
    /** One play step with the pointer down at the point, or released; the bar's result. */
    std::int32_t step(bool down, cVector2 at = cVector2(), bool* isHero = nullptr, float dt = 0.1f)
    {
        input->down = down;
        if (down)
            input->position = at;
        updatePointerSnapshot();
        return m_bar->update(dt, isHero);
    }
    /** Steps without the pointer until both panels rest. */
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step(false);
    }

    std::unique_ptr<cGameState> m_state;
    std::unique_ptr<cTowersBarV1> m_bar;
};

} // namespace towersbar_test
