#pragma once

#include <cstdint>
#include <string>

#include "gui/templatedialog.h"

class cHeroSlots;

/**
 * Base of the confirmations of an extra hero slot: the caption is a template
 * whose placeholders are filled anew at every opening.
 */
class cBuyHeroSlotsDlgBase : public cTemplateDialog {
public:
    static constexpr std::int32_t kStars = 1;
    static constexpr std::int32_t kCoins = 2;

    cBuyHeroSlotsDlgBase(cHeroSlots* owner, const char* fileName);
    ~cBuyHeroSlotsDlgBase() override;

    /** "close_btn" closes; "buy_btn" confirms. */
    void onLoaded() override;
    /** The price; the caption's first "%dp" becomes the price, its first "%da" the balance of the currency. */
    virtual void setPrice(std::int32_t price, std::int32_t currency);
    virtual void onConfirm() { close(); }

    /** Replaces the first occurrence of the placeholder by the number; false when there is none. */
    static bool replaceFirst(std::wstring& text, const std::wstring& placeholder, std::int32_t value);

    cHeroSlots* m_owner = nullptr;
    std::int32_t m_price = 0;
    std::int32_t m_extraSlotIndex = 0;
    std::wstring m_captionTemplate;

protected:
    static std::int32_t balance(std::int32_t currency);
    void showCaption(const std::wstring& text);
    /** Pays with the currency, marks the extra slot bought and rebuilds the owner; false when short. */
    bool buy(std::int32_t currency);

private:
    static void onClose(guiObject* widget);
    static void onBuy(guiObject* widget);
};

class cBuyHeroSlotsByStars : public cBuyHeroSlotsDlgBase {
public:
    static constexpr const char* kFileName = "game/confirmation_buy_hero_deck_slot_by_stars.xml";
    explicit cBuyHeroSlotsByStars(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kFileName) {}
    /** Pays in stars; the lesson on buying a slot is then complete. */
    void onConfirm() override;
};

class cBuyHeroSlotsByCoins : public cBuyHeroSlotsDlgBase {
public:
    static constexpr const char* kFileName = "game/confirmation_buy_hero_deck_slot_by_coins.xml";
    explicit cBuyHeroSlotsByCoins(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kFileName) {}
    void onConfirm() override;
};

/** The notice that the stars do not cover an extra slot; both buttons close it. */
class cNotEnoughDlg : public cBuyHeroSlotsDlgBase {
public:
    static constexpr const char* kFileName = "game/confirmation_not_enough.xml";
    explicit cNotEnoughDlg(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kFileName) {}
    /** The caption's first "%cur" becomes the balance; the price is kept. */
    void setPrice(std::int32_t price, std::int32_t currency) override;
};
