/*
 * Reads and writes the profile text of extra hero deck slots, one two-character entry per slot,
 * and builds the buttons that sell those slots. The text helpers count bought entries, find free
 * entries, decide which slot is next for sale and pad the text to a layout's slot count.
 * isAdditionalSlotForSale offers only a slot whose entry the text already holds, so
 * createAdditionalSlots must pad the text first. Prices are read by entry index from an
 * "additional_slots" XML list, and showExtraSlotOffer turns them into a button state and caption
 * for both button classes. Buying from the hero deck takes stars or coins from the game state,
 * records the slot through cGameState and asks the deck to refill.
 */
#include "ui/extradeckslots.h"

#include <algorithm>
#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/xmlvalues.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "ui/herodeck.h"
#include "ui/shopextendedview.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The lesson on buying an extra deck slot. */
constexpr std::uint32_t kBuySlotLesson = 4;

/** Whether entry i of the text reads as the digit alone: "d " or, at the end of an odd text, "d". */
bool entryIs(const std::string& text, std::size_t entry, char digit)
{
    // Entries are two characters apart, so entry 2 starts at character 4.
    const std::size_t at = entry * 2;
    if (at >= text.size() || text[at] != digit)
        return false;
    return at + 1 >= text.size() || text[at + 1] == ' ';
}

// Rounds up so that a final entry without its space still counts: "1 0" (size 3) and "1 0 " (size
// 4) both hold 2 entries, and an empty text holds 0.
std::size_t entryCount(const std::string& text) { return (text.size() + 1) / 2; }

} // namespace

std::string getAdditionalSlotsText()
{
    if (g_gameState == nullptr)
        return {};
    return Engine::cProfile::getString(getProfileKey(kKeyHeroTowersAdditional), std::string());
}

std::int32_t countBoughtSlots(std::int32_t limit)
{
    const std::string text = getAdditionalSlotsText();
    std::size_t entries = entryCount(text);
    // For text "1 1 0 " and limit 1, only entry 0 is checked and the result is 1.
    if (limit >= 0 && static_cast<std::size_t>(limit) < entries)
        entries = static_cast<std::size_t>(limit);
    std::int32_t bought = 0;
    for (std::size_t i = 0; i < entries; ++i)
        if (entryIs(text, i, '1'))
            ++bought;
    return bought;
}

std::int32_t findFreeAdditionalSlot(std::int32_t k)
{
    const std::string text = getAdditionalSlotsText();
    std::int32_t free = 0;
    // Only entries reading "0" are counted as free; a bought or damaged entry is skipped without
    // advancing the free count.
    for (std::size_t i = 0; i < entryCount(text); ++i) {
        if (!entryIs(text, i, '0'))
            continue;
        if (free == k)
            return static_cast<std::int32_t>(i);
        ++free;
    }
    // No k-th free entry in the text, so the remaining free ones are taken to follow its end. For
    // "1 0 0 ": k = 1 returns 2 from the loop, k = 2 returns 3 and k = 3 returns 4.
    return static_cast<std::int32_t>(entryCount(text)) + std::max(k - free, 0);
}

bool isAdditionalSlotForSale(std::int32_t extraSlotIndex, std::int32_t bought)
{
    // With "1 0 0 " and one slot bought, entry 1 is for sale, entry 2 is not, and entry 3 is not
    // because the text holds no such entry.
    return extraSlotIndex == bought && extraSlotIndex >= 0 &&
           static_cast<std::size_t>(extraSlotIndex) < entryCount(getAdditionalSlotsText());
}

void createAdditionalSlots(std::int32_t count)
{
    if (g_gameState == nullptr || count <= 0)
        return;
    count = std::min(count, kMostExtraSlots);
    std::string text = getAdditionalSlotsText();
    if (entryCount(text) >= static_cast<std::size_t>(count))
        return;
    // An odd text ends in an entry without its space: complete it first.
    if (text.size() % 2 != 0)
        text += ' ';
    // Text "1 0" with count 4 becomes "1 0 " and then "1 0 0 0 "; the entries already present are
    // kept unchanged.
    while (entryCount(text) < static_cast<std::size_t>(count))
        text += "0 ";
    Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), text);
}

sExtraSlotPrices readExtraSlotPrices(const Engine::iXML* additionalSlots, std::int32_t extraSlotIndex)
{
    sExtraSlotPrices prices;
    Engine::iXML* entry = nullptr;
    // A negative index, a missing list or a missing child leaves both prices at 0.
    if (additionalSlots != nullptr && extraSlotIndex >= 0 && additionalSlots->getChildAt(static_cast<std::size_t>(extraSlotIndex), entry) &&
        entry != nullptr) {
        gfxReadInt(*entry, L"price_stars", prices.stars);
        gfxReadInt(*entry, L"price_coins", prices.coins);
    }
    return prices;
}

void showExtraSlotOffer(guiButtonEx& button, std::int32_t extraSlotIndex, std::int32_t bought, const sExtraSlotPrices& prices)
{
    // Any slot except the next one in order is shown locked and cannot be pressed.
    if (!isAdditionalSlotForSale(extraSlotIndex, bought)) {
        button.setState(kExtraSlotLocked);
        button.setEnabledFlag(false);
        button.updateImage();
        return;
    }
    // A slot priced in both currencies is sold for coins.
    if (prices.stars != 0)
        button.setState(kExtraSlotStars);
    // When neither price is set, the button keeps the state it already had.
    if (prices.coins != 0)
        button.setState(kExtraSlotCoins);
    showExtraSlotPrice(button, prices);
}

void showExtraSlotPrice(guiButtonEx& button, const sExtraSlotPrices& prices)
{
    if (button.getState() != kExtraSlotLocked)
        button.setCaption(std::to_wstring(button.getState() == kExtraSlotCoins ? prices.coins : prices.stars), 0);
}

cAdditionalSlotInHeroDeck::cAdditionalSlotInHeroDeck(std::int32_t id, const Engine::iXML& additionalSlot, const std::string& child,
                                                     std::int32_t extraSlotIndex)
    : guiButtonEx(id, &additionalSlot, child), m_extraSlotIndex(extraSlotIndex)
{
    const Engine::iXML* settings = Engine::xmlChild(&additionalSlot, "slots_settings");
    const sExtraSlotPrices prices = readExtraSlotPrices(Engine::xmlChild(settings, "additional_slots"), m_extraSlotIndex);
    m_priceStars = prices.stars;
    m_priceCoins = prices.coins;
    // Without "slots_settings" the button keeps the state it was loaded with and only gets its
    // price caption.
    if (settings != nullptr)
        showExtraSlotOffer(*this, m_extraSlotIndex, countBoughtSlots(), prices);
    else
        showExtraSlotPrice(*this, prices);
}

cAdditionalSlotInHeroDeck::~cAdditionalSlotInHeroDeck() = default;

std::int32_t cAdditionalSlotInHeroDeck::update(float dt)
{
    bool glow = false;
    // The glow is shown only on a stars button, and only while the buy-slot lesson step is at
    // progress 1.
    if (getState() == kStars)
        if (const cTutorialManager* lessons = getTutorialManager())
            if (const cTutorial* step = lessons->findStep(kBuySlotLesson))
                glow = step->getProgress() == 1;
    setGlowActive(glow);
    return guiButtonEx::update(dt);
}

// The balances and the profile text change in memory; the shop saves them
// when it is left.
void cAdditionalSlotInHeroDeck::buy(cHeroDeck* deck)
{
    if (deck == nullptr || g_gameState == nullptr)
        return;
    const bool stars = getState() == kStars;
    // A locked button buys nothing.
    if (!stars && getState() != kCoins)
        return;
    const std::int32_t price = stars ? m_priceStars : m_priceCoins;
    const std::int32_t balance = stars ? g_gameState->getStars() : g_gameState->getCoins();
    // For example, a price of 30 with a balance of 50 leaves 20; a price of 60 with a balance of
    // 50 only triggers the shop's shortage notice.
    if (price > balance) {
        if (stars)
            cShopExtendedView::notEnoughStars(true);
        else
            cShopExtendedView::notEnoughCoins(true);
        return;
    }
    if (stars)
        g_gameState->setStars(balance - price);
    else
        g_gameState->setCoins(balance - price);
    // Negative indexes and totals are passed on as 0.
    cGameState::setAdditionalSlotBought(static_cast<unsigned>(m_extraSlotIndex < 0 ? 0 : m_extraSlotIndex),
                                        static_cast<unsigned>(deck->getSlotsTotal() < 0 ? 0 : deck->getSlotsTotal()));
    // The extra slot becomes one more slot in use, and the deck's refill flag makes it rebuild its
    // slots.
    deck->setSlotsInUse(deck->getSlotsInUse() + 1);
    deck->setNeedsRefill(true);
    deck->setSelectionResetDone(false);
    // Only a stars purchase moves the buy-slot lesson on: its step is set to progress 2 and the
    // lesson is marked completed.
    if (!stars)
        return;
    if (cTutorialManager* lessons = getTutorialManager()) {
        if (cTutorial* step = lessons->findStep(kBuySlotLesson); step != nullptr && step->getProgress() != 2)
            step->setProgress(2);
        lessons->markCompleted(kBuySlotLesson);
    }
}

void onAdditionalSlotReleased(guiObject* button)
{
    // Listeners on other button types are ignored.
    auto* slot = dynamic_cast<cAdditionalSlotInHeroDeck*>(button);
    if (slot == nullptr)
        return;
    // The data registered with this listener for "release" is taken as the deck to buy into.
    slot->buy(reinterpret_cast<cHeroDeck*>(button->getData("release", &onAdditionalSlotReleased)));
}

cAdditionalSlotInMissionGoalView::cAdditionalSlotInMissionGoalView(std::int32_t id, const Engine::iXML* parent, const std::string& child,
                                                                   std::int32_t extraSlotIndex)
    : guiButtonEx(id, parent, child), m_extraSlotIndex(extraSlotIndex)
{
    const Engine::iXML* prices = Engine::xmlChild(Engine::xmlChild(parent, "slots_settings"), "additional_slots");
    // Without a price list the button keeps the state it was loaded with and gets no caption.
    if (prices != nullptr)
        showExtraSlotOffer(*this, m_extraSlotIndex, countBoughtSlots(), readExtraSlotPrices(prices, m_extraSlotIndex));
}

cAdditionalSlotInMissionGoalView::~cAdditionalSlotInMissionGoalView() = default;
