#pragma once

#include <cstdint>

#include "ui/towerslist.h"

namespace Engine {
class iXML;
}

/**
 * The hero deck inside the mission start view: one slot per deck slot in
 * use with its hero tower, then one button per deck slot not yet in use. It
 * is for display only: the view draws it and never passes it input, so
 * nothing can be dragged, selected or bought from it. It also tells the view
 * whether the deck holds any hero.
 */
class cMissionHeroes : public cTowersListControl {
public:
    cMissionHeroes();
    ~cMissionHeroes() override;

    /** Builds the list from the current world's entry of "heroes_deck" and places it against the screen; no slot widgets yet. */
    void buildSlots(const Engine::iXML* node) override;
    /** Rebuilds the slot widgets from the game state's deck and records whether it holds a hero. */
    void fillSlots() override;
    /** Bought extra deck slots; 0 without a game state. */
    std::int32_t getAdditionalSlotsCount() const override;

    /** Places the list against the whole screen, as the view and the build do. */
    void layoutOnScreen();

    /** A filled deck slot holds a hero tower; never cleared. */
    bool m_hasDeckHero = false;
};
