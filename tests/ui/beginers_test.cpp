// The beginners pack in a test host: its layout loaded while it shows and
// dropped when it hides, the offer's event registered once, and a purchase
// of its key on the engine's dummy store hiding it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "gui/text.h"
#include "menus/eventmanager.h"
#include "net/inapppurchase.h"
#include "profile.h"
#include "ui/beginersdialog.h"

namespace {

using banktest::buttonAt;
using banktest::textAt;

/** The pack: supplies 1, 2 and 6, the price, the stars and coins, "ok" (100, 500) and "close" (300, 500). */
std::string packLayout()
{
    // The tests read this root back: the key " stars_small more" is expected as "stars_small",
    // after_mission as 4, packaddcount 2 as the text of each supply, packstars 15 and packcoins
    // 300 as the star and coin texts. The price format keeps a second %s because the tests expect
    // only the first one filled, with "1.99".
    return R"(<d purchase_key=" stars_small more" after_mission="4" packprice="9" packstars="15" packcoins="300" packaddcount="2">)" +
           textAt("text", "supply1", 10, 10) + textAt("text", "supply2", 10, 30) + textAt("text", "supply6", 10, 50) +
           textAt("text", "price", 10, 70, "Only %s, not %s") + textAt("text", "getStars", 10, 90) + textAt("text", "getCoins", 10, 110) +
           buttonAt("button", "ok", 100, 500) + buttonAt("button", "close", 300, 500) + "</d>";
}

/** Tells the dialog of purchases the store completed, as the transaction outcome 0 (done). */
class cStoreOutcomes final : public Engine::iInAppPurchaseListener {
public:
    // The listener keeps only a reference, so the delegate must outlive it; in the test the dialog
    // is declared before the listener and outlives it.
    explicit cStoreOutcomes(cTransactionDelegate& delegate) : m_delegate(delegate) {}
    // Status 1 reaches the dialog as outcome 0 and status 3 as outcome 2, the failed purchase of
    // the second test; the other three statuses answer false and never reach the dialog.
    bool onStatus1(const std::string& feature) override { return m_delegate.onTransaction(feature, 0); }
    bool onStatus2(const std::string&) override { return false; }
    bool onStatus3(const std::string& feature) override { return m_delegate.onTransaction(feature, 2); }
    bool onStatus4(const std::string&) override { return false; }
    bool onStatus5(const std::string&) override { return false; }

private:
    cTransactionDelegate& m_delegate;
};

// Each test gets its own files under the bank fixture's root, with the pack layout written into
// its data before the player starts.
class BeginnersPack : public banktest::BankFiles {
protected:
    void SetUp() override
    {
        BankFiles::SetUp();
        // The layout has to be on disk before the dialog is built, because the dialog reads its
        // key and mission number on construction; the first test checks them before any showing,
        // and the last test gets the defaults when the file is removed.
        writeData(cBeginersDialog::kFileName, packLayout());
        startPlayer();
        dialog = std::make_unique<cBeginersDialog>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the player and files the base fixture set up are still
        // there.
        dialog.reset();
        BankFiles::TearDown();
    }
    // Reads a text child of the loaded layout, so it is only meaningful between a showing and the
    // next hiding.
    std::wstring text(const char* tag) const { return dynamic_cast<guiText*>(dialog->getChild(tag))->getText(); }
    // Counts the registered events with the pack's unique name; additions are only visible after
    // flushEventChanges, which is why the tests flush before counting.
    int packEvents() const
    {
        int count = 0;
        for (const auto& [id, event] : m_events->getEvents())
            count += event->getUniqueName() == cBeginersDialog::kEventName ? 1 : 0;
        return count;
    }

    std::unique_ptr<cBeginersDialog> dialog;
};

TEST_F(BeginnersPack, LoadsOncePerShowingWithItsTextsAndRegistersTheOfferOnce)
{
    EXPECT_EQ(dialog->getPurchaseKey(), "stars_small");
    EXPECT_EQ(dialog->getAfterMission(), 4);
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_EQ(dialog->getChild("ok"), nullptr) << "no layout until it shows";

    // The first showing loads the layout, fills the texts and marks the pack as pushed in the
    // profile.
    dialog->setActive(true);
    EXPECT_TRUE(dialog->isLoaded());
    EXPECT_EQ(text("supply1"), L"2");
    EXPECT_EQ(text("supply6"), L"2");
    EXPECT_EQ(text("price"), L"Only 1.99, not %s") << "the first %s, as text";
    EXPECT_EQ(text("getStars"), L"15");
    EXPECT_EQ(text("getCoins"), L"300");
    EXPECT_EQ(Engine::cProfile::getInt("beginer_dialog_pushed", 0), 1);
    events().flushEventChanges();
    EXPECT_EQ(packEvents(), 1);

    // A second activation while already shown neither reloads the layout nor registers a second
    // event.
    dialog->setActive(true);
    events().flushEventChanges();
    EXPECT_EQ(dialog->getLoadCount(), 1) << "shown twice, loaded once";
    EXPECT_EQ(packEvents(), 1) << "the event exists already";

    dialog->setActive(false);
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_EQ(dialog->getChild("ok"), nullptr) << "dropped";
    // A frame rendered while hidden must not bring the layout back; only the next showing does, as
    // the second load.
    dialog->render();
    dialog->setActive(true);
    EXPECT_EQ(dialog->getLoadCount(), 2);
    EXPECT_EQ(text("price"), L"Only 1.99, not %s");
}

TEST_F(BeginnersPack, OnlyItsOwnKeyCountsAndTheDummyStoresSuccessHidesIt)
{
    dialog->setActive(true);
    // The button is disabled by hand so the test can see whether a transaction turns it back on; a
    // foreign key leaves it disabled and the dialog shown.
    dialog->getChild("ok")->setEnabledFlag(false);
    EXPECT_TRUE(dialog->onTransaction("coins_small", 0));
    EXPECT_TRUE(dialog->isVisible()) << "another key";
    EXPECT_FALSE(dialog->getChild("ok")->isEnabled());

    Engine::cDummyInAppPurchase store;
    cStoreOutcomes outcomes(*dialog);
    store.setCallback(&outcomes);
    store.addFeature("stars_small");
    // Status 3 goes through onStatus3 as outcome 2: the dialog stays and its ok button is enabled
    // again.
    EXPECT_TRUE(store.setStatusFeature("stars_small", 3, 0, -1)) << "a failed purchase";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->getChild("ok")->isEnabled()) << "ok is back for another try";

    // The store's success for the dialog's own key reaches it through onStatus1 as outcome 0,
    // which hides it and drops the layout.
    EXPECT_TRUE(store.buyFeature(dialog->getPurchaseKey()));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isLoaded());
    // The store was declared first, so the listener is destroyed before it; clearing the callback
    // keeps the store from holding a pointer to a destroyed listener.
    store.setCallback(nullptr);
}

TEST_F(BeginnersPack, OkAndCloseCloseItAndAHiddenOneIgnoresClicks)
{
    // A hidden dialog returns 0 even for a click right on its ok button.
    EXPECT_EQ(click(*dialog, 100, 500), 0) << "hidden";
    for (float x : {100.0f, 300.0f}) {
        // Each round opens the dialog again, since the previous click hid and unloaded it; both ok
        // and close return the dialog's id.
        dialog->open();
        EXPECT_EQ(click(*dialog, x, 500), dialog->getId()) << x;
        EXPECT_FALSE(dialog->isVisible()) << x;
        EXPECT_FALSE(dialog->isLoaded()) << x;
    }
}

TEST_F(BeginnersPack, WithoutItsDocumentItKeepsItsDefaults)
{
    // The dialog is destroyed before its file is removed and the player restarted, so the new one
    // is built without a document.
    dialog.reset();
    std::filesystem::remove(m_root / "base/data" / cBeginersDialog::kFileName);
    restartPlayer();
    dialog = std::make_unique<cBeginersDialog>();
    // Without the document the key is empty, the mission number falls back to 3, showing builds no
    // children and an update returns 0.
    EXPECT_EQ(dialog->getPurchaseKey(), "");
    EXPECT_EQ(dialog->getAfterMission(), 3);
    dialog->setActive(true);
    EXPECT_EQ(dialog->getChild("price"), nullptr) << "nothing to show";
    EXPECT_EQ(dialog->update(0.016f), 0);
}

} // namespace
