// The bank's free page in a test host: the offers and rewarded achievements
// it lists from the event manager (replayed at registration), their order,
// the offers it never lists, "no_free", and the seen flags it sets.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "bank_fixture.h"
#include "menus/achievementevent.h"
#include "menus/eventkinds.h"
#include "menus/tutorialmanager.h"
#include "ui/bankdialog.h"
#include "ui/freepage.h"
#include "ui/freepageslidercompositor.h"
#include "ui/notification.h"
#include "ui/pagedslider.h"
#include "xml.h"
#include "xmldocument.h"

namespace {

// HeroOfStalingrad and MoneyCant carry a reward and a free_page section. SkyShield has reward
// none, and HonorableDefender has no free_page. Only the first two end up listed.
const char* const kItems = R"(<n><items>
  <item name="HeroOfStalingrad" amount="10" reward_type="stars"><free_page size="180 100"/></item>
  <item name="MoneyCant" amount="25" reward_type="coins"><free_page size="180 100"/></item>
  <item name="SkyShield" amount="0" reward_type="none"><free_page/></item>
  <item name="HonorableDefender" amount="5" reward_type="stars"/>
</items></n>)";

// The registered events: four achievements and four free-money offers. tapjoy is not among them.
const char* const kDefaults = R"(<d>
  <achievements><a name="HeroOfStalingrad"/><a name="MoneyCant"/><a name="SkyShield"/><a name="HonorableDefender"/></achievements>
  <free_money><o name="daily_gift"/><o name="weekly_gift"/><o name="rateme"/><o name="nothing"/></free_money>
</d>)";

// daily_gift and weekly_gift have rewards, nothing has reward none, and rateme has no entry here,
// so only the first two offers are listed.
const char* const kOffers = R"(<f><free_actions>
  <daily_gift amount="5" coldown="0" reward_type="coins"/>
  <weekly_gift amount="3" coldown="0" reward_type="stars"/>
  <tapjoy amount="9" coldown="0" reward_type="stars"/>
  <nothing amount="9" coldown="0" reward_type="none"/>
</free_actions></f>)";

// The supply_slider holds the listed items, and the no_free text is shown when none are listed.
const char* const kPage = R"(<r><free_page size="800 600" hotspot="0 0">
  <supply_slider icons_scheme="3 1" icons_padding="120 200" icons_delta="200 120" page_width="800"/>
  <text tag="no_free" font="test.fnt" texture="font.raw" localized="0" string="nothing" position="300,300"/>
</free_page></r>)";

class FreePage : public banktest::BankFiles {
protected:
    // The three data files are written before startPlayer, and the tests' event() lookups depend
    // on the events these files define.
    void SetUp() override
    {
        BankFiles::SetUp();
        writeData("common/notifications.xml", kItems);
        writeData("game/default_events.xml", kDefaults);
        writeData("bank/free_page.xml", kOffers);
        startPlayer();
        document = std::make_unique<Engine::cXML>(kPage, std::char_traits<char>::length(kPage));
    }
    void TearDown() override
    {
        page.reset();
        document.reset();
        BankFiles::TearDown();
    }
    cFreePage& build()
    {
        // Page id 7 is built from the free_page node. Building alone is enough for it to be
        // filled, because the event manager replays the existing events to it.
        page = std::make_unique<cFreePage>(7, *Engine::xmlChild(document.get(), "free_page"));
        return *page;
    }
    // The lookup result is dereferenced unchecked, so the name must be a registered event.
    cEventInfo& event(const char* name) { return *events().findEventByName(name); }
    void setProgress(const char* name, float percent)
    {
        // The cast holds only for achievement names. Flushing delivers the queued progress change
        // to listeners, including a page that has been built.
        getNotifications()->setAchievementProgress(static_cast<cAchievementEventInfo&>(event(name)).getAchievementId(), percent);
        events().flushEventChanges();
    }
    /** The listed events' names, in the slider's order, after an update has laid them out. */
    std::vector<std::string> listed()
    {
        // The update lays out the slider and clears the changed flag. Each item is then mapped
        // back to its event's name through the event id.
        page->update(0.016f);
        std::vector<std::string> names;
        for (const guiObject* item : page->getSlider()->getItems())
            names.push_back(events().findEventById(freePageItemEventId(*page, item))->getUniqueName());
        return names;
    }
    bool noFreeShown() const { return page->getChild("no_free")->isVisible(); }

    std::unique_ptr<Engine::cXML> document;
    std::unique_ptr<cFreePage> page;
};

// Progress is 30 for HeroOfStalingrad and 80 for MoneyCant, set before the page exists, so the
// order comes from the replay. Offers come first, then achievements with higher progress first.
TEST_F(FreePage, ListsOffersFirstThenAchievementsByProgressAsEventsArrive)
{
    setProgress("HeroOfStalingrad", 30);
    setProgress("MoneyCant", 80);
    build();
    EXPECT_TRUE(page->isChanged()) << "the replay filled it";
    EXPECT_EQ(listed(), (std::vector<std::string>{"daily_gift", "weekly_gift", "MoneyCant", "HeroOfStalingrad"}))
        << "no reward, no section or no entry: not listed";
    EXPECT_FALSE(page->isChanged());
    EXPECT_TRUE(getTutorialManager()->isEnabled(cBankDialog::kBankTutorial)) << "an offer enables the bank lesson";
    EXPECT_EQ(page->getChild(std::to_string(event("daily_gift").getId())), page->getSlider()->getItems().front()) << "named by the event's id";

    // Raising HeroOfStalingrad to 90 moves it ahead of MoneyCant at 80.
    setProgress("HeroOfStalingrad", 90);
    EXPECT_TRUE(page->isChanged()) << "a changed achievement refreshes its item";
    EXPECT_EQ(listed(), (std::vector<std::string>{"daily_gift", "weekly_gift", "HeroOfStalingrad", "MoneyCant"}));
}

TEST_F(FreePage, NeverListsTheTapjoyOffer)
{
    build();
    // This tapjoy offer is made by hand, since none is registered. It has a reward, so the page's
    // refusal does not come from a missing reward.
    cFreeMoneyEventInfo tapjoy("tapjoy");
    tapjoy.setId(99);
    ASSERT_EQ(tapjoy.getRewardType(), kRewardStars) << "it has a reward and a description";
    page->onEvent(&tapjoy, cEventManager::kChangeAdded);
    EXPECT_FALSE(page->hasChild("99"));
    EXPECT_EQ(listed().size(), 4u);
}

TEST_F(FreePage, NoFreeShowsOnceTheLastItemGoes)
{
    build();
    const std::size_t before = listed().size();
    ASSERT_EQ(before, 4u);
    EXPECT_FALSE(noFreeShown()) << "hidden once items came";
    // This event is named weekly_gift but has id 77. Removal goes by id, so the listed weekly_gift
    // stays.
    cFreeMoneyEventInfo stranger("weekly_gift");
    stranger.setId(77);
    page->onEvent(&stranger, cEventManager::kChangeRemoved);
    EXPECT_EQ(listed().size(), before) << "a removal of an unlisted event changes nothing";
    // Removing three of the four leaves HeroOfStalingrad, so no_free stays hidden after each
    // removal.
    for (const char* name : {"daily_gift", "weekly_gift", "MoneyCant"}) {
        events().queueEventChange(&event(name), cEventManager::kChangeRemoved);
        events().flushEventChanges();
        EXPECT_FALSE(noFreeShown()) << name;
    }
    // A done change also takes an achievement off the page. With it gone the list is empty and
    // no_free appears.
    events().queueEventChange(&event("HeroOfStalingrad"), cEventManager::kChangeDone);
    events().flushEventChanges();
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(noFreeShown());
}

TEST_F(FreePage, ShowingItSetsEachSeenFlagOnceWithOneChange)
{
    // Marks HeroOfStalingrad as not yet seen. Of the four listed items, MoneyCant is then the only
    // one not counted as unseen, and it gets no seen change below.
    event("HeroOfStalingrad").setOld(false);
    build();
    eventstest::cRecordingListener listener;
    events().addListener(&listener);
    // Adding the listener may replay events to it, so clearing keeps only the changes the page
    // itself causes.
    listener.calls.clear();
    EXPECT_EQ(page->countUnseen(), 3) << "the achievements already seen do not count";

    // An inactive page marks nothing as seen, even after an update and a flush.
    page->setActive(false);
    page->update(0.016f);
    events().flushEventChanges();
    EXPECT_TRUE(listener.calls.empty()) << "hidden: nothing is seen";

    page->setActive(true);
    page->update(0.016f);
    events().flushEventChanges();
    EXPECT_EQ(page->countUnseen(), 0);
    std::vector<std::pair<std::string, std::int32_t>> expected{
        {"daily_gift", 1}, {"weekly_gift", 1}, {"HeroOfStalingrad", 1}};
    // Both sides are sorted because the test does not fix the order in which the page sets the
    // flags.
    std::sort(listener.calls.begin(), listener.calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listener.calls, expected);
    listener.calls.clear();
    // A second visible update finds every flag already set and queues nothing.
    page->update(0.016f);
    events().flushEventChanges();
    EXPECT_TRUE(listener.calls.empty()) << "one change per event";
    events().removeListener(&listener);
}

TEST_F(FreePage, WithoutItsSliderItNeitherLoadsNorListens)
{
    // With no supply_slider element the page skips loading, so even the no_free text is not
    // created and offers sent to it are ignored.
    const std::string xml = R"(<r><free_page><text tag="no_free" font="test.fnt" texture="font.raw" localized="0" string="x"/></free_page></r>)";
    const Engine::cXML bare(xml.data(), xml.size());
    cFreePage empty(3, *Engine::xmlChild(&bare, "free_page"));
    EXPECT_EQ(empty.getSlider(), nullptr);
    EXPECT_FALSE(empty.hasChild("no_free"));
    cFreeMoneyEventInfo offer("daily_gift");
    empty.onEvent(&offer, cEventManager::kChangeAdded);
    EXPECT_EQ(empty.countUnseen(), 0);
}

} // namespace
