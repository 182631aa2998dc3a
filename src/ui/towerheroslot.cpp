/*
 * Drives one hero deck slot. loadLayout builds one price button per tower type and prices it from
 * the world's towers table. setHeroTower picks the current button by the tower's id, and
 * setDragHighlight picks a button to show alone while a tower is dragged over the slot. The
 * buttons are owned by m_priceButtons; m_priceButton and m_highlightButton only point into that
 * array, so replacing a button must clear them first. The chosen button is placed again each time:
 * render, hitTest and placePriceButton all move it to the slot's position plus offset before using
 * it.
 */
#include "ui/towerheroslot.h"

#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

cTowerHeroSlot::cTowerHeroSlot(std::int32_t id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta)
    : cTowerHeroSlotBase(id, rankIconDelta, rankDelta)
{
}

cTowerHeroSlot::~cTowerHeroSlot() = default;

cTowerHeroSlotPublic* cTowerHeroSlot::getPriceButtonOfType(std::int32_t type) const
{
    // An id from a save or a shadowed table must never index past the four types.
    if (type < 0 || type >= kTypes)
        return nullptr;
    // The pointer stays owned by m_priceButtons, and it is null for a type whose child was missing
    // in loadLayout.
    return m_priceButtons[static_cast<std::size_t>(type)].get();
}

void cTowerHeroSlot::loadLayout(const Engine::iXML& slots, std::int32_t world)
{
    // Without a "deep" attribute the previous depth is kept.
    float depth = m_deep;
    if (gfxReadFloat(slots, L"deep", depth))
        m_deep = depth;
    // A null table prices every button at 0 below.
    const cTowersHierarchy* table = getTowersHierarchy(world);
    for (std::int32_t i = 0; i < kTypes; ++i) {
        Engine::iXML* child = nullptr;
        // Children are matched to types by position: child 0 is type 0, and a missing child leaves
        // that type's old button (or none) in place.
        if (!slots.getChildAt(static_cast<std::size_t>(i), child) || child == nullptr)
            continue;
        auto& button = m_priceButtons[static_cast<std::size_t>(i)];
        // Resetting the owner below destroys the old button, so pointers to it are cleared first;
        // no button is reselected here, so a price button shows again only after the next
        // setHeroTower.
        if (m_priceButton == button.get())
            m_priceButton = nullptr;
        if (m_highlightButton == button.get())
            m_highlightButton = nullptr;
        button = std::make_unique<cTowerHeroSlotPublic>(m_id, *child);
        button->setPrice(table != nullptr ? table->getHeroTowerPrice(static_cast<unsigned>(i)) : 0);
    }
}

void cTowerHeroSlot::setHeroTower(cHeroTowerProperties* tower)
{
    // Everything is cleared before the checks, so a null or empty tower leaves no stale icons or
    // button behind.
    m_priceButton = nullptr;
    m_rankIcon = m_heroIcon = nullptr;
    m_tower = tower;
    if (tower == nullptr || tower->m_id == -1)
        return;
    setTower(tower);
    // A tower missing from its world's table shows no price button either.
    const cTowersHierarchy* table = getTowersHierarchy(static_cast<int>(tower->m_world));
    if (table != nullptr && table->getTower(static_cast<unsigned>(tower->m_id)) != nullptr)
        m_priceButton = getPriceButtonOfType(tower->m_id);
}

void cTowerHeroSlot::setAnchor(std::int32_t anchor)
{
    cTowerHeroSlotBase::setAnchor(anchor);
    for (const auto& button : m_priceButtons)
        if (button)
            button->setAnchor(anchor);
}

void cTowerHeroSlot::setCollectionMode(bool on)
{
    // Both modes enable the button and the slot; only the price's visibility changes.
    if (m_priceButton != nullptr) {
        m_priceButton->setEnabledFlag(true);
        m_priceButton->m_showPrice = !on;
    }
    setEnabledFlag(true);
}

void cTowerHeroSlot::setDragHighlight(std::int32_t type)
{
    // Passing -1 ends the drag, and render falls back to the price button.
    m_highlightButton = nullptr;
    if (type == -1)
        return;
    m_highlightButton = getPriceButtonOfType(type);
    // The highlighted button is drawn without its price.
    if (m_highlightButton != nullptr)
        m_highlightButton->m_showPrice = false;
}

void cTowerHeroSlot::getScreenPosition(Engine::cVector2& out) const
{
    Engine::cVector2 p = m_position;
    if (m_background != nullptr) {
        // The anchor is set first so that the conversion uses this slot's anchor, and the offset
        // is added only after the conversion.
        m_background->setAnchor(m_anchor);
        m_background->applyAnchorToPoint(p);
    }
    out = p + m_offset;
}

void cTowerHeroSlot::placeButton(cTowerHeroSlotPublic& button, const Engine::cVector2& at) const
{
    // The button's own offset is zeroed so that the given point alone places it.
    button.setAnchor(m_anchor);
    button.setOffset(0.0f, 0.0f);
    button.setPosition(at.x, at.y);
}

void cTowerHeroSlot::placePriceButton()
{
    if (m_priceButton != nullptr)
        placeButton(*m_priceButton, m_position + m_offset);
}

void cTowerHeroSlot::render()
{
    const Engine::cVector2 p = m_position + m_offset;
    // During a drag, the dragged type's button replaces everything else, icons included.
    if (m_highlightButton != nullptr) {
        placeButton(*m_highlightButton, p);
        m_highlightButton->render();
        return;
    }
    // The empty-slot image is drawn only while no tower is assigned.
    if ((m_tower == nullptr || m_tower->m_id == -1) && m_background != nullptr)
        m_background->drawAt(p.x, p.y);
    if (m_priceButton == nullptr)
        return;
    placeButton(*m_priceButton, p);
    m_priceButton->render();
    // Icons are drawn over the button, and only when there is a button.
    drawIcons(p);
}

bool cTowerHeroSlot::hitTest(const Engine::cVector2& point)
{
    if (m_priceButton != nullptr) {
        // Buttons move only when they are placed, so this one is placed now and tested at the
        // slot's current position.
        placePriceButton();
        return m_priceButton->hitTest(point);
    }
    if (m_background == nullptr)
        return false;
    // The background is moved to the slot for the test, then put back where it was.
    const Engine::cVector2 saved = m_background->getPosition();
    m_background->setAnchor(m_anchor);
    m_background->setPosition(m_position + m_offset);
    const bool hit = m_background->hitTestScaled(point, 1.0f, 0.0f);
    m_background->setPosition(saved);
    return hit;
}

bool cTowerHeroSlot::onMouseButton(bool down)
{
    // Without a price button the click is not taken.
    return m_priceButton != nullptr && m_priceButton->onMouseButton(down);
}

void cTowerHeroSlot::setHover(bool hover)
{
    m_hover = hover;
    if (m_priceButton != nullptr)
        m_priceButton->setHover(hover);
}

void cTowerHeroSlot::setPrice(std::int32_t price)
{
    if (m_priceButton != nullptr)
        m_priceButton->setPrice(price);
}
