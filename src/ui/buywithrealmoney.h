#pragma once

#include <string>

#include "gui/commandhandler.h"

/**
 * The command behind one pack of the bank: it shows the pack's price and
 * amount (with a running sale's bonus). No purchase is made: "buy" only looks
 * the pack up.
 */
class cBuyWithRealMoney : public cCommandHandler {
public:
    explicit cBuyWithRealMoney(const std::string& purchaseKey) : m_purchaseKey(purchaseKey) {}
    ~cBuyWithRealMoney() override = default;

    /** "no_ads" while ads are on; "buy" shows the price and the amount, "+bonus" when there is one. */
    void refreshView(float dt) override;
    void execute(const std::string& command) override;
    /** The base, then one refresh. */
    void setButton(cConfigurableGuiUnion* button, bool registered) override;

    const std::string& getPurchaseKey() const { return m_purchaseKey; }

private:
    std::string m_purchaseKey;
};
