#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/shopcolumns.h"

class cHeroCollection;
class cHeroDeck;
class cHeroDeckManager;

/**
 * The shop's hero column ("collections"): the hero collection and the hero
 * deck side by side. Towers move between them by drag and drop or by
 * selecting one and pressing "move", whose state shows the direction (0
 * deck to collection, 1 collection to deck). Input is taken only while the
 * page's tab is selected and no other screen locked the column.
 */
class cHeroTowersCollectionPage : public cShopColumnPage {
public:
    cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* control, std::string name);
    /** The deck, then the collection, then the deck manager go before the page. */
    ~cHeroTowersCollectionPage() override;

    /** The page's dragged slots are drawn last, above both lists. */
    void render() override;
    /** The base's clicked id; 0 while the column is locked. */
    std::int32_t update(float dt) override;
    /** The page, then the collection and the deck from "hero_collection" and "hero_deck", laid out on the screen. */
    void load(const Engine::iXML* node) override;
    void updateLayout() override;
    /** The tab, then "move". */
    void bindTabButton() override;

    /** The "release" listener of "move": moves the selected tower into the other list. */
    static void onMoveReleased(guiObject* button);

    cHeroCollection* getCollection() const { return m_collection.get(); }
    cHeroDeck* getDeck() const { return m_deck.get(); }
    cHeroDeckManager* getDeckManager() const { return m_deckManager.get(); }

    cHeroTowersCollectionPage(const cHeroTowersCollectionPage&) = delete;
    cHeroTowersCollectionPage& operator=(const cHeroTowersCollectionPage&) = delete;

private:
    /** Lays both lists out against the whole screen. */
    void layoutLists();
    /** Starts the page's lesson and points its hint at "move". */
    void updateLesson();
    /** The selection exchange, the state and enabling of "move", then the drags. */
    void updateLists(float dt);
    bool isLocked() const;

    std::unique_ptr<cHeroDeckManager> m_deckManager;
    std::unique_ptr<cHeroCollection> m_collection;
    std::unique_ptr<cHeroDeck> m_deck;
};
