#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/templatedialog.h"
#include "ui/attentionpulse.h"

class cNoenableDialog;
class cOpenNextMissionsDialog;
class cFreePage;

/**
 * The bank: packs of coins and stars for real money ("buy_page"), currency
 * conversions ("conversion_page") and free offers ("free_page") behind three
 * tab buttons, the stars and coins balances, a badge with the number of
 * unseen free offers, and a red pulse of a balance counter that says a
 * purchase lacks currency. It owns a notice dialog and the dialog that sells
 * the current world's locked missions. Nothing in the game creates a bank:
 * callers reach it through getBankDialog, which answers none.
 */
class cBankDialog : public cTemplateDialog {
public:
    static constexpr const char* kFileName = "bank/bank.xml";
    static constexpr const char* kBuyPage = "buy_page";
    static constexpr const char* kConversionPage = "conversion_page";
    static constexpr const char* kFreePage = "free_page";
    static constexpr std::uint32_t kBankTutorial = 10;

    /** Loads "bank/bank.xml", hides the "buy" and "free" tabs, shows the balances and builds the two small dialogs. */
    cBankDialog();
    ~cBankDialog() override;

    /** The pulse, the badge, the balances, then the clicks: tabs open their pages; any click stops the pulse. */
    std::int32_t update(float dt) override;
    /** "close" closes the bank the accessor yields. */
    void onLoaded() override;
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
    /** Opens on "buy_page". */
    void open() override;
    /** Opens the bank when hidden, then shows that page with its tab, and the lesson glow for it. */
    virtual void openPage(const std::string& page);
    /** Pulses "info_coins" for "buy_page", else "info_stars"; the page shows once the pulse ends. */
    virtual void showNotEnough(const std::string& page, bool openNow);
    void openNextMissionsDialog();
    void openNoenableDialog();

    /** Offers of the free page whose events are unseen, while that page is hidden; else 0. */
    std::int32_t countBadge() const;

    cNoenableDialog* getNoenableDialog() const { return m_noenableDialog.get(); }
    cOpenNextMissionsDialog* getNextMissionsDialog() const { return m_nextMissionsDialog.get(); }
    const cAttentionPulse& getAttention() const { return m_attention; }
    const std::string& getAttentionPage() const { return m_attentionPage; }

private:
    void showTutorialGlow(const std::string& page);
    void showBalances();
    cFreePage* getFreePage() const;

    std::unique_ptr<cNoenableDialog> m_noenableDialog;
    std::unique_ptr<cOpenNextMissionsDialog> m_nextMissionsDialog;
    cAttentionPulse m_attention;
    std::string m_attentionPage;
};
