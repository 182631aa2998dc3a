#pragma once

#include <array>
#include <memory>

#include "app/herotowerproperties.h"
#include "ui/towerheroslotbase.h"

namespace Engine {
class iXML;
}

class gfxSprite;

/**
 * The slot that follows the pointer while a hero tower is dragged: the
 * background of the tower's hero kind (0 to 3) under the slot's icons. It
 * keeps its own copy of the tower.
 */
class cFloatedSlot : public cTowerHeroSlotBase {
public:
    static constexpr std::int32_t kKindCount = 4;

    /** Kind backgrounds from the node's "slots" (null node: none). */
    explicit cFloatedSlot(const Engine::iXML* node);
    ~cFloatedSlot() override;

    void render() override;
    /** Shows a copy of the tower; a hero kind 0 to 3 picks its background. */
    void setTower(cHeroTowerProperties* tower) override;
    virtual void loadSlots(const Engine::iXML& node);

    gfxSprite* getCurrentBackground() const { return m_currentBackground; }
    gfxSprite* getKindBackground(std::int32_t kind) const;

    cFloatedSlot(const cFloatedSlot&) = delete;
    cFloatedSlot& operator=(const cFloatedSlot&) = delete;

protected:
    /** Draws the current kind background at the slot's place. */
    void drawBackground();

    gfxSprite* m_currentBackground = nullptr;
    std::array<std::unique_ptr<gfxSprite>, kKindCount> m_backgrounds;
    cHeroTowerProperties m_shownTower;
};

/** The hero page's floated slot: the kind background, or the empty slot icon for no tower. */
class cCollectionPageFloatedSlot : public cFloatedSlot {
public:
    explicit cCollectionPageFloatedSlot(const Engine::iXML* node);
    ~cCollectionPageFloatedSlot() override;

    void render() override;
};
