/*
 * Shows one real-money pack's price and amount on its bank button, read from the purchase record
 * under its key.
 */
#include "ui/buywithrealmoney.h"

#include "app/purchases.h"
#include "gui/button.h"
#include "gui/configurableunion.h"
#include "profile.h"

#include "safeguards.h"

void cBuyWithRealMoney::setButton(cConfigurableGuiUnion* button, bool registered)
{
    cCommandHandler::setButton(button, registered);
    // Filling the button at once means it shows its texts before the first regular refresh.
    refreshView(0.0f);
}

void cBuyWithRealMoney::refreshView(float dt)
{
    (void)dt;
    if (m_button == nullptr || g_purchases == nullptr)
        return;
    const cPurchaseRecord record = g_purchases->getPurchase(m_purchaseKey);
    // "no_ads" stays visible while the profile's "ads_disabled" is 0 or missing.
    if (guiObject* noAds = m_button->getChild("no_ads"))
        noAds->setVisibleFlag(Engine::cProfile::getInt("ads_disabled", 0) == 0);
    auto* buy = dynamic_cast<guiButton*>(m_button->getChild("buy"));
    if (buy == nullptr)
        return;
    // Caption 0 holds the price and caption 1 the amount: an amount of 100 with a bonus of 20
    // reads "100+20".
    buy->setCaption(record.price, 0);
    std::wstring amount = std::to_wstring(record.amount);
    if (record.bonus != 0)
        amount += L"+" + std::to_wstring(record.bonus);
    buy->setCaption(amount, 1);
}

void cBuyWithRealMoney::execute(const std::string& command)
{
    // The store is not reached from here: the pack is only looked up.
    if (command == "buy" && g_purchases != nullptr)
        (void)g_purchases->getPurchase(m_purchaseKey);
}
