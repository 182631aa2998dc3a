#include "ui/herodeck.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "ui/extradeckslots.h"
#include "ui/herotowerslotadditional.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The achievement for a full hero deck. */
constexpr std::int32_t kTeamAchievement = 10;

} // namespace

cHeroDeck::cHeroDeck() : m_slotAvailability(std::make_unique<cSlotAvailability>()) {}

cHeroDeck::~cHeroDeck() = default;

void cHeroDeck::update(float dt)
{
    if (m_needsRefill) {
        m_needsRefill = false;
        fillSlots();
    }
    // An extra-slot button is no place for a tower: it is never left selected.
    if (getSelectedIndex() >= m_slotsInUse)
        setSelectedIndex(-1);
    cTowersListControl::update(dt);
}

bool cHeroDeck::dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    const std::int32_t index = itemForDrop(point);
    if (index == -1 || index >= m_slotsInUse)
        return false;
    displaced = placeTower(index, tower);
    fillSlots();
    return true;
}

void cHeroDeck::replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced)
{
    if (!m_list || g_gameState == nullptr)
        return;
    const std::int32_t selected = m_list->getSelectedIndex();
    // Slot ids start at 1: without a selection there is no slot to give the tower to.
    if (accepted && selected >= 0)
        g_gameState->replaceHeroTower(selected + 1, displaced);
    fillSlots();
    m_list->setSelectedIndex(-1);
}

void cHeroDeck::showDragOver(const Engine::cVector2& point)
{
    if (m_list)
        setSelectedIndex(itemForDrop(point));
}

std::int32_t cHeroDeck::getMoveTargetIndex() const
{
    if (!m_list)
        return -1;
    const std::int32_t count = std::min(m_slotsInUse, m_list->getItemCount());
    for (std::int32_t i = 0; i < count; ++i) {
        const auto* slot = dynamic_cast<const cListSlot*>(m_list->getItem(i));
        if (slot != nullptr && slot->getTower() != nullptr && slot->getTower()->m_id == -1)
            return i;
    }
    return -1;
}

void cHeroDeck::buildSlots(const Engine::iXML* node)
{
    if (!buildDeckFromEntry(node))
        return;
    m_node = node;
    fillSlots();
}

// A tower whose world has no entry, or an entry without "slots", cannot be
// shown: the refill stops there, as it does for a current world without
// "additional_slot".
void cHeroDeck::fillSlots()
{
    if (!m_list || m_node == nullptr)
        return;
    const std::int32_t selected = m_list->getSelectedIndex();
    m_list->clear();
    if (g_gameState == nullptr)
        return;
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        cHeroTowerProperties* tower = g_gameState->getHeroTower(i);
        if (!appendTowerSlot(i, tower))
            return;
    }
    for (std::int32_t k = 0; k < m_slotsTotal - m_slotsInUse; ++k) {
        const Engine::iXML* additional = Engine::xmlChild(getCurrentWorldInfo(m_node), "additional_slot");
        if (additional == nullptr)
            return;
        auto button = std::make_unique<cAdditionalSlotInHeroDeck>(m_slotsInUse + 1 + k, *additional, "slot", findFreeAdditionalSlot(k));
        button->addActionListener("release", &onAdditionalSlotReleased, reinterpret_cast<std::intptr_t>(this));
        m_list->addItem(button.release());
    }
    reportTeamProgress();
    m_list->setSelectedIndex(selected);
}

// A deck without slots has no share of slots in use: its progress stays.
void cHeroDeck::reportTeamProgress() const
{
    cNotification* notifications = getNotifications();
    if (notifications == nullptr || m_slotsTotal <= 0)
        return;
    const auto inUse = static_cast<float>(static_cast<std::uint32_t>(std::max(m_slotsInUse, 0)));
    notifications->setAchievementProgress(kTeamAchievement, inUse * 100.0f / static_cast<float>(static_cast<std::uint32_t>(m_slotsTotal)));
}

cHeroTowerProperties cHeroDeck::placeTower(std::int32_t index, const cHeroTowerProperties& tower)
{
    if (g_gameState == nullptr)
        return cHeroTowerProperties();
    cTowersListControl::placeTower(index, tower);
    return g_gameState->replaceHeroTower(index + 1, tower);
}

std::int32_t cHeroDeck::getAdditionalSlotsCount() const { return countBoughtSlots(); }

std::int32_t cHeroDeck::findFreeAdditionalSlot(std::int32_t k) { return ::findFreeAdditionalSlot(k); }
