// The bank dialog in a test host: its tabs and the bank lesson by page, the
// balance pulse, the badge, the no-enable notice, the next-missions offer and
// the packs of its buy page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "bank_fixture.h"
#include "gui/button.h"
#include "gui/configurableunion.h"
#include "gui/text.h"
#include "menus/eventkinds.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "menus/missionselector.h"
#include "ui/animatedtext.h"
#include "ui/bankdialog.h"
#include "ui/buypage.h"
#include "ui/buywithrealmoney.h"
#include "ui/convertionpage.h"
#include "ui/freepage.h"
#include "gfx/glow.h"
#include "ui/noenabledialog.h"
#include "ui/opennextmissionsdialog.h"
#include "ui/pagedslider.h"
#include "menus/bonusactionsmanager.h"
#include "profile.h"
#include "xml.h"
#include "xmldocument.h"

namespace {

// Starts the player from the fixture's files with 12 stars and 345 coins, the balances that the
// counters and the next-missions text are expected to show.
class Bank : public banktest::BankFiles {
protected:
    void SetUp() override
    {
        BankFiles::SetUp();
        startPlayer();
        state().setStars(12);
        state().setCoins(345);
    }
    void TearDown() override
    {
        // The dialog goes before the base TearDown, which stops the program and frees what the
        // dialog was built over.
        bank.reset();
        BankFiles::TearDown();
    }
    cBankDialog& build()
    {
        bank = std::make_unique<cBankDialog>();
        return *bank;
    }
    guiObject* child(const char* tag) const { return bank->getChild(tag); }
    bool shown(const char* tag) const { return child(tag) != nullptr && child(tag)->isVisible(); }
    // A tab reports 1 when its page is selected and 0 otherwise, as the tab checks below expect.
    std::int32_t tabState(const char* tag) const { return dynamic_cast<guiButton*>(child(tag))->getState(); }
    cAnimatedText& counter(const char* tag) const { return *dynamic_cast<cAnimatedText*>(child(tag)); }
    // Visibility of the buy, conversion and free pages, in that order.
    std::vector<bool> pagesShown() const { return {shown("buy_page"), shown("conversion_page"), shown("free_page")}; }

    std::unique_ptr<cBankDialog> bank;
};

TEST_F(Bank, BuildsWithTwoTabsHiddenAndTheBalancesShown)
{
    build();
    // Building alone leaves the dialog hidden; in these tests only openPage shows it.
    EXPECT_FALSE(bank->isVisible()) << "nothing opens it";
    for (const char* tab : {"buy", "free"}) {
        EXPECT_FALSE(child(tab)->isVisible()) << tab;
        EXPECT_FALSE(child(tab)->isEnabled()) << tab;
    }
    // Of the tabs, only conversion starts visible; buy and free are hidden and disabled.
    EXPECT_TRUE(child("conversion")->isVisible());
    EXPECT_EQ(counter("info_stars").getText(), L"12");
    EXPECT_EQ(counter("info_coins").getText(), L"345");
    EXPECT_NE(bank->getNoenableDialog(), nullptr);
    EXPECT_NE(bank->getNextMissionsDialog(), nullptr);
    // getBankDialog answers none in this host, so the actions below that go through it leave the
    // bank as it is.
    EXPECT_EQ(getBankDialog(), nullptr) << "the accessor still answers none";
}

TEST_F(Bank, EachPageShowsWithItsTabAndTheLessonGlowsForAllButTheFreePage)
{
    build();
    // Opening a hidden bank logs the buy page before the requested page, and the bank lesson reads
    // progress 1 afterwards.
    bank->openPage(cBankDialog::kConversionPage);
    EXPECT_TRUE(bank->isVisible());
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tabState("buy"), 0);
    EXPECT_EQ(tabState("conversion"), 1);
    EXPECT_EQ(tabState("free"), 0);
    // The free page enabled the lesson when it listed its first offer.
    cTutorial* step = getTutorialManager()->findStep(cBankDialog::kBankTutorial);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getProgress(), 1);
    EXPECT_TRUE(shown("tutorial_glow_effect"));
    EXPECT_EQ(m_reports.log, (std::vector<std::string>{"show_bank tab = buy_page", "show_bank tab = conversion_page"}))
        << "a hidden bank opens on its buy page first";

    m_reports.log.clear();
    // The free page moves the lesson to 2 and hides its glow. Opening a bank that is already
    // visible logs only the page asked for.
    bank->openPage(cBankDialog::kFreePage);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(tabState("conversion"), 0);
    EXPECT_EQ(tabState("free"), 1);
    EXPECT_EQ(step->getProgress(), 2);
    EXPECT_FALSE(shown("tutorial_glow_effect"));
    EXPECT_EQ(m_reports.log, std::vector<std::string>{"show_bank tab = free_page"});

    // Clicks aim 10 pixels into a tab's 64 x 32 picture. The conversion tab at (100, 0) answers
    // the bank's id, while the hidden buy tab at (0, 0) answers 0.
    EXPECT_EQ(click(*bank, 100, 0), bank->getId()) << "the conversion tab";
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(click(*bank, 0, 0), 0) << "the hidden buy tab takes no click";
}

TEST_F(Bank, AFinishedLessonOrAMissingGlowEffectShowsNoGlow)
{
    // Marking the lesson complete before building keeps its glow hidden on the conversion page.
    getTutorialManager()->markCompleted(cBankDialog::kBankTutorial);
    build();
    bank->openPage(cBankDialog::kConversionPage);
    EXPECT_FALSE(shown("tutorial_glow_effect"));

    bank.reset();
    // restartPlayer reads the files anew, so the rebuilt bank loads the layout without the glow
    // image.
    writeData("bank/bank.xml", banktest::bankLayout(false));
    restartPlayer();
    build();
    bank->openPage(cBankDialog::kConversionPage);
    EXPECT_EQ(child("tutorial_glow_effect"), nullptr);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false})) << "the page shows all the same";
}

TEST_F(Bank, NotEnoughPulsesTheRightCounterUntilItRunsOutOrAClick)
{
    build();
    bank->openPage(cBankDialog::kConversionPage);
    // Given kBuyPage and false, the pulse targets the coin counter; given kConversionPage and true
    // further down, it targets the star counter.
    bank->showNotEnough(cBankDialog::kBuyPage, false);
    EXPECT_EQ(bank->getAttention().getTarget(), &counter("info_coins"));
    EXPECT_EQ(bank->getAttentionPage(), cBankDialog::kBuyPage);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false})) << "not opened now";
    // The pointer rests at (790, 590), away from every button, so these frames only advance time.
    // 0.3 + 0.3 = 0.6 s keeps the pulse running, and 0.11 s more takes it to 0.71 s, past its 0.7
    // s.
    frame(*bank, false, 790, 590, 0.3f);
    EXPECT_TRUE(bank->getAttention().isRunning());
    frame(*bank, false, 790, 590, 0.3f);
    EXPECT_TRUE(bank->getAttention().isRunning());
    frame(*bank, false, 790, 590, 0.11f);
    EXPECT_FALSE(bank->getAttention().isRunning()) << "0.7 s";
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false})) << "the page would open through the accessor, which has no bank";

    bank->showNotEnough(cBankDialog::kConversionPage, true);
    EXPECT_EQ(bank->getAttention().getTarget(), &counter("info_stars"));
    // A click on the conversion tab stops the star pulse before it runs out.
    click(*bank, 100, 0);
    EXPECT_FALSE(bank->getAttention().isRunning()) << "a click stops it";

    // The counters read the balances every frame, so a change in the state shows after one frame.
    state().setCoins(7);
    frame(*bank, false, 790, 590);
    EXPECT_EQ(counter("info_coins").getText(), L"7") << "the balances follow every frame";
}

TEST_F(Bank, CloseActsOnlyThroughTheAccessor)
{
    build();
    bank->openPage(cBankDialog::kConversionPage);
    // The close button answers the bank's id, but closing goes through getBankDialog, which has no
    // bank here.
    EXPECT_EQ(click(*bank, 700, 0), bank->getId());
    EXPECT_TRUE(bank->isVisible()) << "the accessor yields no bank to close";
}

TEST_F(Bank, TheBadgeCountsUnseenFreeOffersWhileTheFreePageIsHidden)
{
    build();
    bank->openPage(cBankDialog::kConversionPage);
    frame(*bank, false, 790, 590);
    // While the free page is hidden, the badge counts daily_gift, which is listed and not yet
    // seen; the number and its back show 1.
    EXPECT_EQ(bank->countBadge(), 1) << "daily_gift is listed and new";
    EXPECT_TRUE(shown("number"));
    EXPECT_TRUE(shown("number_back"));
    EXPECT_EQ(dynamic_cast<guiText*>(child("number"))->getText(), L"1");

    // While the free page is visible, the count is 0. After that page has shown and the events are
    // flushed, the count stays 0 back on the conversion page too.
    bank->openPage(cBankDialog::kFreePage);
    EXPECT_EQ(bank->countBadge(), 0) << "the page is visible";
    frame(*bank, false, 790, 590);
    EXPECT_FALSE(shown("number"));
    events().flushEventChanges();
    bank->openPage(cBankDialog::kConversionPage);
    frame(*bank, false, 790, 590);
    EXPECT_EQ(bank->countBadge(), 0) << "seen while the page showed";
    EXPECT_FALSE(shown("number_back"));
}

TEST_F(Bank, TheNoticeClosesOnOk)
{
    build();
    cNoenableDialog& notice = *bank->getNoenableDialog();
    bank->openNoenableDialog();
    EXPECT_TRUE(notice.isVisible());
    // (10, 10) lies outside the ok button at (400, 400), so the click answers 0 and the notice
    // stays open.
    EXPECT_EQ(click(notice, 10, 10), 0) << "outside the button";
    EXPECT_EQ(click(notice, 400, 400), notice.getId());
    EXPECT_FALSE(notice.isVisible());
}

// Out of the box the dialog unlocks through the mission selection itself: a
// purchase that took the coins and unlocked nothing would lose the player's money.
TEST(NextMissionsHooks, DefaultToTheMissionSelection)
{
    // The defaults are compared by address with the mission selection's own functions.
    EXPECT_EQ(cOpenNextMissionsDialog::getWorldHooks().missionCount, &getWorldMissionCount);
    EXPECT_EQ(cOpenNextMissionsDialog::getWorldHooks().unlockWorld, &unlockWorld);
}

// Swaps the world hooks for fakes in each test and opens the next-missions dialog over a fresh
// bank; TearDown puts the saved hooks back.
class NextMissions : public Bank {
protected:
    void SetUp() override
    {
        Bank::SetUp();
        m_savedHooks = cOpenNextMissionsDialog::getWorldHooks();
        cOpenNextMissionsDialog::setWorldHooks({&missionCount, &unlock});
        // g_unlocked is one static list shared by every test of this fixture, so it is cleared
        // before each one.
        g_unlocked.clear();
        build();
        bank->openNextMissionsDialog();
    }
    void TearDown() override
    {
        cOpenNextMissionsDialog::setWorldHooks(m_savedHooks);
        Bank::TearDown();
    }
    cOpenNextMissionsDialog::sWorldHooks m_savedHooks;
    cOpenNextMissionsDialog& dialog() { return *bank->getNextMissionsDialog(); }
    std::wstring description() { return dynamic_cast<guiText*>(dialog().getChild("description"))->getText(); }

    // World 0 has 5 missions and any other world has 4.
    static std::int32_t missionCount(std::int32_t world) { return world == 0 ? 5 : 4; }
    static void unlock(std::int32_t world) { g_unlocked.push_back(world); }
    static inline std::vector<std::int32_t> g_unlocked;
};

TEST_F(NextMissions, TheTextTakesTheMissionsThePriceAndTheCoinsAsText)
{
    ASSERT_TRUE(dialog().isVisible());
    state().m_currentWorld = 0;
    frame(dialog(), false, 790, 590);
    // With 5 missions and 3 configured open, 2 are left to open, and the price 40 comes from
    // buyWorldMissions0. The %s stays as written because only the three %d are filled.
    EXPECT_EQ(description(), L"Open 2 missions for 40 coins (you have 345)? %s") << "5 missions, 3 configured open";
    EXPECT_EQ(dialog().getDescriptionTemplate(), L"Open %d missions for %d coins (you have %d)? %s");
    state().setCoins(12);
    frame(dialog(), false, 790, 590);
    // The coin count follows the balance on the next frame.
    EXPECT_EQ(description(), L"Open 2 missions for 40 coins (you have 12)? %s");
}

TEST_F(NextMissions, ShortCoinsBuyNothing)
{
    state().m_currentWorld = 0;
    state().setCoins(39);
    // 39 coins are one short of 40. The click is answered, but no coins are taken, no world
    // unlocks and the dialog stays open.
    EXPECT_EQ(click(dialog(), 100, 500), dialog().getId());
    EXPECT_EQ(state().getCoins(), 39);
    EXPECT_TRUE(g_unlocked.empty());
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(NextMissions, ThePriceIsPaidAndTheWorldUnlocked)
{
    state().m_currentWorld = 0;
    // Exactly 40 is enough: the balance falls to 0, world 0 unlocks and the dialog closes.
    state().setCoins(40);
    click(dialog(), 100, 500);
    EXPECT_EQ(state().getCoins(), 0);
    EXPECT_EQ(g_unlocked, std::vector<std::int32_t>{0});
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(NextMissions, APriceThatIsNotAPositiveNumberSellsNothing)
{
    // World 1 reads buyWorldMissions1. Each of these prices, including the one with trailing text
    // and the empty one, must leave the coins, the worlds and the dialog as they were.
    for (const char* price : {"forty", "0", "-40", "40 coins", ""}) {
        writeData("common/purchases.xml", std::string(R"(<p><payments><p purchase_key="buyWorldMissions1" default_price=")") + price +
                                              R"("/></payments></p>)");
        // A new catalog is built for each price so that the rewritten file is read, and the dialog
        // is reopened for each round.
        m_purchases = std::make_unique<cPurchases>();
        g_purchases = m_purchases.get();
        state().m_currentWorld = 1;
        dialog().open();
        click(dialog(), 100, 500);
        EXPECT_EQ(state().getCoins(), 345) << price;
        EXPECT_TRUE(g_unlocked.empty()) << price;
        EXPECT_TRUE(dialog().isVisible()) << price;
    }
}

TEST_F(NextMissions, CloseOutsideAMissionOnlyCloses)
{
    // The close button at (300, 500) hides the dialog without charging anything.
    click(dialog(), 300, 500);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(state().getCoins(), 345);
}

class BuyPage : public Bank {
protected:
    cBuyPage& page() { return *dynamic_cast<cBuyPage*>(child("buy_page")); }
    // Packs are the buy slider's items in layout order; at() throws for an index past them.
    cConfigurableGuiUnion& pack(std::size_t i) { return *dynamic_cast<cConfigurableGuiUnion*>(page().getSlider()->getItems().at(i)); }
    std::vector<std::wstring> captions(std::size_t i)
    {
        auto* buy = dynamic_cast<guiButton*>(pack(i).getChild("buy"));
        // Caption 0 holds the price and caption 1 the amount.
        return {buy->getCaption(0)->getText(), buy->getCaption(1)->getText()};
    }
};

TEST_F(BuyPage, PacksShowTheirGroupsRecordsWithABonusOnlyDuringASale)
{
    build();
    ASSERT_EQ(page().getSlider()->getItems().size(), 2u);
    // "pack_coins" maps to coins_small through group B of the catalog, so the button shows that
    // record's price, 0.99, and amount, 100.
    EXPECT_EQ(dynamic_cast<cBuyWithRealMoney*>(pack(0).getCommandHandler())->getPurchaseKey(), "coins_small") << "through group B";
    EXPECT_EQ(captions(0), (std::vector<std::wstring>{L"0.99", L"100"}));
    EXPECT_EQ(captions(1), (std::vector<std::wstring>{L"1.99", L"50"}));
    EXPECT_FALSE(pack(0).getChild("no_ads")->isVisible()) << "a new profile has no ads";

    cBonusActionsManager manager;
    g_bonusActionsManager = &manager;
    // The fixture's actions file starts a 20 percent sale on the manager's first update, so the
    // amount reads 100+20. The bonus-manager global is cleared again before the local manager goes
    // out of scope.
    manager.updateAll(0.016f);
    // With ads_disabled set to 0, the no_ads mark shows once refreshView has recomputed the pack.
    Engine::cProfile::setInt("ads_disabled", 0);
    pack(0).getCommandHandler()->refreshView(0.016f);
    g_bonusActionsManager = nullptr;
    EXPECT_EQ(captions(0), (std::vector<std::wstring>{L"0.99", L"100+20"}));
    EXPECT_TRUE(pack(0).getChild("no_ads")->isVisible());

    const std::size_t stored = m_purchases->getPayments().size();
    // Neither the known command nor an unknown one adds a payment record or changes the coin
    // balance.
    pack(0).getCommandHandler()->execute("buy");
    pack(0).getCommandHandler()->execute("buyx");
    EXPECT_EQ(m_purchases->getPayments().size(), stored) << "only a look-up of a known key";
    EXPECT_EQ(state().getCoins(), 345) << "nothing is bought";
}

TEST_F(BuyPage, APageWithoutItsSliderStaysEmpty)
{
    const std::string xml = R"(<r><buy_page><btn_buy purchase_key="pack_coins"/></buy_page></r>)";
    const Engine::cXML document(xml.data(), xml.size());
    // The buy_page node has no slider element, so the page builds no slider and does not keep the
    // btn_buy as a child.
    cBuyPage empty(1, *Engine::xmlChild(&document, "buy_page"));
    EXPECT_EQ(empty.getSlider(), nullptr);
    EXPECT_FALSE(empty.hasChild("btn_buy"));
}

} // namespace
