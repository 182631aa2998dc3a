// The purchase transactions dialog on the dummy store: status 2 opens it,
// built once and then only shown again, a button hides it; the number text
// replaces "%d" without formatting; the purchase statistics report the first
// purchase apart from the others.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/profilekeys.h"
#include "app/transactions.h"
#include "gfx/font.h"
#include "gui/text.h"
#include "net/inapppurchase.h"
#include "profile.h"
#include "recording_reports.h"
#include "reports.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;

/** Hands the store's status changes to the dialog as the shop's listener would. */
class cStoreListener final : public Engine::iInAppPurchaseListener {
public:
    // Keeps a reference to the dialog, so the dialog must outlive this listener; TearDown detaches
    // the store's callback and resets the listener before it resets the dialog.
    explicit cStoreListener(cTransactions& dialog) : m_dialog(dialog) {}
    // Each store status goes to onStatus with its own status number and a zero third argument, and
    // the dialog's answer goes back to the store unchanged.
    bool onStatus1(const std::string& feature) override { return m_dialog.onStatus(feature, 1, 0); }
    bool onStatus2(const std::string& feature) override { return m_dialog.onStatus(feature, 2, 0); }
    bool onStatus3(const std::string& feature) override { return m_dialog.onStatus(feature, 3, 0); }
    bool onStatus4(const std::string& feature) override { return m_dialog.onStatus(feature, 4, 0); }
    bool onStatus5(const std::string& feature) override { return m_dialog.onStatus(feature, 5, 0); }

private:
    cTransactions& m_dialog;
};

class Transactions : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The description starts with the string "wait" and carries fontKeys() attributes. The
        // first test presses at 110,110, which lies within the 40 by 20 button rect placed at
        // 100,100.
        resources->addFile("common/transactions_dlg.xml", "<dialog><btnleft><button><out texture=\"button.png\" rect=\"0,0,40,20\" "
                                                          "position=\"100,100\"/></button></btnleft><description " +
                                                              fontKeys() + " string=\"wait\" position=\"100,50\"/></dialog>");
        // buybeg becomes the begin text that the first test reads at index 3. The four buyend keys
        // become the end texts in file order: done, again, failed, cancelled.
        resources->addFile("common/messages.xml", R"(<m><buybeg string="buying"/><buyenddone string="done"/><buyendrepear string="again"/>
          <buyendfail string="failed"/><buyendcancel string="cancelled"/></m>)");
        // The dialog is built first because the listener binds to it, and the store gets its
        // callback only after the feature exists.
        owned = std::make_unique<cTransactions>();
        listener = std::make_unique<cStoreListener>(*owned);
        store.addFeature("stars_pack");
        store.setCallback(listener.get());
    }
    void TearDown() override
    {
        // Teardown runs in reverse: the store drops its callback first, so no status can reach a
        // destroyed listener; then the listener goes, and last the dialog it refers to.
        store.setCallback(nullptr);
        listener.reset();
        owned.reset();
        ShellTest::TearDown();
    }

    // Owns the fixture's single dialog. Building a second cTransactions throws, so each test works
    // through this one instance.
    std::unique_ptr<cTransactions> owned;
    std::unique_ptr<cStoreListener> listener;
    Engine::cDummyInAppPurchase store;
    cTransactions& dialog() { return *owned; }
};

TEST_F(Transactions, StatusTwoOpensTheDialogBuiltOnceAndAButtonHidesIt)
{
    // While the fixture's dialog is alive, another construction throws a C string, and s_instance
    // keeps pointing at the first dialog.
    EXPECT_THROW(cTransactions second, const char*) << "one instance";
    EXPECT_EQ(cTransactions::s_instance, &dialog());
    EXPECT_EQ(dialog().getDescription(), nullptr) << "no widgets before the first open";

    store.buyFeature("stars_pack");
    EXPECT_FALSE(dialog().isShown()) << "status 1 is not the dialog's";
    // Status 2 builds the widgets on first use and shows the dialog. For this feature
    // setStatusFeature answers true here and false for status 4 at the end.
    EXPECT_TRUE(store.setStatusFeature("stars_pack", 2, 0, -1));
    ASSERT_TRUE(dialog().isShown());
    guiText* description = dialog().getDescription();
    ASSERT_NE(description, nullptr);
    // The description widget is the same object that the id lookup returns.
    EXPECT_EQ(dialog().getObject(cTransactions::kDescriptionId), description);
    EXPECT_EQ(dialog().getBeginTexts()[3], L"buying");
    EXPECT_EQ(dialog().getEndTexts(), (std::array<std::wstring, 4>{L"done", L"again", L"failed", L"cancelled"}));

    // Press, then release, on the button. The pointer snapshot is refreshed after each input
    // change, so each update sees the new state. The update after the release returns true and
    // hides the dialog.
    input->position = {110, 110};
    input->down = true;
    updatePointerSnapshot();
    dialog().update(0.1f);
    input->down = false;
    updatePointerSnapshot();
    EXPECT_TRUE(dialog().update(0.1f));
    EXPECT_FALSE(dialog().isShown()) << "a button hides it";

    // A second status 2 shows the dialog again with the very same widgets; the pointer comparison
    // proves nothing was rebuilt.
    EXPECT_TRUE(store.setStatusFeature("stars_pack", 2, 0, -1));
    EXPECT_TRUE(dialog().isShown()) << "shown again";
    EXPECT_EQ(dialog().getDescription(), description) << "not built again";
    EXPECT_FALSE(store.setStatusFeature("stars_pack", 4, 0, -1));
}

TEST_F(Transactions, TheNumberReplacesTheFirstPercentDAsText)
{
    // open() builds and shows the widgets directly, with no store status involved.
    dialog().open();
    guiText* text = dialog().getDescription();
    ASSERT_NE(text, nullptr);
    // Only the first %d is replaced by the decimal number. %s, %n and a later %d stay as written,
    // text without %d is left alone, and a bare %d becomes "25".
    const struct {
        std::wstring before, after;
    } cases[] = {
        {L"%s buys %d of %d%n", L"%s buys 25 of %d%n"},
        {L"no number", L"no number"},
        {L"%d", L"25"},
    };
    for (const auto& c : cases) {
        // Each case sets the font's string first, and setNumberText then rewrites the widget's
        // text from it.
        text->getFont()->setString(c.before);
        cTransactions::setNumberText(text, 25);
        EXPECT_EQ(text->getText(), c.after);
    }
    // A null widget must be accepted without a crash.
    cTransactions::setNumberText(nullptr, 1);
}

TEST_F(Transactions, PurchaseStatisticsTellTheFirstPurchaseApart)
{
    // A fresh report system with a recording delegate, plus cleared profile values, makes the
    // stored purchase count start at zero.
    Engine::setReportSystem(new Engine::cReportSystem());
    cRecordingReports reports;
    Engine::getReportSystem()->addDelegate("recording", &reports);
    Engine::cProfile::clearValues();

    // With an empty profile the purchase counts as the first one. It gives two events:
    // purchase_first with package and place, then PURCHASE with count 1 and mission_count 0.
    reportPurchase("pack_small");
    ASSERT_EQ(reports.events.size(), 2u);
    EXPECT_EQ(reports.events[0].first, "purchase_first");
    EXPECT_EQ(reports.events[0].second, (std::map<std::string, std::string>{{"package_id", "pack_small"}, {"whereis", "Unknown"}}));
    EXPECT_EQ(reports.events[1].first, "PURCHASE");
    EXPECT_EQ(reports.events[1].second, (std::map<std::string, std::string>{
                                            {"package_id", "pack_small"}, {"mission_count", "0"}, {"whereis", "Unknown"}, {"count", "1"}}));

    reports.events.clear();
    // With 3 purchases and 7 finished missions stored, the next report is not the first one. Only
    // PURCHASE is sent, with count 4 (3 + 1) and mission_count 7.
    Engine::cProfile::setInt(getProfileKey(kKeyPurchaseCount), 3);
    Engine::cProfile::setInt(getProfileKey(kKeyFinishMissionsCount), 7);
    reportPurchase("pack_big");
    ASSERT_EQ(reports.events.size(), 1u) << "not the first";
    EXPECT_EQ(reports.events[0].first, "PURCHASE");
    EXPECT_EQ(reports.events[0].second.at("count"), "4");
    EXPECT_EQ(reports.events[0].second.at("mission_count"), "7");
    // reportPurchase only reads the stored counter; it stays at 3.
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyPurchaseCount), 0), 3) << "the counters stay";

    // Clears the profile and removes the report system, so no later report reaches the recorder,
    // which goes out of scope here.
    Engine::cProfile::clearValues();
    Engine::setReportSystem(nullptr);
}

} // namespace
