#pragma once

#include <cstdint>
#include <string>

#include "app/transactions.h"
#include "gui/templatedialog.h"

/**
 * The one-time beginners pack: supplies, stars and coins for the price of
 * one catalog purchase. Its layout is loaded while it shows and dropped when
 * it hides; showing it registers the offer's message event. It hears the
 * outcome of purchases, and a completed purchase of its key hides it.
 */
class cBeginersDialog : public cTemplateDialog, public cTransactionDelegate {
public:
    static constexpr const char* kFileName = "game/beginers_pack_dialog.xml";
    static constexpr const char* kEventName = "beginners_pack_action";
    static constexpr std::int32_t kDefaultAfterMission = 3;

    /** Reads "purchase_key" and "after_mission"; no layout yet. */
    cBeginersDialog();
    ~cBeginersDialog() override;

    void render() override;
    /** While visible: the dialog's update; "ok" and "close" close it. */
    std::int32_t update(float dt) override;
    /** Showing loads the layout (when not loaded) and registers the offer; hiding drops the layout. */
    void setActive(bool active) override;
    /** Only the dialog's key counts: "ok" is enabled, and status 0 (done) hides the dialog. */
    bool onTransaction(const std::string& purchaseKey, std::int32_t status) override;

    bool isLoaded() const { return m_loaded; }
    std::int32_t getAfterMission() const { return m_afterMission; }
    const std::string& getPurchaseKey() const { return m_purchaseKey; }
    /** How many times the layout was loaded. */
    std::int32_t getLoadCount() const { return m_loadCount; }

private:
    void readRoot(const Engine::iXML& root);
    void loadLayout();
    void dropLayout();

    std::int32_t m_afterMission = kDefaultAfterMission;
    bool m_loaded = false;
    std::string m_purchaseKey;
    std::int32_t m_loadCount = 0;
};
