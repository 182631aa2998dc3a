// The share-with-friends offer on injected clocks: a started offer offers its
// actions again, pays nothing once its time is up, and owns one dialog whose
// group hands its children the offers' actions; the offer closes the dialog
// when it goes.
#include <algorithm>
#include <memory>
#include <string>

#include "gui/dialogsmanager.h"
#include "events_fixture.h"
#include "gui/configurableunion.h"
#include "menus/eventkinds.h"
#include "menus/sharewithfriends.h"

using namespace eventstest;

namespace {

// Each test gets the same event files: a dialog whose group holds the child groups "daily_gift"
// and "nobody", two free actions with no cooldown that pay 5 coins and 3 stars, and a 24-hour
// share offer that raises them to 15 and 8. The offer itself starts only when a test calls
// start().
class ShareOffer : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        writeData(cShareWithFriendsDialog::kFileName, R"(<d><union tag="close"/><configurable_union tag="share_with_friends_union">)"
                                                      R"(<configurable_union tag="daily_gift"/><configurable_union tag="nobody"/></configurable_union></d>)");
        writeData("bank/free_page.xml", R"(<f><free_actions><daily_gift amount="5" coldown="0" reward_type="coins"/>)"
                                        R"(<weekly_gift amount="3" coldown="0" reward_type="stars"/></free_actions></f>)");
        writeData("game/default_events.xml", R"(<d><free_money><o name="daily_gift"/><o name="weekly_gift"/></free_money>)"
                                             R"(<share_with_friends hours="24" reward="10"><o name="daily_gift" reward="15"/>)"
                                             R"(<o name="weekly_gift" reward="8"/></share_with_friends></d>)");
        startProgram();
        createPlayer();
        // Applies any event changes queued by program start and player creation, so each test
        // begins with an empty queue of its own.
        events().flushEventChanges();
        // The dialog functions reach the manager through this global. TearDown clears it again so
        // that no later test sees the fixture's member once it is gone.
        g_dialogsManager = &m_dialogs;
    }
    void TearDown() override
    {
        // Events go first while the global still points at the manager, because removing the share
        // offer closes its dialog through it.
        events().removeAllEvents();
        g_dialogsManager = nullptr;
        EventFiles::TearDown();
    }

    // The cast is dynamic, so this gives null when no event has that name or the event is not a
    // free-money offer.
    cFreeMoneyEventInfo* offer(const char* name) { return dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName(name)); }
    cShareWithFriendsEvent* start()
    {
        auto* share = new cShareWithFriendsEvent();
        // The change is queued and flushed at once, so the offer is running when start returns and
        // its effect on the free-money offers can already be seen.
        events().queueEventChange(share, cEventManager::kChangeAdded);
        events().flushEventChanges();
        return share;
    }

    cDialogsManager m_dialogs;
};

TEST_F(ShareOffer, AStartedOfferOffersTakenActionsAgainAndRaisesThem)
{
    // The daily gift is taken first. Starting the offer makes it available again, with the offer's
    // 15 in place of the free page's 5.
    cFreeMoneyEventInfo* daily = offer("daily_gift");
    daily->complete();
    events().flushEventChanges();
    ASSERT_TRUE(daily->isDone());
    start();
    EXPECT_FALSE(daily->isDone());
    EXPECT_EQ(getFreeMoneyAmount(*daily), 15);
    EXPECT_EQ(getFreeMoneyAmount(*offer("weekly_gift")), 8);
}

TEST_F(ShareOffer, TimeRunningOutEndsItWithoutPaying)
{
    cShareWithFriendsEvent* share = start();
    state().setStars(0);
    offer("daily_gift")->complete();
    events().update(0.0f);
    EXPECT_FALSE(share->isDone());
    // One second past the 24 hours given in default_events.xml.
    advance(24 * 3600 + 1);
    events().update(0.0f);
    EXPECT_TRUE(share->isDone());
    // Stars stay at 0 after the time runs out, and the weekly gift falls back to the free page's
    // 3.
    EXPECT_EQ(state().getStars(), 0);
    EXPECT_EQ(getFreeMoneyAmount(*offer("weekly_gift")), 3);
}

TEST_F(ShareOffer, TheDialogIsBuiltOnceAndClosedWhenTheOfferGoes)
{
    cShareWithFriendsEvent* share = start();
    openShareWithFriendsDialog(*share);
    cShareWithFriendsDialog* dialog = share->getDialog();
    ASSERT_NE(dialog, nullptr);
    // A second open, here through the callback with no argument, reuses the dialog that was
    // already built.
    openShareOfferCallback(nullptr);
    EXPECT_EQ(share->getDialog(), dialog);
    EXPECT_TRUE(m_dialogs.isOpen(dialog));

    auto* group = dynamic_cast<cConfigurableGuiUnion*>(dialog->getChild("share_with_friends_union"));
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<cShareWithFriendsAction*>(group->getCommandHandler()), nullptr);
    // "daily_gift" is not in the factory table, so it keeps no action; the table's offers would.
    EXPECT_EQ(dynamic_cast<cConfigurableGuiUnion*>(group->getChild("daily_gift"))->getCommandHandler(), nullptr);

    events().queueEventChange(share, cEventManager::kChangeRemoved);
    events().flushEventChanges();
    EXPECT_EQ(events().findEventByName(cShareWithFriendsEvent::kUniqueName), nullptr);
    // Every group of the manager is searched, since the dialog could have been held in any of
    // them.
    size_t held = 0;
    for (const auto& group : m_dialogs.getGroups())
        held += static_cast<size_t>(std::count(group.begin(), group.end(), dialog));
    EXPECT_EQ(held, 0u) << "the manager holds no dialog that is gone";
}

TEST_F(ShareOffer, TheOpenActionOpensTheDialogOnlyWhileTheOfferRuns)
{
    cShareWithFriendsEvent* share = start();
    cOpenShareDialogAction action;
    // The action finds the running offer's id as soon as it is built.
    EXPECT_EQ(action.getEventId(), share->getId());
    action.refreshView(0.0f);
    action.execute("get");
    ASSERT_NE(share->getDialog(), nullptr);
    // The dialog is closed by hand and the offer completed, so the second execute has no running
    // offer and leaves the dialog shut.
    share->getDialog()->close();
    share->complete();
    action.refreshView(0.0f);
    action.execute("get");
    EXPECT_FALSE(m_dialogs.isOpen(share->getDialog()));
}

} // namespace
