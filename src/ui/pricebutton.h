#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"

class cGlow;
class gfxAnimation2;
class gfxFont;
class guiManager;

/**
 * A button that carries a price: a price text (prefix, number, suffix) drawn
 * over its image from the layout's "price" child, a green glow of its own
 * that pulses on request, and, when asked, an enabled flag that follows
 * whether the mission's money covers the price.
 */
class cPriceButton : public guiButton {
public:
    /** The button of the node, then its price parts. */
    cPriceButton(std::int32_t id, const Engine::iXML& node);
    /** The button of the parent's child of that name, then the child's price parts when it exists. */
    cPriceButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cPriceButton() override;

    /** The glow, the money check, the button, then the price text at the anchored image position. */
    void render() override;
    /** The button's update, then the glow steps. */
    std::int32_t update(float dt) override;
    /** Reads only the price parts ("price" as a font with "string_before" and "string_after") and makes a new glow. */
    void load(const Engine::iXML& node) override;

    /** A price below 1 is stored as 0; the text becomes prefix, decimal digits, suffix (the texts translated). */
    virtual void setPrice(std::int32_t price);
    virtual std::int32_t getPrice() const { return m_price; }
    /** While on, every drawing enables the button exactly when the mission's money covers the price. */
    virtual void setCheckMoney(bool on) { m_checkMoney = on; }
    virtual void setGlowActive(bool on);
    /** The middle of the current image's top edge on screen; the point stays without a current image. */
    virtual void getTopCenter(Engine::cVector2& point) const;

    bool isCheckingMoney() const { return m_checkMoney; }
    gfxFont* getPriceFont() const { return m_priceFont.get(); }
    cGlow& getPriceGlow() const { return *m_priceGlow; }

protected:
    /** The enabled flag follows the money when the check is on and a game state exists. */
    void checkMoney();

    std::int32_t m_price = 0;
    bool m_checkMoney = false;
    std::unique_ptr<gfxFont> m_priceFont;
    std::unique_ptr<cGlow> m_priceGlow;
    std::wstring m_textBefore;
    std::wstring m_textAfter;
};

/**
 * An upgrade choice of the tower panel: the perk icon of the upgrade under
 * the button (its frame 1 when disabled) and a small "price_back" button
 * behind the price that keeps its place relative to the button's image. A
 * click on either counts as a click on the upgrade button.
 */
class cUpgradeButton : public cPriceButton {
public:
    /** The price button of the parent's child, its money check off, and the child's "price_back" with id 1 when it has one. */
    cUpgradeButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cUpgradeButton() override;

    /** Nothing without a current image; the icon, the button, the price back, then the price text. */
    void render() override;
    /** The upgrade button's own id when its price back was clicked, else the price button's result. */
    std::int32_t update(float dt) override;
    /** The button's image or the price back's. */
    bool hitTest(const Engine::cVector2& point) override;

    /** The perk's in-game icon; owned by the perk table. Null for none. */
    void setPerkIcon(gfxAnimation2* icon) { m_perkIcon = icon; }
    gfxAnimation2* getPerkIcon() const { return m_perkIcon; }
    guiButton* getPriceBack() const { return m_priceBack; }

private:
    gfxAnimation2* m_perkIcon = nullptr;
    /** Owned by m_widgets. */
    guiButton* m_priceBack = nullptr;
    Engine::cVector2 m_priceBackOffset;
    std::unique_ptr<guiManager> m_widgets;
};

/** A supply's button that also shows how many of the supply the player owns ("counter", a font). */
class cSupplyButtonWithCounter : public cPriceButton {
public:
    cSupplyButtonWithCounter(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cSupplyButtonWithCounter() override;

    /** The price button, then the counter at the anchored image position. */
    void render() override;
    /** Shows the profile count under a supply key index 28..33; nothing for other indexes, without a game state or a counter. */
    void refreshCounter(std::int32_t keyIndex);

    gfxFont* getCounter() const { return m_counter.get(); }

private:
    std::unique_ptr<gfxFont> m_counter;
};
