#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/towerheroslotbase.h"
#include "ui/towerslot.h"

namespace Engine {
class iXML;
}

/** A tower slot used as the price button of a hero slot: placed by the slot that holds it. */
class cTowerHeroSlotPublic : public cTowerSlot {
public:
    using cTowerSlot::cTowerSlot;
};

/**
 * One deck slot of the towers bar: the slot's hero tower with the price
 * button of its type, the empty-slot image while the slot is empty, and
 * while a hero tower is dragged over it only the dragged type's button.
 * The hero tower belongs to the game state's deck.
 */
class cTowerHeroSlot : public cTowerHeroSlotBase {
public:
    static constexpr std::int32_t kTypes = 4;

    cTowerHeroSlot(std::int32_t id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta);
    ~cTowerHeroSlot() override;

    /** "deep", then one price button per child (types 0 .. 3) priced from the world's towers table. */
    void loadLayout(const Engine::iXML& slots, std::int32_t world);
    /** Shows the tower (null or empty: no icons, no price button). */
    void setHeroTower(cHeroTowerProperties* tower);
    void setSprite(gfxSprite* sprite) { setBackground(sprite); }
    void setAnchor(std::int32_t anchor) override;
    /** In collection mode the price is hidden; the slot stays enabled. */
    void setCollectionMode(bool on);
    /** The type of a tower dragged over the slot; -1 none. */
    void setDragHighlight(std::int32_t type);
    void getScreenPosition(Engine::cVector2& out) const;
    void placePriceButton();
    void setPrice(std::int32_t price);

    void render() override;
    bool hitTest(const Engine::cVector2& point) override;
    bool onMouseButton(bool down) override;
    void setHover(bool hover) override;

    cTowerHeroSlotPublic* getPriceButton() const { return m_priceButton; }
    cTowerHeroSlotPublic* getHighlightButton() const { return m_highlightButton; }
    cTowerHeroSlotPublic* getPriceButtonOfType(std::int32_t type) const;

private:
    void placeButton(cTowerHeroSlotPublic& button, const Engine::cVector2& at) const;

    cTowerHeroSlotPublic* m_priceButton = nullptr;
    cTowerHeroSlotPublic* m_highlightButton = nullptr;
    std::array<std::unique_ptr<cTowerHeroSlotPublic>, kTypes> m_priceButtons;
};
