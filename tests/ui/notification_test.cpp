// The notice board's achievement progress over the real game state, the
// engine's achievement store with its profile back end, and event records
// the tests add to the event manager.
#include <memory>
#include <string>
#include <vector>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate_fixture.h"
#include "menus/achievementevent.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "ui/notification.h"

using namespace gamestatetest;

namespace {

// Each test runs on a started program with a player, a fresh achievement store, and an event
// manager published through g_eventManager.
class NoticeBoard : public GameStateFiles {
protected:
    void SetUp() override
    {
        GameStateFiles::SetUp();
        loadAchievementNames();
        startProgram();
        createPlayer();
        Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
        m_events = std::make_unique<cEventManager>();
        g_eventManager = m_events.get();
    }
    void TearDown() override
    {
        // Globals are cleared before what they point to is destroyed, and the store is removed
        // before the base fixture tears the game state down.
        g_eventManager = nullptr;
        m_events.reset();
        Engine::setAchievementsSystem(nullptr);
        GameStateFiles::TearDown();
        g_achievementNames.clear();
    }

    cNotification& board() { return *getNotifications(); }

    /** An applied record of the achievement; reward type 0 unless given. */
    cAchievementEventInfo* addRecord(int id, int rewardType = 0)
    {
        // The record is queued as added and flushed at once, so it is live and nothing is pending
        // when the test begins.
        auto* record = new cAchievementEventInfo(id);
        record->setRewardType(rewardType);
        m_events->queueEventChange(record, cEventManager::kChangeAdded);
        m_events->flushEventChanges();
        return record;
    }

    /** The pending change of a record, -1 when none. */
    int pending(cEventInfo* record) const
    {
        // -1 means no pending change, since the tests compare the result against the change kinds.
        const auto it = m_events->getPending().find(record);
        return it != m_events->getPending().end() ? it->second : -1;
    }

    // at() throws for an id without a name, so only named ids may be passed.
    static int stored(int id) { return Engine::getAchievementsSystem()->getValue(g_achievementNames.at(id)); }

    /** Forgets the marks of a save: the game state writes "stars" whenever it saves. */
    static void forgetSave() { Engine::cProfile::s_intValues.erase("stars"); }
    // This is true when a save has written "stars" since the last forgetSave.
    static bool saved() { return Engine::cProfile::hasInt("stars"); }

    std::vector<int> queuedIds() const
    {
        std::vector<int> ids;
        for (const auto& popup : getNotifications()->getQueue())
            ids.push_back(popup.id);
        return ids;
    }

    // The request carries only its id, as a finished achievement would send it.
    static void complete(cNotification& board, int id)
    {
        cNotificationRequest request;
        request.id = id;
        board.completeAchievement(request);
    }

    std::unique_ptr<cEventManager> m_events;
};

TEST_F(NoticeBoard, ProgressOnlyRisesAndIsTruncatedAlikeInStoreAndEvent)
{
    cAchievementEventInfo* record = addRecord(5);
    // Progress is stored and mirrored into the record, which stays old, and a change is left
    // pending. The flush clears it so the checks below start with nothing pending.
    board().setAchievementProgress(5, 60.0f);
    EXPECT_EQ(stored(5), 60);
    EXPECT_EQ(record->getProgress(), 60);
    EXPECT_TRUE(record->isOld());
    EXPECT_EQ(pending(record), cEventManager::kChangeChanged);
    m_events->flushEventChanges();

    // A lower or an equal value changes nothing, in the store or the event.
    for (float lower : {40.0f, 60.0f}) {
        board().setAchievementProgress(5, lower);
        EXPECT_EQ(stored(5), 60) << lower;
        EXPECT_EQ(record->getProgress(), 60) << lower;
        EXPECT_EQ(pending(record), -1) << lower;
    }

    // 99.9 becomes 99 in both the store and the record, truncated rather than rounded; below 100
    // nothing completes.
    board().setAchievementProgress(5, 99.9f);
    EXPECT_EQ(stored(5), 99);
    EXPECT_EQ(record->getProgress(), 99);
    EXPECT_FALSE(record->isDone());
    EXPECT_TRUE(board().getQueue().empty()) << "progress below 100 shows no pop-up";
    EXPECT_EQ(board().getAchievementProgress(40), 0) << "an id without a name has no progress";
}

TEST_F(NoticeBoard, CompositeEighteenFollowsFifteenToSeventeenAndCompletesAfterThem)
{
    addRecord(15);
    addRecord(16);
    addRecord(17);
    cAchievementEventInfo* composite = addRecord(18);

    // 18 counts its finished parts out of three, truncated: one part gives 100 / 3 = 33, two give
    // 66, and the third reaches 100 and completes it.
    const int expected[] = {33, 66};
    for (int i = 0; i < 2; ++i) {
        complete(board(), 15 + i);
        EXPECT_EQ(stored(18), expected[i]);
        EXPECT_EQ(composite->getProgress(), expected[i]);
        EXPECT_FALSE(composite->isDone());
    }
    complete(board(), 17);
    EXPECT_EQ(stored(18), 100);
    EXPECT_TRUE(composite->isDone());
    EXPECT_EQ(pending(composite), cEventManager::kChangeDone);
    EXPECT_EQ(queuedIds(), (std::vector<int>{15, 16, 17, 18})) << "the composite's own pop-up comes after its last part";
}

TEST_F(NoticeBoard, FilteredAchievementsNeverGetARecordSoNothingOfThemCompletes)
{
    // 19 to 23 belong to services the game does not speak to: the event
    // manager refuses their records, and without one nothing completes.
    for (int id = 19; id <= 23; ++id) {
        // The record lives on the stack because the manager refuses it and never takes it. -1 is
        // the store's value for an achievement never reported.
        cAchievementEventInfo record(id);
        m_events->queueEventChange(&record, cEventManager::kChangeAdded);
        EXPECT_TRUE(m_events->getPending().empty()) << id;
        complete(board(), id);
        EXPECT_EQ(stored(id), -1) << id;
    }
    EXPECT_TRUE(queuedIds().empty());
}

TEST_F(NoticeBoard, CompletingSavesReportsAndQueuesOnceAndOnlyWithARecord)
{
    forgetSave();
    // With no record for 5, completing it does nothing at all.
    complete(board(), 5);
    EXPECT_FALSE(saved()) << "no record: no save";
    EXPECT_EQ(stored(5), -1) << "no record: no report";
    EXPECT_TRUE(board().getQueue().empty()) << "no record: no pop-up";

    cAchievementEventInfo* record = addRecord(5);
    complete(board(), 5);
    EXPECT_TRUE(saved());
    EXPECT_EQ(stored(5), 100);
    EXPECT_TRUE(record->isDone()) << "without a reward the event completes at once";
    EXPECT_EQ(pending(record), cEventManager::kChangeDone);
    EXPECT_EQ(queuedIds(), (std::vector<int>{5}));

    // The save mark is forgotten and the done change flushed, so a second completion can be seen
    // to save, report and queue nothing.
    forgetSave();
    m_events->flushEventChanges();
    complete(board(), 5);
    board().setAchievementProgress(5, 100.0f);
    EXPECT_FALSE(saved()) << "at 100 nothing is saved again";
    EXPECT_EQ(queuedIds(), (std::vector<int>{5})) << "nor shown again";
    EXPECT_EQ(pending(record), -1);
}

TEST_F(NoticeBoard, RewardRecordWaitsNewAndNotDoneAtHundred)
{
    // With a star reward, the record is not finished at 100: it is marked new and waits for the
    // player.
    cAchievementEventInfo* record = addRecord(7, cAchievementEventInfo::kRewardStars);
    board().setAchievementProgress(7, 50.0f);
    EXPECT_TRUE(record->isOld());
    board().setAchievementProgress(7, 100.0f);
    EXPECT_EQ(record->getProgress(), 100);
    EXPECT_FALSE(record->isOld()) << "the reward is shown as new";
    EXPECT_FALSE(record->isDone()) << "the player collects it first";
    EXPECT_EQ(pending(record), cEventManager::kChangeChanged);
    EXPECT_EQ(queuedIds(), (std::vector<int>{7}));
}

TEST_F(NoticeBoard, NoticesQueueWithoutTouchingAchievements)
{
    forgetSave();
    cNotificationRequest request;
    // 32 is a notice, not an achievement: it is queued with its argument, and nothing is saved. 25
    // counts as an achievement request.
    request.id = 32;
    request.argument = 250;
    board().completeAchievement(request);
    EXPECT_FALSE(saved());
    ASSERT_EQ(queuedIds(), (std::vector<int>{32}));
    EXPECT_EQ(board().getQueue().front().argument, 250);
    EXPECT_FALSE(isAchievementRequest(request));
    request.id = 25;
    EXPECT_TRUE(isAchievementRequest(request));
}

} // namespace
