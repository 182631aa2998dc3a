/*
 * Confirmation dialogs for buying an extra hero slot with stars or coins, plus a notice for a
 * short balance. The base loads its layout, keeps the caption as a template, and wires "close_btn"
 * and "buy_btn" to static handlers. Those handlers recover the dialog from the pointer stored with
 * each listener. setPrice fills the template from the game state, and buy pays, records the slot
 * in the game state and rebuilds the owning slots.
 */
#include "ui/buyheroslotsdlg.h"

#include <algorithm>
#include <string>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/bankdialog.h"
#include "ui/herotowerslotadditional.h"
#include "ui/heroslots.h"

#include "safeguards.h"

namespace {

// The tutorial lesson marked complete after a slot is bought with stars.
constexpr std::uint32_t kBuySlotLesson = 4;

} // namespace

cBuyHeroSlotsDlgBase::cBuyHeroSlotsDlgBase(cHeroSlots* owner, const char* fileName) : m_owner(owner)
{
    loadDialogLayout(*this, fileName);
    if (const auto* caption = dynamic_cast<const guiText*>(getChild("caption")))
        m_captionTemplate = caption->getText();
}

cBuyHeroSlotsDlgBase::~cBuyHeroSlotsDlgBase() = default;

void cBuyHeroSlotsDlgBase::onLoaded()
{
    // The dialog's address is the listener's data. onClose and onBuy read it back with getData
    // under the same event name and handler, so the two must stay in step.
    const auto self = reinterpret_cast<std::intptr_t>(this);
    addActionListener("close_btn", "release", &cBuyHeroSlotsDlgBase::onClose, self);
    addActionListener("buy_btn", "release", &cBuyHeroSlotsDlgBase::onBuy, self);
}

void cBuyHeroSlotsDlgBase::onClose(guiObject* widget)
{
    // If no data is stored under this handler, the click does nothing.
    if (auto* self = reinterpret_cast<cBuyHeroSlotsDlgBase*>(widget->getData("release", &cBuyHeroSlotsDlgBase::onClose)))
        self->close();
}

void cBuyHeroSlotsDlgBase::onBuy(guiObject* widget)
{
    if (auto* self = reinterpret_cast<cBuyHeroSlotsDlgBase*>(widget->getData("release", &cBuyHeroSlotsDlgBase::onBuy)))
        self->onConfirm();
}

bool cBuyHeroSlotsDlgBase::replaceFirst(std::wstring& text, const std::wstring& placeholder, std::int32_t value)
{
    // Only the first occurrence is replaced: "%dp for %da" with price 50 and balance 20 becomes
    // "50 for 20".
    const std::size_t at = text.find(placeholder);
    if (at == std::wstring::npos)
        return false;
    text.replace(at, placeholder.size(), std::to_wstring(value));
    return true;
}

// Any currency other than kCoins reads the stars balance.
std::int32_t cBuyHeroSlotsDlgBase::balance(std::int32_t currency)
{
    if (g_gameState == nullptr)
        return 0;
    return currency == kCoins ? g_gameState->getCoins() : g_gameState->getStars();
}

void cBuyHeroSlotsDlgBase::showCaption(const std::wstring& text)
{
    if (auto* caption = dynamic_cast<guiText*>(getChild("caption")))
        caption->setText(text);
}

void cBuyHeroSlotsDlgBase::setPrice(std::int32_t price, std::int32_t currency)
{
    m_price = price;
    // m_price is updated even when the caption cannot be filled; the caption then keeps its
    // previous text.
    if (getChild("caption") == nullptr || g_gameState == nullptr)
        return;
    std::wstring text = m_captionTemplate;
    replaceFirst(text, L"%dp", price);
    replaceFirst(text, L"%da", balance(currency));
    showCaption(text);
}

// The price argument is ignored and m_price is left as it was.
void cNotEnoughDlg::setPrice(std::int32_t, std::int32_t currency)
{
    if (getChild("caption") == nullptr || g_gameState == nullptr)
        return;
    std::wstring text = m_captionTemplate;
    replaceFirst(text, L"%cur", balance(currency));
    showCaption(text);
}

// A short balance buys nothing. The game state keeps a purchase until its
// next save.
bool cBuyHeroSlotsDlgBase::buy(std::int32_t currency)
{
    // The dialog closes before any check, so it closes on failure as well.
    close();
    // Without its slots nothing could record the purchase: nothing is paid.
    if (g_gameState == nullptr || m_owner == nullptr || m_extraSlotIndex < 0)
        return false;
    const std::int32_t have = balance(currency);
    // A short balance deducts nothing and records no slot.
    if (have < m_price) {
        // The bank, where a screen has one, opens on the page that tops this currency up.
        if (cBankDialog* bank = getBankDialog())
            bank->showNotEnough(currency == kCoins ? "buy_page" : "conversion_page", true);
        return false;
    }
    if (currency == kCoins)
        g_gameState->setCoins(have - m_price);
    else
        g_gameState->setStars(have - m_price);
    // Extra slots are the total minus the base slots in use, clamped at 0: a total of 6 with 4
    // base slots in use gives 2.
    const auto extra = static_cast<unsigned>(std::max(m_owner->m_slotsTotal - m_owner->m_baseSlotsInUse, 0));
    cGameState::setAdditionalSlotBought(static_cast<unsigned>(m_extraSlotIndex), extra);
    // The count goes up before the rebuild, so the rebuilt slots include the new one.
    ++m_owner->m_slotsInUse;
    m_owner->rebuildSlots();
    return true;
}

void cBuyHeroSlotsByCoins::onConfirm() { buy(kCoins); }

void cBuyHeroSlotsByStars::onConfirm()
{
    // g_gameState is known to be non-null below, because buy returns true only when it exists.
    if (!buy(kStars))
        return;
    cTutorialManager* manager = g_gameState->getTutorialManager();
    if (manager == nullptr)
        return;
    // The step's progress is set to 2 only if it differs, but the lesson is marked completed even
    // when no step is found.
    if (cTutorial* step = manager->findStep(kBuySlotLesson); step != nullptr && step->getProgress() != 2)
        step->setProgress(2);
    manager->markCompleted(kBuySlotLesson);
}
