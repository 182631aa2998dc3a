#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "singleton.h"
#include "ui/dialog.h"

class guiText;

/**
 * Tells the player how a store purchase is going: "common/transactions_dlg.xml"
 * with its "description" text (id 100), built at the first open and only
 * shown again after that; a click on one of its buttons hides it. At most
 * one exists.
 */
class cTransactions : public cDialog, public Engine::cSingleton<cTransactions> {
public:
    static constexpr const char* kLayoutFile = "common/transactions_dlg.xml";
    static constexpr const char* kMessagesFile = "common/messages.xml";
    static constexpr std::int32_t kDescriptionId = 100;
    static constexpr std::size_t kOutcomeCount = 4;

    /** Registers the one instance; throws "Object already exist." when there is one. No widgets yet. */
    cTransactions();
    ~cTransactions() override;

    /** The base update; a click hides the dialog. */
    bool update(float dt) override;

    /** Builds the dialog at the first call (when its layout can be read), then shows it. */
    void open();
    /** A store status change: status 2 opens the dialog and answers true; any other answers false. */
    bool onStatus(const std::string& feature, std::int32_t status, std::uint32_t multiplier);

    /** Puts the number in place of the first "%d" of the widget's text; other text stays as it is. */
    static void setNumberText(guiText* text, std::int32_t number);

    guiText* getDescription() const { return m_description; }
    const std::array<std::wstring, kOutcomeCount>& getBeginTexts() const { return m_beginTexts; }
    const std::array<std::wstring, kOutcomeCount>& getEndTexts() const { return m_endTexts; }

private:
    /** Owned by the dialog's widgets. */
    guiText* m_description = nullptr;
    std::array<std::wstring, kOutcomeCount> m_beginTexts;
    std::array<std::wstring, kOutcomeCount> m_endTexts;
};

/** Base of the shop's purchase dialogs: told the outcome of each purchase. */
class cTransactionDelegate {
public:
    virtual ~cTransactionDelegate();
    /** The outcome of the purchase of that key. */
    virtual bool onTransaction(const std::string& purchaseKey, std::int32_t status) = 0;

    void addString(const std::string& text) { m_strings.push_back(text); }
    const std::vector<std::string>& getStrings() const { return m_strings; }

protected:
    std::vector<std::string> m_strings;
};

/**
 * Reports a purchase to the statistics: "purchase_first" before the player's
 * first purchase, then "PURCHASE" with the count it makes. The counters are
 * not changed here.
 */
void reportPurchase(const std::string& packageId);
