/*
 * Builds and drives the hero tower lists. cTowersListControl reads the current world's entry under
 * a node into a scrolling cSelectionModifiedListControl, the slot counts and the icon prototype.
 * It then appends one cListSlot per tower, each laid out by its tower's own world entry. A slot's
 * kind button reports its press to the list, which watches for the pointer to come up and clears
 * the selection one update later when the release missed the slot. Appending slots and making
 * floated slots look up world entries under m_node, so buildSlots must have stored it first.
 */
#include "ui/towerslist.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "gui/pointer.h"
#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "ui/extradeckslots.h"
#include "ui/floatedslot.h"
#include "ui/heroslots.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** A layout's counts are cut to what the hero slots of the towers bar can hold. */
std::int32_t readCount(const Engine::iXML& node, const wchar_t* name)
{
    // Starts at 0, so a count the read does not fill stays 0.
    std::uint32_t value = 0;
    gfxReadUInt(node, name, value);
    // Clamping before the cast keeps the value within the int range and within
    // cHeroSlots::kMaxSlots.
    return static_cast<std::int32_t>(std::min<std::uint32_t>(value, cHeroSlots::kMaxSlots));
}

} // namespace

cSelectionModifiedListControl::cSelectionModifiedListControl(std::int32_t id, const Engine::iXML& node, cTowersListControl* owner)
    : guiExtendedList(id, node), m_owner(owner)
{
}

cSelectionModifiedListControl::~cSelectionModifiedListControl() = default;

// The order matters: a release seen in the previous update is applied first, then the base list
// runs, then the new release is judged against the click the base update recorded.
std::int32_t cSelectionModifiedListControl::update(float dt)
{
    // Late by one update: the deck manager drops a drag after the lists'
    // updates of the release frame and still reads the dragged slot's index.
    if (m_releasedOffSlot) {
        m_releasedOffSlot = false;
        setSelectedIndex(-1);
    }
    const std::int32_t clicked = guiExtendedList::update(dt);
    // A release with no click on a slot is noted here but only acted on at the next update.
    if (m_slotPressed && !isPointerDown(0)) {
        m_slotPressed = false;
        m_releasedOffSlot = getLastClickedId() == 0;
    }
    // The owner's flag starts false, so the very first update clears the selection. Calling the
    // list's own setSelectedIndex, not the owner's, leaves the slider where it is.
    if (m_owner != nullptr && !m_owner->isSelectionResetDone()) {
        m_owner->setSelectionResetDone(true);
        setSelectedIndex(-1);
    }
    return clicked;
}

cTowersListControl::cTowersListControl() = default;

cTowersListControl::~cTowersListControl() = default;

// Without a built list, render, update and layout do nothing.
void cTowersListControl::render()
{
    if (m_list)
        m_list->render();
}

void cTowersListControl::update(float dt)
{
    if (m_list)
        m_list->update(dt);
}

void cTowersListControl::layout(const Engine::cVector2& centre, const gfxIntPair& size)
{
    // Without a list, or with no anchor read from the layout (still -1), the list keeps its own
    // position.
    if (!m_list || m_relativeParentAnchor == -1)
        return;
    // The anchor is applied to a copy of the position read at build time, so repeated layouts do
    // not add up offsets.
    Engine::cVector2 p = m_listPosition;
    applyAnchor(m_relativeParentAnchor, centre, size, p.x, p.y);
    m_list->setPosition(p.x, p.y);
}

std::int32_t cTowersListControl::itemForDrop(const Engine::cVector2& point) const
{
    // The slot size is passed so the list can measure the drop distance against whole slots; -1
    // also stands for no list.
    return m_list ? m_list->findItemForDrop(point, m_slotSize) : -1;
}

bool cTowersListControl::dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    const std::int32_t index = itemForDrop(point);
    if (index == -1)
        return false;
    // The tower pushed out is handed back to the caller, and the widgets are rebuilt from the new
    // state.
    displaced = placeTower(index, tower);
    fillSlots();
    return true;
}

void cTowersListControl::replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced)
{
    (void)accepted;
    (void)displaced;
    // The base ignores both arguments and only refreshes the widgets and drops the selection.
    fillSlots();
    if (m_list)
        m_list->setSelectedIndex(-1);
}

void cTowersListControl::showDragOver(const Engine::cVector2& point) { (void)point; }

Engine::cVector2 cTowersListControl::getSlotSize() const { return m_slotSize; }

std::int32_t cTowersListControl::getMoveTargetIndex() const { return -1; }

void cTowersListControl::buildSlots(const Engine::iXML* node)
{
    // Without an entry for the current world nothing changes, and m_node keeps its old value.
    const Engine::iXML* entry = getCurrentWorldInfo(node);
    if (entry == nullptr)
        return;
    buildFromEntry(*entry);
    // Extra slots from the profile are added to the layout's count, and the sum is clamped to 0
    // from below.
    m_slotsInUse = std::max(m_slotsInUse + getAdditionalSlotsCount(), 0);
    readIconProto(*entry);
    // Stored before fillSlots because slots are later laid out by world entries under this node.
    m_node = node;
    fillSlots();
}

void cTowersListControl::buildFromEntry(const Engine::iXML& entry)
{
    // Each of the three children is optional; a missing one leaves the matching members from any
    // earlier build.
    if (const Engine::iXML* settings = Engine::xmlChild(&entry, "slots_settings")) {
        m_slotsTotal = readCount(*settings, L"slots_total");
        m_slotsInUse = readCount(*settings, L"slots_in_use");
    }
    if (const Engine::iXML* list = Engine::xmlChild(&entry, "list")) {
        // Replacing the unique pointer destroys any list built before, together with its items.
        m_list = std::make_unique<cSelectionModifiedListControl>(1, *list, this);
        gfxReadInt(*list, L"relative_parent_anchor", m_relativeParentAnchor);
        // Taken after the list has read its own position from the node, as the base point for
        // layout.
        m_listPosition = m_list->getPosition();
    }
    if (const Engine::iXML* floated = Engine::xmlChild(&entry, "floated_slot"))
        m_floatedSlotEmptyIcon = std::make_unique<gfxSprite>(floated, "background");
}

bool cTowersListControl::buildDeckFromEntry(const Engine::iXML* node)
{
    const Engine::iXML* entry = getCurrentWorldInfo(node);
    if (entry == nullptr)
        return false;
    buildFromEntry(*entry);
    // The offered extra slots are created before the profile's count is added. For example, 6
    // total and 4 in use create 2; if getAdditionalSlotsCount then returns 1, 5 are in use.
    createAdditionalSlots(m_slotsTotal - m_slotsInUse);
    m_slotsInUse = std::max(m_slotsInUse + getAdditionalSlotsCount(), 0);
    readIconProto(*entry);
    return true;
}

bool cTowersListControl::appendTowerSlot(std::int32_t id, cHeroTowerProperties* tower)
{
    // The tower's own world, not the current one, picks the layout of its slot; the tower must not
    // be null and the list must already exist.
    const Engine::iXML* slots = Engine::xmlChild(getWorldInfo(m_node, static_cast<int>(tower->m_world)), "slots");
    if (slots == nullptr)
        return false;
    auto slot = std::make_unique<cHeroDeckTowerSlot>(this, id, *slots, m_rankIconDelta, m_rankDelta);
    slot->setTower(tower);
    slot->setBackground(m_emptySlotIcon.get());
    // The index is the item count before adding, so it matches the list index that a kind button
    // press later selects.
    slot->setIndex(m_list->getItemCount());
    // The list takes ownership of the released slot.
    m_list->addItem(slot.release());
    return true;
}

void cTowersListControl::readIconProto(const Engine::iXML& entry)
{
    const Engine::iXML* proto = Engine::xmlChild(&entry, "tower_icon_proto");
    if (proto == nullptr)
        return;
    // Every slot appended after this gets the new sprite as its empty background.
    m_emptySlotIcon = std::make_unique<gfxSprite>(proto, "slot");
    gfxReadVector(*proto, L"rank_delta", m_rankDelta);
    gfxReadVector(*proto, L"rank_icon_delta", m_rankIconDelta);
    gfxReadVector(*proto, L"slot_size", m_slotSize);
}

void cTowersListControl::fillSlots() {}

cHeroTowerProperties cTowersListControl::placeTower(std::int32_t index, const cHeroTowerProperties& tower)
{
    (void)tower;
    // The base only selects the target item and reports that no tower was displaced.
    setSelectedIndex(index);
    return cHeroTowerProperties();
}

std::int32_t cTowersListControl::getAdditionalSlotsCount() const { return 0; }

std::unique_ptr<cCollectionPageFloatedSlot> cTowersListControl::createFloatedSlot() const
{
    if (!m_list)
        return nullptr;
    const std::int32_t selected = m_list->getSelectedIndex();
    // Selections past the in-use count, such as offered but unbought slots, give no floated slot.
    if (selected < 0 || selected >= m_slotsInUse)
        return nullptr;
    // Items that are not list slots give null, as does a slot without a tower.
    const auto* slot = dynamic_cast<const cListSlot*>(m_list->getItem(selected));
    cHeroTowerProperties* tower = slot != nullptr ? slot->getTower() : nullptr;
    if (tower == nullptr)
        return nullptr;
    const Engine::iXML* floated = Engine::xmlChild(getWorldInfo(m_node, tower->m_world), "floated_slot");
    if (floated == nullptr)
        return nullptr;
    auto made = std::make_unique<cCollectionPageFloatedSlot>(floated);
    made->setTower(tower);
    // The background sprite stays owned by this control.
    made->setBackground(m_floatedSlotEmptyIcon.get());
    return made;
}

Engine::cVector2 cTowersListControl::getSlotCenter(std::int32_t index) const
{
    if (!m_list)
        return {};
    // Item positions are relative to the list. For example, list at (100, 50), item at (0, 80) and
    // slot size (60, 60) give (130, 140).
    const Engine::cVector2 half = m_slotSize * 0.5f;
    if (index == -1)
        return m_list->getPosition() + half;
    const guiObject* item = m_list->getItem(index);
    if (item == nullptr)
        return {};
    return m_list->getPosition() + item->getPosition() + half;
}

std::int32_t cTowersListControl::getDragState() const { return m_list ? m_list->getDragState() : 4; }

std::int32_t cTowersListControl::getSelectedIndex() const { return m_list ? m_list->getSelectedIndex() : -1; }

void cTowersListControl::setSelectedIndex(std::int32_t index)
{
    if (!m_list)
        return;
    m_list->setSelectedIndex(index);
    // Unlike the selection changes the list and slots make on their own, this one also moves the
    // slider.
    m_list->syncSlider();
}

cListSlot::cListSlot(cTowersListControl* owner, std::int32_t id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta)
    : cTowerHeroSlotBase(id, rankIconDelta, rankDelta), m_owner(owner)
{
}

cListSlot::~cListSlot() = default;

guiButtonEx* cListSlot::getKindButton(std::int32_t kind) const
{
    // Also null for a kind whose button was never loaded.
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    return m_kindButtons[static_cast<std::size_t>(kind)].get();
}

void cListSlot::loadSlots(const Engine::iXML& node)
{
    // Children are taken by position, one per kind; a missing child keeps the button loaded
    // before.
    for (std::size_t i = 0; i < kKindCount; ++i) {
        Engine::iXML* child = nullptr;
        if (!node.getChildAt(i, child) || child == nullptr)
            continue;
        // Cleared before the old button is destroyed, so the slot never keeps a pointer to it.
        if (m_currentKindButton == m_kindButtons[i].get())
            m_currentKindButton = nullptr;
        m_kindButtons[i] = std::make_unique<guiButtonEx>(static_cast<std::int32_t>(i), *child);
        // The slot's address travels as listener data, because the static handlers get only the
        // button.
        const auto data = reinterpret_cast<std::intptr_t>(this);
        m_kindButtons[i]->addActionListener("press", &cListSlot::onKindButtonPressed, data);
        m_kindButtons[i]->addActionListener("release", &cListSlot::onKindButtonReleased, data);
    }
}

// Only ids below -1 or from 4 up count as empty; -1 picks no kind button but is not drawn as empty
// either.
bool cListSlot::showsEmpty() const { return m_tower != nullptr && (m_tower->m_id < -1 || m_tower->m_id >= kKindCount); }

void cListSlot::setTower(cHeroTowerProperties* tower)
{
    if (tower == nullptr)
        return;
    m_shownTower = *tower;
    // The base points at the slot's own copy, never at the caller's object.
    cTowerHeroSlotBase::setTower(&m_shownTower);
    m_currentKindButton = nullptr;
    if (m_shownTower.m_id != -1)
        m_currentKindButton = getKindButton(m_shownTower.m_id);
    // Placed at the slot's position, since only setPosition moves the button after this.
    if (m_currentKindButton != nullptr)
        m_currentKindButton->setPosition(m_position.x, m_position.y);
}

void cListSlot::setPosition(float x, float y)
{
    cTowerHeroSlotBase::setPosition(x, y);
    if (m_currentKindButton != nullptr)
        m_currentKindButton->setPosition(x, y);
}

void cListSlot::render()
{
    if (m_currentKindButton != nullptr) {
        // The offset is copied every frame before drawing, because the list can change it between
        // frames.
        m_currentKindButton->setOffset(m_offset.x, m_offset.y);
        m_currentKindButton->render();
    }
    // The kind button is drawn first, then the empty icon, and the base's icons go on top.
    if (showsEmpty() && m_background != nullptr) {
        const Engine::cVector2 p = m_position + m_offset;
        m_background->drawAt(p.x, p.y);
    }
    cTowerHeroSlotBase::render();
}

bool cListSlot::hitTest(const Engine::cVector2& point)
{
    if (m_currentKindButton != nullptr) {
        // The button gets the current offset before testing, as it does in render.
        m_currentKindButton->setOffset(m_offset.x, m_offset.y);
        return m_currentKindButton->hitTest(point);
    }
    if (m_background == nullptr)
        return false;
    // The background is the list's single empty-slot sprite shared by all slots, so it is moved to
    // this slot only for the test and then put back.
    const Engine::cVector2 saved = m_background->getPosition();
    m_background->setPosition(m_position + m_offset);
    const bool hit = m_background->hitTestScaled(point, 1.0f, 0.0f);
    m_background->setPosition(saved);
    return hit;
}

bool cListSlot::onMouseButton(bool down)
{
    // Without a kind button the slot takes no clicks.
    return m_currentKindButton != nullptr && m_currentKindButton->onMouseButton(down);
}

void cListSlot::setHover(bool hover)
{
    if (m_currentKindButton != nullptr)
        m_currentKindButton->setHover(hover);
}

void cListSlot::onKindButtonPressed(guiObject* button)
{
    // Recovers the slot registered in loadSlots; a button without that data is ignored.
    auto* slot = reinterpret_cast<cListSlot*>(button->getData("press", &cListSlot::onKindButtonPressed));
    if (slot == nullptr || slot->m_owner == nullptr || slot->m_owner->getList() == nullptr)
        return;
    cSelectionModifiedListControl* list = slot->m_owner->getList();
    // Selects at once so a drag can start from this press; the list's own setSelectedIndex leaves
    // the slider in place.
    list->setSelectedIndex(slot->m_index);
    // From here the list watches for the release in its update.
    list->onSlotPressed();
}

void cListSlot::onKindButtonReleased(guiObject* button)
{
    auto* slot = reinterpret_cast<cListSlot*>(button->getData("release", &cListSlot::onKindButtonReleased));
    if (slot != nullptr && slot->m_owner != nullptr && slot->m_owner->getList() != nullptr)
        slot->m_owner->getList()->setSelectedIndex(-1);
}

cHeroDeckTowerSlot::cHeroDeckTowerSlot(cTowersListControl* owner, std::int32_t id, const Engine::iXML& kindButtons,
                                       const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta)
    : cListSlot(owner, id, rankIconDelta, rankDelta)
{
    loadSlots(kindButtons);
}

cHeroDeckTowerSlot::~cHeroDeckTowerSlot() = default;

cHeroCollectionTowerSlot::cHeroCollectionTowerSlot(cTowersListControl* owner, std::int32_t id, const Engine::iXML* worldEntry,
                                                   const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta)
    : cListSlot(owner, id, rankIconDelta, rankDelta)
{
    // The back is read only when the entry has "slots", so a slot has either both or neither.
    if (const Engine::iXML* slots = Engine::xmlChild(worldEntry, "slots")) {
        loadSlots(*slots);
        m_back = std::make_unique<gfxSprite>(worldEntry, "back");
    }
}

cHeroCollectionTowerSlot::~cHeroCollectionTowerSlot() = default;

void cHeroCollectionTowerSlot::render()
{
    if (m_back) {
        // The back's own position is an offset from the slot, plus the list's scroll offset; it is
        // drawn before the rest so it sits behind.
        const Engine::cVector2 p = m_back->getPosition() + m_position + m_offset;
        m_back->drawAt(p.x, p.y);
    }
    cListSlot::render();
}
