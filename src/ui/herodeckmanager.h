#pragma once

#include <memory>

#include "vector2.h"

class cFloatedSlot;
class cTowersListControl;
class cHeroTowerProperties;

/**
 * Moves hero towers between the hero page's deck and collection, by a drag
 * (a floated slot follows the pointer and the other list shows where the
 * tower would land) or by the page's "move" button. The lists write every
 * accepted change into the game state; the manager then brings the towers
 * bar of a mission loaded behind the shop up to date.
 */
class cHeroDeckManager {
public:
    /** Makes the floated slot of a list's selected item; may make none. */
    using tFactory = std::shared_ptr<cFloatedSlot> (cHeroDeckManager::*)() const;

    cHeroDeckManager();
    virtual ~cHeroDeckManager();

    void setDeck(cTowersListControl* deck) { m_deck = deck; }
    void setCollection(cTowersListControl* collection) { m_collection = collection; }

    /** The drags out of the deck and out of the collection, then the dragged slots follow pointer 0. */
    void update(float dt);
    /** The dragged slots, above everything the page drew before. */
    void render();

    /**
     * One frame of a drag from source into target: the source's drag state 1
     * makes the floated slot and shows the drop place; 0, 2 and 3 end the
     * drag (the drop is tried and the floated slot released); any other
     * state does nothing.
     */
    void processDrag(cTowersListControl* source, cTowersListControl* target, std::shared_ptr<cFloatedSlot>& dragged, tFactory factory);
    /** Moves the floated slot's tower into the target's move place, without a drag; the tutorial is not advanced. */
    void moveSelected(cTowersListControl* source, cTowersListControl* target, const std::shared_ptr<cFloatedSlot>& slot);

    std::shared_ptr<cFloatedSlot> createDeckFloatedSlot() const;
    std::shared_ptr<cFloatedSlot> createCollectionFloatedSlot() const;

    cTowersListControl* getDeck() const { return m_deck; }
    cTowersListControl* getCollection() const { return m_collection; }
    const std::shared_ptr<cFloatedSlot>& getDraggedFromDeck() const { return m_draggedFromDeck; }
    const std::shared_ptr<cFloatedSlot>& getDraggedFromCollection() const { return m_draggedFromCollection; }

    cHeroDeckManager(const cHeroDeckManager&) = delete;
    cHeroDeckManager& operator=(const cHeroDeckManager&) = delete;

private:
    /** Asks the target to take the tower at the point; on acceptance the source gives up its dragged tower. */
    static bool transfer(cTowersListControl* source, cTowersListControl* target, const Engine::cVector2& point,
                         const cHeroTowerProperties& tower);

    cTowersListControl* m_deck = nullptr;
    cTowersListControl* m_collection = nullptr;
    std::shared_ptr<cFloatedSlot> m_draggedFromDeck;
    std::shared_ptr<cFloatedSlot> m_draggedFromCollection;
};
