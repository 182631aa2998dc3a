/*
 * Keeps the hero collection list in step with the game state's collected towers and with a profile
 * count of slots added by drops. A drop or drag-over point becomes an insertion index. placeTower
 * inserts the tower into the game state, raises the profile count and m_slotsInUse, and sets a
 * flag so that update refills the list on the next frame. fillSlots rebuilds every slot from the
 * game state and rewrites the caption's count. replaceDraggedTower settles a finished drag by
 * removing, reinserting or giving back a slot.
 */
#include "ui/herocollection.h"

#include <algorithm>
#include <string>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/helpers.h"
#include "gui/text.h"
#include "profile.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** Refused insertion place. */
constexpr std::int32_t kNowhere = -2;

// The profile key is written by placeTower and replaceDraggedTower and read back by
// getAdditionalSlotsCount.
const char* additionalKey() { return getProfileKey(kKeyHeroTowersInCollectionAdditional); }

} // namespace

cHeroCollection::cHeroCollection() = default;

cHeroCollection::~cHeroCollection() = default;

void cHeroCollection::render()
{
    cTowersListControl::render();
    if (m_caption)
        m_caption->render();
}

void cHeroCollection::update(float dt)
{
    // A drop only sets the flag; the list is rebuilt here, before the base update runs.
    if (m_needsRefill) {
        m_needsRefill = false;
        fillSlots();
    }
    cTowersListControl::update(dt);
}

void cHeroCollection::layout(const Engine::cVector2& centre, const gfxIntPair& size)
{
    cTowersListControl::layout(centre, size);
    // The caption is positioned only when the list, an anchor and a caption all exist; its stored
    // position is taken relative to that anchor within the given area.
    if (!m_list || m_relativeParentAnchor == -1 || !m_caption)
        return;
    Engine::cVector2 p = m_captionPosition;
    applyAnchor(m_relativeParentAnchor, centre, size, p.x, p.y);
    m_caption->setPosition(p.x, p.y);
}

std::int32_t cHeroCollection::insertionIndex(const Engine::cVector2& point) const
{
    // -1 means no item is near, and the tower is appended. For example, with an item's offset plus
    // position at 100 and a slot width of 80, its centre is at 140, so a point at x 150 moves the
    // index one past that item. The item at m_slotsInUse is never stepped over.
    std::int32_t index = m_list->findNearestItem(point, m_slotSize);
    if (index == -1)
        return m_list->getItemCount();
    const guiObject* item = m_list->getItem(index);
    if (item == nullptr)
        return kNowhere;
    if (index != m_slotsInUse && point.x > item->getOffset().x + item->getPosition().x + m_slotSize.x * 0.5f)
        ++index;
    return index;
}

bool cHeroCollection::dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    // Without the force flag the point must hit the list. Once past this check, the flag is
    // cleared even if the index is then refused.
    if (!m_list || !(m_forceDrop || m_list->hitTest(point)))
        return false;
    m_forceDrop = false;
    const std::int32_t index = insertionIndex(point);
    if (index == kNowhere)
        return false;
    // The displaced tower is whatever the base control returns for that slot; the list is refilled
    // on the next update.
    displaced = placeTower(index, tower);
    m_needsRefill = true;
    return true;
}

void cHeroCollection::replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced)
{
    if (!m_list || g_gameState == nullptr)
        return;
    const std::int32_t selected = m_list->getSelectedIndex();
    // An accepted drag takes the selected tower out of the game state's collection.
    if (accepted)
        g_gameState->removeCollectionHeroTower(static_cast<unsigned>(selected));
    if (displaced.m_id == -1) {
        // Only slots that a drop added are given back: a collection never shrinks below its layout.
        if (Engine::cProfile::getInt(additionalKey(), 0) > 0) {
            cGameState::incrementProfileInt(additionalKey(), -1);
            // The count is clamped so it never goes below 0.
            m_slotsInUse = std::max(m_slotsInUse - 1, 0);
        }
    } else if (selected >= 0) {
        // A real displaced tower goes back into the dragged tower's place.
        g_gameState->insertCollectionHeroTower(static_cast<unsigned>(selected), displaced);
    }
    // Unlike a drop, the list is rebuilt at once and left without a selection.
    fillSlots();
    m_list->setSelectedIndex(-1);
}

void cHeroCollection::showDragOver(const Engine::cVector2& point)
{
    if (!m_list)
        return;
    if (!m_list->hitTest(point)) {
        m_list->setSelectedIndex(-1);
        return;
    }
    const std::int32_t index = insertionIndex(point);
    if (index != kNowhere)
        setSelectedIndex(index);
}

std::int32_t cHeroCollection::getMoveTargetIndex() const { return m_list ? m_list->getItemCount() - 1 : -1; }

void cHeroCollection::buildSlots(const Engine::iXML* node)
{
    const Engine::iXML* entry = getCurrentWorldInfo(node);
    if (entry == nullptr)
        return;
    buildFromEntry(*entry);
    // The slots come from the world entry plus those added by drops, never fewer than 0.
    m_slotsInUse = std::max(m_slotsInUse + getAdditionalSlotsCount(), 0);
    readIconProto(*entry);
    if (Engine::xmlChild(entry, "caption") != nullptr) {
        // The first caption text is kept as a template, and every refill redraws it with the slot
        // count.
        m_caption = std::make_unique<guiText>(0, entry, "caption");
        m_captionTemplate = m_caption->getText();
        m_captionPosition = m_caption->getPosition();
    }
    // m_node is set only after a successful build, so any earlier fillSlots call does nothing.
    m_node = node;
    fillSlots();
}

void cHeroCollection::fillSlots()
{
    if (!m_list || m_node == nullptr)
        return;
    if (m_caption) {
        std::wstring text = m_captionTemplate;
        // For example, L"Slots: %d" with 5 slots in use becomes L"Slots: 5"; only the first %d is
        // replaced, and a template without one is shown as it is.
        if (const std::size_t at = text.find(L"%d"); at != std::wstring::npos)
            text.replace(at, 2, std::to_wstring(m_slotsInUse));
        m_caption->setText(text);
    }
    // The selection is saved before the clear and restored after, so a refill keeps the
    // highlighted index.
    const std::int32_t selected = m_list->getSelectedIndex();
    m_list->clear();
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        cHeroTowerProperties* tower = g_gameState != nullptr ? g_gameState->getCollectionHeroTower(static_cast<unsigned>(i - 1)) : nullptr;
        // The loop stops at the first missing tower, so the later slots are not built and the old
        // selection is not restored.
        if (tower == nullptr)
            return;
        // A tower whose world has no entry gets a slot without kind buttons or back.
        auto slot = std::make_unique<cHeroCollectionTowerSlot>(this, i, getWorldInfo(m_node, tower->m_world), m_rankIconDelta, m_rankDelta);
        slot->setTower(tower);
        slot->setBackground(m_emptySlotIcon.get());
        // The list index counts from 0, while the slot id passed above counts from 1.
        slot->setIndex(m_list->getItemCount());
        m_list->addItem(slot.release());
    }
    m_list->setSelectedIndex(selected);
}

cHeroTowerProperties cHeroCollection::placeTower(std::int32_t index, const cHeroTowerProperties& tower)
{
    if (!m_list || g_gameState == nullptr)
        return cHeroTowerProperties();
    // -1 appends after the last item.
    if (index == -1)
        index = m_list->getItemCount();
    g_gameState->insertCollectionHeroTower(static_cast<unsigned>(index), tower);
    // Every placement counts as a drop-added slot, which replaceDraggedTower may later give back.
    cGameState::incrementProfileInt(additionalKey(), 1);
    ++m_slotsInUse;
    return cTowersListControl::placeTower(index, tower);
}

std::int32_t cHeroCollection::getAdditionalSlotsCount() const
{
    // Without a game state the count is 0.
    return g_gameState != nullptr ? Engine::cProfile::getInt(additionalKey(), 0) : 0;
}
