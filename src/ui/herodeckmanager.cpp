#include "ui/herodeckmanager.h"

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "gui/pointer.h"
#include "game/game.h"
#include "game/towersbar.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/floatedslot.h"
#include "ui/heroslots.h"
#include "ui/towerslist.h"

#include "safeguards.h"

namespace {

/** The lesson of the hero page. */
constexpr std::uint32_t kHeroPageLesson = 12;

/** The progress of the hero page's lesson once a drag landed. */
constexpr std::int32_t kDraggedProgress = 3;

void advanceLesson()
{
    cTutorialManager* tutorial = getTutorialManager();
    if (cTutorial* step = tutorial != nullptr ? tutorial->findStep(kHeroPageLesson) : nullptr)
        step->setProgress(kDraggedProgress);
}

// The deck is already in the game state; only a mission loaded behind the
// shop has a towers bar whose hero slots must show it. A shop opened from
// the selection screen touches no game object.
void refreshTowersBar()
{
    if (g_game == nullptr || g_game->m_towersBar == nullptr)
        return;
    cTowersBarV1& bar = *g_game->m_towersBar;
    bar.refreshSlots();
    bar.getHeroSlots().rebuildSlots();
    bar.update(0.0f, nullptr);
}

} // namespace

cHeroDeckManager::cHeroDeckManager() = default;

cHeroDeckManager::~cHeroDeckManager() = default;

void cHeroDeckManager::update(float dt)
{
    (void)dt;
    processDrag(m_deck, m_collection, m_draggedFromDeck, &cHeroDeckManager::createDeckFloatedSlot);
    processDrag(m_collection, m_deck, m_draggedFromCollection, &cHeroDeckManager::createCollectionFloatedSlot);
    Engine::cVector2 pointer;
    isPointerDown(0, &pointer);
    for (const auto& slot : {m_draggedFromDeck, m_draggedFromCollection})
        if (slot)
            slot->setPosition(pointer.x, pointer.y);
}

void cHeroDeckManager::render()
{
    if (m_draggedFromDeck)
        m_draggedFromDeck->render();
    if (m_draggedFromCollection)
        m_draggedFromCollection->render();
}

// An empty deck slot (id -1) can be picked up, but no list is ever asked to
// take it: a collection would gain an entry that is no tower at all.
bool cHeroDeckManager::transfer(cTowersListControl* source, cTowersListControl* target, const Engine::cVector2& point,
                                const cHeroTowerProperties& tower)
{
    if (tower.m_id == -1)
        return false;
    cHeroTowerProperties displaced(-1, 0.0f, 0, 0);
    if (!target->dropTower(point, tower, displaced))
        return false;
    source->replaceDraggedTower(true, displaced);
    return true;
}

void cHeroDeckManager::processDrag(cTowersListControl* source, cTowersListControl* target, std::shared_ptr<cFloatedSlot>& dragged,
                                   tFactory factory)
{
    if (source == nullptr || target == nullptr)
        return;
    const std::int32_t state = source->getDragState();
    if (state == 1) {
        if (!dragged && factory != nullptr)
            dragged = (this->*factory)();
        if (dragged)
            target->showDragOver(dragged->getPosition());
        return;
    }
    if (state != 0 && state != 2 && state != 3)
        return;
    if (!dragged)
        return;
    const std::shared_ptr<cFloatedSlot> slot = std::move(dragged);
    dragged.reset();
    const cHeroTowerProperties* tower = slot->getTower();
    if (tower == nullptr)
        return;
    // A copy: the drop rebuilds the lists that the slot's tower came from.
    const cHeroTowerProperties moved = *tower;
    if (!transfer(source, target, slot->getPosition(), moved))
        return;
    advanceLesson();
    refreshTowersBar();
}

void cHeroDeckManager::moveSelected(cTowersListControl* source, cTowersListControl* target, const std::shared_ptr<cFloatedSlot>& slot)
{
    if (source == nullptr || target == nullptr || !slot)
        return;
    const cHeroTowerProperties* tower = slot->getTower();
    if (tower != nullptr) {
        const cHeroTowerProperties moved = *tower;
        const Engine::cVector2 centre = target->getSlotCenter(target->getMoveTargetIndex());
        target->setForceDrop(true);
        const bool accepted = transfer(source, target, centre, moved);
        target->setForceDrop(false);
        if (accepted)
            refreshTowersBar();
    }
    m_draggedFromDeck.reset();
    m_draggedFromCollection.reset();
}

std::shared_ptr<cFloatedSlot> cHeroDeckManager::createDeckFloatedSlot() const
{
    if (m_deck == nullptr)
        return nullptr;
    return m_deck->createFloatedSlot();
}

std::shared_ptr<cFloatedSlot> cHeroDeckManager::createCollectionFloatedSlot() const
{
    if (m_collection == nullptr)
        return nullptr;
    return m_collection->createFloatedSlot();
}
