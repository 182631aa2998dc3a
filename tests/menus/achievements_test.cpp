// Achievement events: the table and its legacy names, the migration of
// stored values, events of ids outside the table, and how progress reaches
// an event with and without a reward.
#include <string>
#include <vector>

#include "events_fixture.h"
#include "profile.h"

using namespace eventstest;
using Engine::cProfile;

namespace {

// Each test starts with a running program, a created player, an applied change queue and an empty
// report log, so later pending changes and reports come from the test alone.
class Achievements : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        startProgram();
        createPlayer();
        // Flushing applies whatever startup and the new player queued; without it those changes
        // would still be pending when a test reads getPending.
        events().flushEventChanges();
        m_reports.log.clear();
    }

    cAchievementEventInfo* achievement(const std::string& name)
    {
        // Null both when no event has the name and when the event found is not an achievement,
        // since the dynamic_cast fails for other kinds.
        return dynamic_cast<cAchievementEventInfo*>(events().findEventByName(name));
    }

    size_t countNamed(const std::string& name) const
    {
        size_t count = 0;
        // Walks the manager's whole map instead of using findEventByName, so a second event of the
        // same name is counted rather than hidden behind the first match.
        for (const auto& entry : m_events->getEvents())
            count += entry.second->getUniqueName() == name ? 1 : 0;
        return count;
    }
};

TEST_F(Achievements, LegacyNamesLoadAsCurrentNamesWithTheirFlags)
{
    // Both events use legacy names: STALINGRAD_HERO should load as HeroOfStalingrad and SKY_SHIELD
    // as SkyShield, each keeping the is_done and is_old given here.
    loadStore(R"(<event id="9" event_type="1" unique_name="STALINGRAD_HERO" is_done="1" is_old="0"/>
                 <event id="10" event_type="1" unique_name="SKY_SHIELD" is_done="0" is_old="1"/>)");
    const auto* hero = dynamic_cast<const cAchievementEventInfo*>(events().findEventById(9));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getUniqueName(), "HeroOfStalingrad");
    // The store's event id 9 and the table's achievement id 0 are separate numbers.
    EXPECT_EQ(hero->getAchievementId(), 0);
    EXPECT_TRUE(hero->isDone());
    EXPECT_FALSE(hero->isOld());
    EXPECT_EQ(hero->getRewardType(), kRewardStars);
    EXPECT_EQ(hero->getRewardAmount(), 10);
    const auto* shield = dynamic_cast<const cAchievementEventInfo*>(events().findEventById(10));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getUniqueName(), "SkyShield");
    EXPECT_TRUE(shield->isOld());
    EXPECT_EQ(countNamed("HeroOfStalingrad"), 1u) << "the defaults see the translated names";
    EXPECT_EQ(countNamed("SkyShield"), 1u);
}

TEST_F(Achievements, AStoredValueMovesToItsCurrentNameOnce)
{
    // Worked case: 100 is stored under SKY_SHIELD; after buildAchievementNames the old key reads
    // 0xFFFFFFFF, the value these tests get for a missing key, and SkyShield holds 100.
    setAchievementValue("SKY_SHIELD", 100);
    buildAchievementNames();
    EXPECT_EQ(getAchievementValue("SKY_SHIELD"), 0xFFFFFFFFu);
    EXPECT_EQ(getAchievementValue("SkyShield"), 100u);
    setAchievementValue("SkyShield", 40);
    // The legacy key is gone by now, so this second build has nothing to move and the newer 40
    // stays.
    buildAchievementNames();
    EXPECT_EQ(getAchievementValue("SkyShield"), 40u) << "a moved value is never moved again";

    // Through a profile's file and its next load.
    setAchievementValue("GORI_GORI_CLEAR", 55);
    // The move also happens when the profile is written and loaded again: 55 under GORI_GORI_CLEAR
    // comes back under BurnBabyBurn, and the earlier SkyShield value of 40 is untouched.
    restartAll();
    EXPECT_EQ(getAchievementValue("BurnBabyBurn"), 55u);
    EXPECT_EQ(getAchievementValue("GORI_GORI_CLEAR"), 0xFFFFFFFFu);
    EXPECT_EQ(getAchievementValue("SkyShield"), 40u);

    // Without a profile nothing moves.
    stopProgram();
    setAchievementValue("ON_FLIGHT", 3);
    // With the program stopped the build leaves ON_FLIGHT at 3 and creates no LineEmUp entry.
    buildAchievementNames();
    EXPECT_EQ(getAchievementValue("ON_FLIGHT"), 3u);
    EXPECT_FALSE(hasAchievementValue("LineEmUp"));
}

TEST_F(Achievements, IdsAndNamesOutsideTheTable)
{
    EXPECT_EQ(getAchievementName(25), "VictoryRush");
    // An id past the table (40) and a negative one (-1) both read as the name of id 0.
    EXPECT_EQ(getAchievementName(40), "HeroOfStalingrad");
    EXPECT_EQ(getAchievementName(-1), "HeroOfStalingrad");
    EXPECT_EQ(findAchievementId("VictoryRush"), 25);
    EXPECT_EQ(findAchievementId("Nobody"), kNoAchievement);
    EXPECT_EQ(findAchievementId("STALINGRAD_HERO"), kNoAchievement) << "legacy names are translated first";
    // Emptying the alias map makes translateAchievementName build it again on its next call; a
    // name it does not know comes back unchanged.
    g_achievementAliases.clear();
    EXPECT_EQ(translateAchievementName("NOTIFICATION_DASH_TO_VICTORY"), "VictoryRush") << "the aliases are built on demand";
    EXPECT_EQ(translateAchievementName("Nobody"), "Nobody");

    // An out-of-range id borrows only the name: no notification item and no reward come with it.
    const cAchievementEventInfo outside(40);
    EXPECT_EQ(outside.getUniqueName(), "HeroOfStalingrad");
    EXPECT_EQ(getNotificationItem(outside, std::string()).get(), nullptr) << "an id without a name has no item";
    EXPECT_EQ(outside.getRewardType(), kRewardNone);

    // A stored name that is neither current nor legacy is kept as written, with no achievement id
    // and a zero reward.
    loadStore(R"(<event id="30" event_type="1" unique_name="Nobody"/>)");
    const auto* nobody = dynamic_cast<const cAchievementEventInfo*>(events().findEventById(30));
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(nobody->getUniqueName(), "Nobody");
    EXPECT_EQ(nobody->getAchievementId(), kNoAchievement);
    EXPECT_EQ(nobody->getRewardAmount(), 0);

    const cAchievementEventInfo hero(0);
    // The section argument filters: an empty one and "menu_notifications" both find the item of id
    // 0, while "free_page" does not.
    EXPECT_NE(getNotificationItem(hero, std::string()).get(), nullptr);
    EXPECT_NE(getNotificationItem(hero, "menu_notifications").get(), nullptr);
    EXPECT_EQ(getNotificationItem(hero, "free_page").get(), nullptr);
}

TEST_F(Achievements, ADefaultNamingNoAchievementAddsNothing)
{
    writeData("game/default_events.xml", R"(<d><achievements><a name="Nobody"/><a name="SkyShield"/></achievements></d>)");
    // Two restarts: if the defaults were added on every load, HeroOfStalingrad would be counted
    // more than once.
    restartAll();
    restartAll();
    events().flushEventChanges();
    EXPECT_EQ(countNamed("HeroOfStalingrad"), 1u) << "the stored one only, never a copy per load";
    EXPECT_EQ(countNamed("Nobody"), 0u);
}

TEST_F(Achievements, ProgressReachesTheEventAndARewardWaitsToBeCollected)
{
    struct Row {
        const char* name;
        std::int32_t id, stars, coins;
    };
    const Row rows[] = {{"HeroOfStalingrad", 0, 10, 0}, {"MoneyCant", 12, 0, 25}, {"SkyShield", 8, 0, 0}};
    // Adds an event for achievement id 12 so that the coin-paying row has an event to find.
    events().queueEventChange(new cAchievementEventInfo(12), cEventManager::kChangeAdded);
    events().flushEventChanges();
    for (const Row& row : rows) {
        cAchievementEventInfo* event = achievement(row.name);
        ASSERT_NE(event, nullptr) << row.name;
        // A row counts as rewarded when it pays stars or coins; SkyShield pays 0 + 0 and so
        // completes without waiting.
        const bool rewarded = row.stars + row.coins > 0;
        state().setStars(0);
        state().setCoins(0);
        m_reports.log.clear();

        // Progress below 100 updates the event but keeps it marked old.
        getNotifications()->setAchievementProgress(row.id, 40.0f);
        EXPECT_EQ(event->getProgress(), 40) << row.name;
        EXPECT_TRUE(event->isOld()) << row.name;
        getNotifications()->setAchievementProgress(row.id, 100.0f);
        EXPECT_EQ(event->getProgress(), 100) << row.name;
        EXPECT_EQ(event->isDone(), !rewarded) << row.name << ": done at once only without a reward";
        EXPECT_EQ(event->isOld(), !rewarded) << row.name << ": a waiting reward shows as new";
        // At 100 a rewarded event waits as a Changed entry for the player to collect, while an
        // unrewarded one goes straight to Done.
        EXPECT_EQ(events().getPending().at(event), rewarded ? cEventManager::kChangeChanged : cEventManager::kChangeDone);
        events().flushEventChanges();

        // Done is queued twice to show the reward is paid once; stars, coins and reports are
        // checked before any flush, so payment happens when the change is queued.
        events().queueEventChange(event, cEventManager::kChangeDone); // collected in the achievements list
        events().queueEventChange(event, cEventManager::kChangeDone);
        EXPECT_EQ(state().getStars(), row.stars) << row.name;
        EXPECT_EQ(state().getCoins(), row.coins) << row.name;
        const std::string name = row.name;
        // Exactly these two reports for every row, whether or not it paid anything.
        const std::vector<std::string> reports = {"unlock_award award_id = " + name,
                                                  "use_get_free item_id = " + name + " whereis = Unknown"};
        EXPECT_EQ(m_reports.log, reports) << row.name;
        events().flushEventChanges();
    }
}

TEST_F(Achievements, AnEventStartsFromTheStoredProgress)
{
    setAchievementValue("SkyShield", 30);
    // Achievement id 8 is SkyShield, so the event starts from the stored 30 instead of zero and,
    // being below 100, stays old.
    const cAchievementEventInfo event(8);
    EXPECT_EQ(event.getProgress(), 30);
    EXPECT_TRUE(event.isOld());
}

} // namespace
