#pragma once

#include <cstdint>
#include <memory>

#include "ui/towerslist.h"

class cSlotAvailability;

/**
 * The hero deck of the hero page: deck slots 1 .. in use, then a button per
 * extra slot still for sale. A tower dropped on a slot in use replaces the
 * slot's tower, which goes back where the dropped one came from.
 */
class cHeroDeck : public cTowersListControl {
public:
    cHeroDeck();
    ~cHeroDeck() override;

    void update(float dt) override;
    bool dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    void replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced) override;
    void showDragOver(const Engine::cVector2& point) override;
    /** The first slot in use without a tower; -1 for none. */
    std::int32_t getMoveTargetIndex() const override;
    void buildSlots(const Engine::iXML* node) override;
    void fillSlots() override;
    cHeroTowerProperties placeTower(std::int32_t index, const cHeroTowerProperties& tower) override;
    /** The bought entries of "hero_towers_additional". */
    std::int32_t getAdditionalSlotsCount() const override;

    /** The entry index of the k-th extra slot still for sale. */
    static std::int32_t findFreeAdditionalSlot(std::int32_t k);

    cSlotAvailability* getSlotAvailability() const { return m_slotAvailability.get(); }

private:
    /** Achievement 10 at the share of slots in use; a deck without slots reports nothing. */
    void reportTeamProgress() const;

    std::unique_ptr<cSlotAvailability> m_slotAvailability;
};
