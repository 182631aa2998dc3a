// The event kinds on injected clocks: free-money offers and their cool-down,
// rewards, and the share-with-friends bonus table.
#include <climits>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "menus/achievementevent.h"
#include "menus/eventkinds.h"
#include "menus/sharewithfriends.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

using namespace eventstest;

namespace {

// Every test begins with the program running, a player created, the startup changes applied and
// the report log empty.
class Kinds : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        startProgram();
        createPlayer();
        events().flushEventChanges();
        m_reports.log.clear();
    }

    /** A free-money offer of that name, applied. */
    cFreeMoneyEventInfo* offer(const std::string& name)
    {
        // The manager takes ownership once the flush applies the add.
        auto* event = new cFreeMoneyEventInfo(name);
        events().queueEventChange(event, cEventManager::kChangeAdded);
        events().flushEventChanges();
        return event;
    }

    void take(cEventInfo* event)
    {
        // Queuing Done and then calling update applies the change the way a player taking the
        // offer would.
        events().queueEventChange(event, cEventManager::kChangeDone);
        events().update(0.0f);
    }

    static std::vector<std::intptr_t> popupAmounts()
    {
        std::vector<std::intptr_t> amounts;
        for (const auto& popup : getNotifications()->getQueue()) {
            // Every queued popup must use showRewardAmount as its text filler; its argument is the
            // amount shown.
            EXPECT_EQ(popup.textFiller, &showRewardAmount);
            amounts.push_back(popup.argument);
        }
        return amounts;
    }
};

TEST_F(Kinds, AnOfferComesBackWhenItsCoolDownHasRunOutAndNeverWithoutOne)
{
    // Null if no event has the name or the one found is not a free-money offer.
    cFreeMoneyEventInfo* daily = events().findEventByName("daily_gift") != nullptr
                                     ? dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"))
                                     : nullptr;
    ASSERT_NE(daily, nullptr);
    // 1800 seconds.
    EXPECT_EQ(daily->getCooldown(), 1800.0f) << "half an hour";
    cFreeMoneyEventInfo* weekly = offer("weekly_gift");
    // Both offers are taken at the same clock time.
    take(daily);
    take(weekly);

    // One second short of the cool-down the taken offer stays done; the next second re-offers it
    // as a pending Added change.
    advance(1799.0);
    events().update(0.0f);
    EXPECT_TRUE(daily->isDone());
    advance(1.0);
    events().update(0.0f);
    EXPECT_FALSE(daily->isDone()) << "offered again";
    EXPECT_EQ(events().getPending().at(daily), cEventManager::kChangeAdded);
    advance(1e6);
    events().update(0.0f);
    EXPECT_TRUE(weekly->isDone()) << "a cool-down of 0 never ends";
}

TEST_F(Kinds, CoolDownsThatAreNoPositiveNumberNeverReArm)
{
    // Cool-downs of zero, negative, NaN, text and 1e38 all end up as 0; the amounts -7 and "lots"
    // are read as -7 and 0, and the oversized coin amount is checked on the balance.
    writeData("bank/free_page.xml", R"(<f><free_actions>
      <zero coldown="0"/><negative coldown="-1" amount="-7"/><nan coldown="nan"/><text coldown="soon" amount="lots"/>
      <endless coldown="1e38" amount="99999999999" reward_type="coins"/>
    </free_actions></f>)");
    // The restart rereads the free page with these entries.
    restartAll();
    for (const char* name : {"zero", "negative", "nan", "text", "endless"}) {
        cFreeMoneyEventInfo* event = offer(name);
        take(event);
        // Each offer then gets 1e7 seconds, long enough for any positive cool-down below 1e38 to
        // run out.
        advance(1e7);
        events().update(0.0f);
        EXPECT_TRUE(event->isDone()) << name;
        EXPECT_EQ(event->getCooldown(), 0.0f) << name;
    }
    EXPECT_EQ(dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("negative"))->getAmount(), -7);
    EXPECT_EQ(dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("text"))->getAmount(), 0);
    // The coin amount beyond the int range leaves the balance at INT_MAX.
    EXPECT_EQ(state().getCoins(), INT_MAX) << "a reward saturates instead of wrapping";
}

TEST_F(Kinds, ATakenOffersFinishTimeSurvivesAReload)
{
    auto* daily = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"));
    ASSERT_NE(daily, nullptr);
    const std::uint32_t id = daily->getId();
    take(daily);
    advance(600.0);
    g_tick = 7; // a restart of the machine
    // The restart reloads the taken offer from the profile while the tick has gone back to 7.
    restartAll();
    events().flushEventChanges();
    auto* back = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isDone());
    // 1800 - 600 = 1200 seconds remain, so the countdown comes from what was saved and not from
    // the tick.
    EXPECT_FLOAT_EQ(back->getCountdown().getRemaining(), 1200.0f);
    advance(1200.0);
    events().update(0.0f);
    EXPECT_FALSE(back->isDone());

    // Offered again, a stored finish time means nothing.
    const std::string text = R"(<e event_type="0" unique_name="daily_gift" is_done="0" finish_time="1900000000"/>)";
    // An offer loaded with is_done="0" ignores its finish_time and saves 0.
    const cFreeMoneyEventInfo stored(Engine::cXML(text.data(), text.size()));
    EXPECT_FALSE(stored.isDone());
    Engine::cXML saved;
    stored.save(saved);
    EXPECT_EQ(saved.getAttribute(L"finish_time"), L"0");
}

TEST_F(Kinds, RewardsReachTheirBalanceAndShowTheirPopUp)
{
    struct Row {
        std::int32_t type, amount, stars, coins;
        bool saved;
        std::vector<std::intptr_t> popups;
    };
    // Rows: 10 stars on 20 give 30; 7 coins give 27; -50 coins and -50 stars both stop at 0;
    // reward none changes nothing and queues no popup.
    const Row rows[] = {
        {kRewardStars, 10, 30, 20, true, {10}},
        {kRewardCoins, 7, 20, 27, false, {7}},
        {kRewardCoins, -50, 20, 0, false, {-50}},
        {kRewardStars, -50, 0, 20, true, {-50}},
        {kRewardNone, 10, 20, 20, false, {}},
    };
    for (const Row& row : rows) {
        state().setStars(20);
        state().setCoins(20);
        // Removing the saved stars key lets hasInt show whether this reward saved the stars.
        Engine::cProfile::s_intValues.erase("stars");
        // The queue is drained with large updates so each row sees only its own popups.
        while (!getNotifications()->getQueue().empty())
            getNotifications()->update(100.0f);
        giveReward(row.type, row.amount);
        EXPECT_EQ(state().getStars(), row.stars) << row.type << " " << row.amount;
        EXPECT_EQ(state().getCoins(), row.coins) << row.type << " " << row.amount;
        EXPECT_EQ(Engine::cProfile::hasInt("stars"), row.saved) << "stars are saved at once, coins with the next save";
        EXPECT_EQ(popupAmounts(), row.popups);
        // Popup kind 32 for a stars reward, 33 for the others.
        const std::vector<std::int32_t> kinds(row.popups.size(), row.type == kRewardStars ? 32 : 33);
        EXPECT_EQ(popups(), kinds);
    }
}

TEST_F(Kinds, TakingAnOfferGrantsItsAmountOnceAndReportsIt)
{
    auto* daily = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"));
    ASSERT_NE(daily, nullptr);
    // Starting at 1 shows daily_gift pays 5: 1 + 5 = 6, and the second take adds nothing.
    state().setCoins(1);
    take(daily);
    take(daily);
    EXPECT_EQ(state().getCoins(), 6);
    EXPECT_EQ(m_reports.log, (std::vector<std::string>{"use_get_free item_id = daily_gift whereis = Unknown"}));
}

TEST_F(Kinds, ARunningShareOfferRaisesTheOffersItListsUntilItIsDone)
{
    auto* daily = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"));
    ASSERT_NE(daily, nullptr);
    cFreeMoneyEventInfo* weekly = offer("weekly_gift");
    // The tests expect the fixture's clock to be before this finish time, so the share offer is
    // running.
    const std::string text = R"(<e event_type="4" unique_name="shareWithFriends" finish_time="1700086400"/>)";
    auto* share = new cShareWithFriendsEvent(Engine::cXML(text.data(), text.size()));
    events().queueEventChange(share, cEventManager::kChangeAdded);
    events().update(0.0f);
    // While it runs, daily_gift pays 15 instead of its own 5, and weekly_gift pays 8.
    EXPECT_EQ(getFreeMoneyAmount(*daily), 15);
    EXPECT_EQ(getFreeMoneyAmount(*weekly), 8);

    state().setCoins(0);
    state().setStars(0);
    take(daily);
    EXPECT_EQ(state().getCoins(), 15) << "the raised amount";
    take(weekly);
    events().update(0.0f);
    EXPECT_TRUE(share->isDone()) << "every listed offer taken in time";
    // weekly_gift paid its raised 8 in stars, and finishing the share offer added 10 more.
    EXPECT_EQ(state().getStars(), 8 + 10) << "the offer's stars and the bonus";
    EXPECT_EQ(getFreeMoneyAmount(*daily), 5) << "the offer's own amount again";
}

TEST_F(Kinds, AShareOfferPastItsTimeEndsWithoutPaying)
{
    // A finish time the clock has already passed: the first update ends the offer and pays
    // nothing.
    const std::string text = R"(<e event_type="4" unique_name="shareWithFriends" finish_time="1600000000"/>)";
    auto* share = new cShareWithFriendsEvent(Engine::cXML(text.data(), text.size()));
    events().queueEventChange(share, cEventManager::kChangeAdded);
    state().setStars(0);
    events().update(0.0f);
    EXPECT_TRUE(share->isDone());
    EXPECT_EQ(state().getStars(), 0);
}

TEST_F(Kinds, MessagesAndGiftsCompleteWithoutAReward)
{
    auto* gift = new cRecieveStarsEventInfo(12);
    events().queueEventChange(gift, cEventManager::kChangeAdded);
    state().setStars(0);
    take(gift);
    EXPECT_TRUE(gift->isDone());
    EXPECT_EQ(state().getStars(), 0) << "the action the player presses grants the stars";
    // A gift has no free-money item node; the daily offer's node is found in the "free_page"
    // section and not in "message".
    EXPECT_EQ(getFreeMoneyItemNode(*gift, "elsewhere").get(), nullptr);
    cFreeMoneyEventInfo probe("daily_gift");
    EXPECT_NE(getFreeMoneyItemNode(probe, "free_page").get(), nullptr);
    EXPECT_EQ(getFreeMoneyItemNode(probe, "message").get(), nullptr);
}

// A node that a lookup hands out holds its document: a purge of the unused
// documents while it is in use leaves it readable.
TEST_F(Kinds, ANodeHandedOutOutlivesAPurgeOfTheCache)
{
    cFreeMoneyEventInfo probe("daily_gift");
    const cEventDataNode offer = getFreeMoneyItemNode(probe, "free_page");
    const cAchievementEventInfo hero(0);
    const cEventDataNode item = getNotificationItem(hero, std::string());
    ASSERT_TRUE(offer);
    ASSERT_TRUE(item);
    const std::wstring name = item->getAttribute(L"name");
    // Purging unused documents while both nodes are held must leave their attributes readable, so
    // the amount still reads 5 and the name stays the same.
    Engine::iResourceManager::s_instance->purgeUnused();
    EXPECT_EQ(Engine::xmlValueInt(offer->getAttribute(L"amount")), 5);
    EXPECT_EQ(item->getAttribute(L"name"), name);
}

} // namespace
