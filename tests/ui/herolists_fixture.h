// Hero tower lists over the dialogs' fixture: a list node of the tests' own
// (world 0 configures the list, world 1 only its towers' slots), a game state
// on world 0 and pointer frames that step one list.
#pragma once

#include <memory>
#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/world.h"
#include "menus/tutorialmanager.h"
#include "gfx/renderer.h"
#include "profile.h"
#include "ui/dialogs_fixture.h"
#include "ui/towerslist.h"
#include "xmldocument.h"

namespace herolists_test {

using Engine::cVector2;

/** Four kind buttons 40 x 40, each a colour column of the widget texture. */
inline std::string kindButtons()
{
    std::string s = "<slots>";
    for (int i = 0; i < 4; ++i)
        s += R"(<k><button><out texture="ui.raw" rect=")" + std::to_string(i * 64) + R"(,0,40,40" position="0 0"/></button></k>)";
    return s + "</slots>";
}

inline std::string floatedSlot()
{
    std::string s = R"(<floated_slot><background texture="ui.raw" rect="0,128,40,40"/><slots>)";
    for (int i = 0; i < 4; ++i)
        s += R"(<b texture="ui.raw" rect=")" + std::to_string(i * 64) + R"(,64,48,48"/>)";
    return s + "</slots></floated_slot>";
}

inline std::string buttonGroup(int id, int column)
{
    return R"(<group group_id=")" + std::to_string(id) + R"("><out texture="ui.raw" rect=")" + std::to_string(column * 64) +
           R"(,192,40,40" position="0 0"/><disabled texture="ui.raw" rect="192,192,40,40" position="0 0"/></group>)";
}

/** Three extra slots: 10 stars, 30 coins, 20 stars or 40 coins. */
inline const char* const kPrices = R"(<s price_stars="10"/><s price_coins="30"/><s price_stars="20" price_coins="40"/><s price_stars="5"/>)";

/**
 * A list node whose world 0 entry has the given counts: a horizontal list
 * at (50, 40), 600 x 60, items 60 apart, drops within 25 of a centre; slots
 * 40 x 40.
 */
inline std::string listNode(int total, int inUse, const std::string& prices = kPrices, bool additional = true)
{
    const std::string list =
        R"(<list position="50 40" vertical="0" extents="600 60" item_offset="60" distance_to_drop="25" distance_to_change_list_state="10")"
        R"( sector_start="45" sector_end="135" relative_parent_anchor="0"><slider><bg texture="ui.raw" rect="192,0,8,300" position="0 120"/>)"
        R"(<button position="0 120" length="300"><out texture="ui.raw" rect="0,0,16,16" hotspot="8 8" position="0 120"/></button></slider></list>)";
    const std::string extra = additional ? R"(<additional_slot><slot><button state="0">)" + buttonGroup(0, 0) + buttonGroup(1, 1) +
                                               buttonGroup(2, 2) +
                                               R"(</button><caption font="test.fnt" texture="font.raw" string="" position="4 4"/></slot>)"
                                               R"(<slots_settings><additional_slots>)" +
                                               prices + "</additional_slots></slots_settings></additional_slot>"
                                         : std::string();
    return R"(<hero_list><worlds><world world_number="0"><slots_settings slots_total=")" + std::to_string(total) + R"(" slots_in_use=")" +
           std::to_string(inUse) + R"("/>)" + list + floatedSlot() +
           R"(<tower_icon_proto rank_delta="0,30" rank_icon_delta="20,0" slot_size="40,40"><slot texture="ui.raw" rect="128,128,40,40"/></tower_icon_proto>)" +
           kindButtons() + R"(<back texture="ui.raw" rect="192,128,50,50" position="-5 -5"/>)" +
           R"(<caption font="test.fnt" texture="font.raw" string="Slots %d of %d" position="50 10"/>)" + extra +
           R"(</world><world world_number="1">)" + kindButtons() + "</world></worlds></hero_list>";
}

class ListsTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_screenWidth = 800;
        g_screenHeight = 600;
        g_screenSizeChanged = 0;
        g_worldNumbers = {0, 1};
        m_state = std::make_unique<cGameState>();
        m_state->m_currentWorld = 0;
        m_state->getTutorialManager()->setEnabledMask(0);
    }
    void TearDown() override
    {
        m_list.reset();
        m_state.reset();
        DialogTest::TearDown();
    }

    /** Builds the list from the node text; the list keeps the document. */
    template <class L>
    L& make(const std::string& xml)
    {
        m_list.reset();
        m_node = std::make_unique<Engine::cXML>(xml.c_str(), xml.size());
        auto made = std::make_unique<L>();
        L& list = *made;
        m_list = std::move(made);
        list.buildSlots(m_node.get());
        return list;
    }

    static std::string additional() { return Engine::cProfile::getString(getProfileKey(kKeyHeroTowersAdditional), std::string()); }
    static void setAdditional(const std::string& text) { Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), text); }
    static std::int32_t collectionAdditional() { return Engine::cProfile::getInt(getProfileKey(kKeyHeroTowersInCollectionAdditional), 0); }
    static void setCollectionAdditional(std::int32_t n) { Engine::cProfile::setInt(getProfileKey(kKeyHeroTowersInCollectionAdditional), n); }

    /** The centre of item i as the drop search sees it. */
    cVector2 centre(std::int32_t i) const
    {
        const guiObject* item = m_list->getList()->getItem(i);
        return item->getOffset() + item->getPosition() + cVector2(20, 20);
    }
    /** One frame of the list with the pointer in that state. */
    void step(bool down, cVector2 at)
    {
        input->down = down;
        input->position = at;
        updatePointerSnapshot();
        m_list->update(0.016f);
    }

    std::unique_ptr<cGameState> m_state;
    std::unique_ptr<Engine::cXML> m_node;
    std::unique_ptr<cTowersListControl> m_list;
};

} // namespace herolists_test
