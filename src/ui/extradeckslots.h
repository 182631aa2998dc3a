#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"

class cHeroDeck;

/**
 * @file
 * The extra hero deck slots: the profile text "hero_towers_additional" holds
 * one two-character entry per extra slot, "1 " for a bought one and "0 " for
 * one still for sale. The deck list, the towers bar's hero slots and the
 * mission start view all read it through these helpers. An entry is read on
 * its own: only "1" counts as bought and only "0" as free, so that a damaged
 * text (odd length, other characters) never makes a slot appear bought.
 */

/** No deck has more extra slots than this: an entry past them names no slot. */
constexpr std::int32_t kMostExtraSlots = 256;

/** The profile text; empty without a game state. */
std::string getAdditionalSlotsText();
/**
 * The bought entries among the first `limit` entries (every entry when
 * `limit` is negative); 0 without a game state.
 */
std::int32_t countBoughtSlots(std::int32_t limit = -1);
/**
 * The entry index of the k-th free entry (from 0). When the text holds fewer
 * free entries, the index past its end that the k-th would have (entries
 * missing at the end count as free): two buttons never share one entry.
 */
std::int32_t findFreeAdditionalSlot(std::int32_t k);
/**
 * Whether the extra slot of that entry index can be bought now: it is the
 * next one in order (the number bought) and the text holds its entry.
 */
bool isAdditionalSlotForSale(std::int32_t extraSlotIndex, std::int32_t bought);
/**
 * Makes the text hold `count` entries: an empty text gets `count` free
 * entries, a shorter one (written by an older layout) free entries at its
 * end; a longer one is kept. Nothing for a count below 1 (a layout with more
 * slots in use than in all) or without a game state; at most kMostExtraSlots.
 */
void createAdditionalSlots(std::int32_t count);

/** The states of an extra slot's button, wherever it shows: sold for stars, for coins, or not yet for sale. */
constexpr std::int32_t kExtraSlotStars = 0;
constexpr std::int32_t kExtraSlotCoins = 1;
constexpr std::int32_t kExtraSlotLocked = 2;

/** The prices of one extra slot; 0 where its entry gives none. */
struct sExtraSlotPrices {
    std::int32_t stars = 0;
    std::int32_t coins = 0;
};

/** The prices of entry `extraSlotIndex` of an "additional_slots" list (null: none). */
sExtraSlotPrices readExtraSlotPrices(const Engine::iXML* additionalSlots, std::int32_t extraSlotIndex);

/**
 * Shows on the button how the extra slot is sold, as every view of the deck
 * shows it: locked and disabled unless it is the next for sale (`bought`
 * extra slots bought), else the stars price or, when it has one, the coins
 * price. The caption shows that price unless the button is locked.
 */
void showExtraSlotOffer(guiButtonEx& button, std::int32_t extraSlotIndex, std::int32_t bought, const sExtraSlotPrices& prices);
/** The caption of a button that is not locked: the price of its state. */
void showExtraSlotPrice(guiButtonEx& button, const sExtraSlotPrices& prices);

/**
 * The button of a deck slot still for sale on the hero page: state 0 sold
 * for stars, 1 for coins, 2 not yet for sale (an earlier slot must be bought
 * first). Only the slot whose entry index equals the number of bought slots
 * can be bought.
 */
class cAdditionalSlotInHeroDeck : public guiButtonEx {
public:
    static constexpr std::int32_t kStars = kExtraSlotStars;
    static constexpr std::int32_t kCoins = kExtraSlotCoins;
    static constexpr std::int32_t kLocked = kExtraSlotLocked;

    /** The button from the node's child; prices from "slots_settings"/"additional_slots" at the entry index. */
    cAdditionalSlotInHeroDeck(std::int32_t id, const Engine::iXML& additionalSlot, const std::string& child,
                              std::int32_t extraSlotIndex);
    ~cAdditionalSlotInHeroDeck() override;

    /** The glow shows the stars slot during the lesson on buying one; returns the id. */
    std::int32_t update(float dt) override;
    /**
     * Pays the price of the button's state and turns the slot into a deck
     * slot at the deck's next update; a short balance only flashes the
     * shop's counter. Nothing without a deck or a game state, or when locked.
     */
    void buy(cHeroDeck* deck);

    std::int32_t getPriceCoins() const { return m_priceCoins; }
    std::int32_t getPriceStars() const { return m_priceStars; }
    std::int32_t getExtraSlotIndex() const { return m_extraSlotIndex; }

private:
    std::int32_t m_priceCoins = 0;
    std::int32_t m_priceStars = 0;
    std::int32_t m_extraSlotIndex = 0;
};

/** The "release" listener of the deck's extra-slot buttons; its data is the deck. */
void onAdditionalSlotReleased(guiObject* button);

/**
 * The mission start view's button of a deck slot not in use. It buys
 * nothing, but shows the slot as the shop and the towers bar sell it: its
 * price while it is the next for sale, locked otherwise (prices from the
 * parent's "slots_settings"/"additional_slots" at the entry index).
 */
class cAdditionalSlotInMissionGoalView : public guiButtonEx {
public:
    cAdditionalSlotInMissionGoalView(std::int32_t id, const Engine::iXML* parent, const std::string& child, std::int32_t extraSlotIndex);
    ~cAdditionalSlotInMissionGoalView() override;

    std::int32_t getExtraSlotIndex() const { return m_extraSlotIndex; }

private:
    std::int32_t m_extraSlotIndex = 0;
};
