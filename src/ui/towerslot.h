#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/pricebutton.h"

class gfxFont;
class gfxSprite;

/**
 * A tower build button of the towers bar: a price button whose price plate
 * and text grey out while the mission's money does not cover the price. The
 * press itself is the click, so that the player can pull the tower out of
 * the bar without releasing over the button; a press is refused while the
 * money is short.
 */
class cTowerSlot : public cPriceButton {
public:
    /** The price button of the node, then its plates and the short-money text. */
    cTowerSlot(std::int32_t id, const Engine::iXML& node);
    /** The price button of the parent's child of that name; its slot parts only when the child exists. */
    cTowerSlot(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cTowerSlot() override;

    /** The button (its look following the money), then the plate and the price at the anchored image position. */
    void render() override;
    /** A press over the button counts as a click, with the click sound, while the money covers the price. */
    bool onMouseButton(bool down) override;
    /** "price_disabled" (font), "price_sprite" and "price_sprite_disabled" (sprites), each replacing the last. */
    void load(const Engine::iXML& node) override;
    /** The price button's price; the short-money text shows the same composed text. */
    void setPrice(std::int32_t price) override;
    /** The middle of the button image's top edge on screen; the point stays without an image. */
    void getTopCenter(Engine::cVector2& point) const override;

    /** Whether the mission's money covers the price (true without a game state). */
    bool isAffordable() const;

    bool m_showPrice = true;

    gfxFont* getPriceDisabledFont() const { return m_priceDisabledFont.get(); }
    gfxSprite* getPriceSprite() const { return m_priceSprite.get(); }
    gfxSprite* getPriceSpriteDisabled() const { return m_priceSpriteDisabled.get(); }

private:
    void renderPrice(bool affordable);

    std::unique_ptr<gfxFont> m_priceDisabledFont;
    std::unique_ptr<gfxSprite> m_priceSprite;
    std::unique_ptr<gfxSprite> m_priceSpriteDisabled;
};
