/*
 * Fills the mission view's hero deck strip from the game state. buildSlots builds and places the
 * list, then records the node. fillSlots does nothing until that node is set; after that it
 * rebuilds the widgets, one per deck slot in use and then one per remaining slot.
 */
#include "menus/missiondeckstrip.h"

#include <algorithm>
#include <memory>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "gfx/renderer.h"
#include "ui/extradeckslots.h"
#include "xml.h"

cMissionHeroes::cMissionHeroes() = default;

cMissionHeroes::~cMissionHeroes() = default;

void cMissionHeroes::layoutOnScreen()
{
    const gfxIntPair screen{g_screenWidth, g_screenHeight};
    layout(Engine::cVector2(static_cast<float>(g_screenWidth / 2), static_cast<float>(g_screenHeight / 2)), screen);
}

void cMissionHeroes::buildSlots(const Engine::iXML* node)
{
    if (!buildDeckFromEntry(node))
        return;
    layoutOnScreen();
    m_node = node;
}

// A hero whose world has no entry, or an entry without "slots", cannot be
// shown: the filling ends there, as it does for a missing "additional_slot".
void cMissionHeroes::fillSlots()
{
    if (!m_list || m_node == nullptr)
        return;
    m_list->clear();
    if (g_gameState == nullptr)
        return;
    // Slots are numbered from 1; any tower id other than -1 marks the deck as holding a hero.
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        cHeroTowerProperties* tower = g_gameState->getHeroTower(i);
        if (tower == nullptr)
            return;
        if (tower->m_id != -1)
            m_hasDeckHero = true;
        if (!appendTowerSlot(i, tower))
            return;
    }
    for (std::int32_t k = 0; k < m_slotsTotal - m_slotsInUse; ++k) {
        const Engine::iXML* additional = Engine::xmlChild(getCurrentWorldInfo(m_node), "additional_slot");
        if (additional == nullptr)
            return;
        // Extra slots continue the numbering after the used ones, each passing its own zero-based
        // index to findFreeAdditionalSlot.
        m_list->addItem(new cAdditionalSlotInMissionGoalView(m_slotsInUse + 1 + k, additional, "slot", findFreeAdditionalSlot(k)));
    }
}

std::int32_t cMissionHeroes::getAdditionalSlotsCount() const { return g_gameState != nullptr ? countBoughtSlots() : 0; }
