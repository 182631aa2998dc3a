/*
 * Draws the slot that follows a dragged hero tower, putting the background for the tower's hero
 * kind under the base slot's icons. loadSlots builds up to four kind sprites from the children of
 * "slots". setTower copies the tower, hands the copy to the base class and picks the matching
 * background. The collection-page variant draws the kind background and, when there is no tower,
 * the empty-slot icon, without the base slot's icons.
 */
#include "ui/floatedslot.h"

#include "gfx/sprite.h"
#include "xml.h"

#include "safeguards.h"

cFloatedSlot::cFloatedSlot(const Engine::iXML* node) : cTowerHeroSlotBase(0, Engine::cVector2(), Engine::cVector2())
{
    if (node != nullptr)
        loadSlots(*node);
}

cFloatedSlot::~cFloatedSlot() = default;

void cFloatedSlot::loadSlots(const Engine::iXML& node)
{
    const Engine::iXML* slots = Engine::xmlChild(&node, "slots");
    if (slots == nullptr)
        return;
    // Children past the fourth are ignored.
    const std::size_t count = std::min<std::size_t>(slots->getChildCount(), kKindCount);
    for (std::size_t i = 0; i < count; ++i) {
        Engine::iXML* child = nullptr;
        if (!slots->getChildAt(i, child) || child == nullptr)
            continue;
        // The current background may be the sprite about to be replaced, so the pointer is cleared
        // first to keep it from pointing at a deleted sprite.
        if (m_currentBackground == m_backgrounds[i].get())
            m_currentBackground = nullptr;
        m_backgrounds[i] = std::make_unique<gfxSprite>(*child);
    }
}

gfxSprite* cFloatedSlot::getKindBackground(std::int32_t kind) const
{
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    return m_backgrounds[static_cast<std::size_t>(kind)].get();
}

// A hero kind past the four backgrounds keeps the background it had: it is
// never used as an index.
void cFloatedSlot::setTower(cHeroTowerProperties* tower)
{
    if (tower == nullptr)
        return;
    m_shownTower = *tower;
    // The base class receives the address of the member copy, which stays valid for as long as
    // this slot exists, whatever happens to the caller's tower.
    cTowerHeroSlotBase::setTower(&m_shownTower);
    if (m_shownTower.m_id >= 0 && m_shownTower.m_id < kKindCount)
        m_currentBackground = getKindBackground(m_shownTower.m_id);
}

void cFloatedSlot::drawBackground()
{
    if (m_currentBackground == nullptr)
        return;
    const Engine::cVector2 p = m_position + m_offset;
    m_currentBackground->drawAt(p.x, p.y);
}

void cFloatedSlot::render()
{
    drawBackground();
    cTowerHeroSlotBase::render();
}

cCollectionPageFloatedSlot::cCollectionPageFloatedSlot(const Engine::iXML* node) : cFloatedSlot(node) {}

cCollectionPageFloatedSlot::~cCollectionPageFloatedSlot() = default;

void cCollectionPageFloatedSlot::render()
{
    drawBackground();
    // An id of -1 is treated like having no tower, so the empty-slot icon is drawn.
    if ((m_tower == nullptr || m_tower->m_id == -1) && m_background != nullptr) {
        const Engine::cVector2 p = m_position + m_offset;
        m_background->drawAt(p.x, p.y);
    }
}
