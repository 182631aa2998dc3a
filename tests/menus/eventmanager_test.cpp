// The event manager without files: the pending rule, the flush and its
// listeners, ids, look-ups, the availability filter and replacing all events.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/achievementnames.h"
#include "events_fixture.h"
#include "menus/eventinfo.h"
#include "menus/eventmanager.h"

using eventstest::cRecordingListener;

namespace {

/** An event that tells when it completes (its reward) and when it dies. */
class cProbeEvent final : public cEventInfo {
public:
    // Both pointers are optional: a null one turns its report off, and whatever they point to must
    // outlive the event, since the manager may delete it late.
    cProbeEvent(const std::string& name, int* grants = nullptr, bool* destroyed = nullptr, std::int32_t type = kSimpleMessage)
        : cEventInfo(type, name), m_grants(grants), m_destroyed(destroyed)
    {
    }
    // Setting the flag here lets a test see exactly when the manager deletes an event it owns.
    ~cProbeEvent() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }
    // The isDone guard makes a second completion a no-op, so the grant counter counts rewards
    // rather than calls.
    void complete() override
    {
        if (isDone())
            return;
        cEventInfo::complete();
        if (m_grants != nullptr)
            ++*m_grants;
    }

private:
    int* m_grants;
    bool* m_destroyed;
};

using Calls = std::vector<std::pair<std::string, std::int32_t>>;

// Each test gets a fresh manager installed as g_eventManager and the achievement name table
// loaded; TearDown clears both, so no test sees another's events.
class Manager : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadAchievementNames();
        g_eventManager = &m_manager;
    }
    void TearDown() override
    {
        g_eventManager = nullptr;
        g_achievementNames.clear();
    }

    /** A new event, applied. */
    cEventInfo* add(const std::string& name, std::uint32_t id = 0)
    {
        // An id of 0 leaves the choice to the manager, which assigns the next free id at queue
        // time; for example, the first add on an empty manager gets 1.
        auto* event = new cProbeEvent(name);
        event->setId(id);
        m_manager.queueEventChange(event, cEventManager::kChangeAdded);
        m_manager.flushEventChanges();
        return event;
    }

    cEventManager m_manager;
    cRecordingListener m_listener;
};

TEST_F(Manager, APendingChangeKeepsTheHigherKindAndIsAnnouncedOnce)
{
    struct Row {
        std::int32_t first, second, announced;
    };
    // Each row queues two kinds for one event and expects the larger number to be announced, once,
    // at the flush; for example, {2, 1, 2} keeps done over a later changed, and {0, 0, 0}
    // announces a duplicate addition only once.
    const Row rows[] = {{1, 0, 1}, {0, 1, 1}, {0, 2, 2}, {2, 1, 2}, {0, 3, 3}, {3, 0, 3}, {2, 3, 3}, {0, 0, 0}};
    for (const Row& row : rows) {
        // A local manager per row, because a removed row destroys the event and every row needs an
        // empty pending set.
        cEventManager manager;
        g_eventManager = &manager;
        cRecordingListener listener;
        manager.addListener(&listener);
        bool destroyed = false;
        auto* event = new cProbeEvent("probe", nullptr, &destroyed);
        manager.queueEventChange(event, row.first);
        manager.queueEventChange(event, row.second);
        manager.flushEventChanges();
        EXPECT_EQ(listener.calls, (Calls{{"probe", row.announced}})) << row.first << " then " << row.second;
        EXPECT_EQ(destroyed, row.announced == cEventManager::kChangeRemoved) << row.first << " then " << row.second;
        // The probe is queued on an empty manager, so it takes id 1 and can be found there unless
        // the row ended in a removal.
        EXPECT_EQ(manager.findEventById(1) != nullptr, row.announced != cEventManager::kChangeRemoved);
    }
    // The loop pointed the global at locals that are now gone, so it goes back to the fixture's
    // manager before TearDown.
    g_eventManager = &m_manager;
}

TEST_F(Manager, ARemovedEventDiesOnlyAfterEveryListenerWasTold)
{
    bool destroyed = false;
    auto* event = new cProbeEvent("leaving", nullptr, &destroyed);
    m_manager.queueEventChange(event, cEventManager::kChangeAdded);
    m_manager.flushEventChanges();

    struct cWitness final : public iEventHandler {
        // Both the dying flag and the name are checked during the removal announcement, so a
        // witness records false if the event was already freed.
        void onEvent(cEventInfo* seen, std::int32_t kind) override
        {
            if (kind == cEventManager::kChangeRemoved)
                alive.push_back(!*flag && seen->getUniqueName() == "leaving");
        }
        bool* flag = nullptr;
        std::vector<bool> alive;
    } first, second;
    // Two listeners share one flag, so the second proves deletion waits until after the last
    // listener, not just the first.
    first.flag = second.flag = &destroyed;
    m_manager.addListener(&first);
    m_manager.addListener(&second);
    m_manager.queueEventChange(event, cEventManager::kChangeRemoved);
    m_manager.flushEventChanges();
    EXPECT_EQ(first.alive, std::vector<bool>{true});
    EXPECT_EQ(second.alive, std::vector<bool>{true});
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(m_manager.getEvents().empty());
}

TEST_F(Manager, DoneTwiceIsAnnouncedTwiceButGrantedOnce)
{
    int grants = 0;
    auto* event = new cProbeEvent("gift", &grants);
    m_manager.queueEventChange(event, cEventManager::kChangeAdded);
    m_manager.flushEventChanges();
    m_manager.addListener(&m_listener);
    // addListener replays the applied events to a new listener, so the log is cleared to hold only
    // the done announcements.
    m_listener.calls.clear();

    m_manager.queueEventChange(event, cEventManager::kChangeDone);
    EXPECT_TRUE(event->isDone()) << "queueing done completes the event first";
    m_manager.flushEventChanges();
    // The second done finds the event already complete; it is still queued and announced, but the
    // probe's guard stops a second grant.
    m_manager.queueEventChange(event, cEventManager::kChangeDone);
    m_manager.flushEventChanges();
    EXPECT_EQ(m_listener.calls, (Calls{{"gift", 2}, {"gift", 2}}));
    EXPECT_EQ(grants, 1);
}

TEST_F(Manager, NextFreeIdSkipsAppliedAndPendingIds)
{
    // The free id is the lowest unused one from 1 up: with 1, 2 and 4 applied it is 3, and once a
    // pending event holds 3 it is 5.
    EXPECT_EQ(m_manager.nextFreeId(), 1u);
    EXPECT_EQ(add("first")->getId(), 1u);
    add("second", 2);
    add("fourth", 4);
    EXPECT_EQ(m_manager.nextFreeId(), 3u) << "the gap";
    auto* pending = new cProbeEvent("third");
    m_manager.queueEventChange(pending, cEventManager::kChangeAdded);
    EXPECT_EQ(pending->getId(), 3u);
    EXPECT_EQ(m_manager.nextFreeId(), 5u) << "a pending event's id counts";
    // Holding the largest 32-bit id leaves the search unchanged, because 5 is still the lowest
    // free value.
    add("huge", 0xFFFFFFFFu);
    EXPECT_EQ(m_manager.nextFreeId(), 5u);
}

TEST_F(Manager, LookUpsByNameSeePendingEventsAndByIdOnlyAppliedOnes)
{
    // Name look-ups are exact and case-sensitive and include pending events; id look-ups see only
    // applied ones.
    cEventInfo* applied = add("daily");
    auto* pending = new cProbeEvent("weekly");
    m_manager.queueEventChange(pending, cEventManager::kChangeAdded);
    EXPECT_EQ(m_manager.findEventByName("daily"), applied);
    EXPECT_EQ(m_manager.findEventByName("weekly"), pending) << "so a default queued this frame is not made twice";
    EXPECT_EQ(m_manager.findEventByName("Weekly"), nullptr);
    EXPECT_EQ(m_manager.findEventById(pending->getId()), nullptr);
    EXPECT_EQ(m_manager.findEventById(applied->getId()), applied);
}

TEST_F(Manager, TheFilterRefusesFreeMoneyOfOtherServicesAndTheirAchievements)
{
    struct Row {
        std::int32_t type;
        const char* name;
        bool available;
    };
    // Free money is refused only for these three exact names, so a changed case or a trailing
    // space passes, and the four achievement names are refused only as achievements; a simple
    // message passes whatever its name.
    const Row rows[] = {
        {cEventInfo::kFreeMoney, "rateme", false},       {cEventInfo::kFreeMoney, "facebookpost", false},
        {cEventInfo::kFreeMoney, "watchpromo", false},   {cEventInfo::kFreeMoney, "Rateme", true},
        {cEventInfo::kFreeMoney, "rateme ", true},       {cEventInfo::kFreeMoney, "daily_gift", true},
        {cEventInfo::kFreeMoney, "", true},              {cEventInfo::kAchievement, "HonorableDefender", false},
        {cEventInfo::kAchievement, "HoldTheLine", false}, {cEventInfo::kAchievement, "Messenger", false},
        {cEventInfo::kAchievement, "AmongFriends", false}, {cEventInfo::kAchievement, "SkyShield", true},
        {cEventInfo::kAchievement, "rateme", true},      {cEventInfo::kAchievement, "", true},
        {cEventInfo::kSimpleMessage, "rateme", true},    {cEventInfo::kSimpleMessage, "Messenger", true},
    };
    for (const Row& row : rows) {
        auto event = std::make_unique<cProbeEvent>(row.name, nullptr, nullptr, row.type);
        EXPECT_EQ(m_manager.isEventAvailable(event.get()), row.available) << row.type << " " << row.name;
        // A refused event is not put in the pending set, so the unique_ptr keeps it and deletes it
        // at the end of the loop.
        m_manager.queueEventChange(event.get(), cEventManager::kChangeAdded);
        const bool taken = m_manager.getPending().count(event.get()) != 0;
        EXPECT_EQ(taken, row.available) << "a refused event stays its caller's: " << row.name;
        if (taken)
            (void)event.release();
    }
    EXPECT_FALSE(m_manager.isEventAvailable(nullptr));
}

TEST_F(Manager, ALateListenerHearsTheAppliedEventsInIdOrderFirst)
{
    add("three", 3);
    add("one", 1);
    add("two", 2);
    // The pending event is queued before the listener joins, so the replay must leave it out until
    // the flush.
    m_manager.queueEventChange(new cProbeEvent("pending"), cEventManager::kChangeAdded);
    m_manager.addListener(&m_listener);
    // The replay is in id order (1, 2, 3), not the order the events were added, and uses the kind
    // a flushed addition is announced with.
    EXPECT_EQ(m_listener.calls, (Calls{{"one", 0}, {"two", 0}, {"three", 0}})) << "pending events wait for their flush";
    m_manager.flushEventChanges();
    EXPECT_EQ(m_listener.calls.back(), (std::pair<std::string, std::int32_t>{"pending", 0}));

    // The listener is registered twice here; a single removal must drop both entries.
    m_manager.addListener(&m_listener);
    m_manager.removeListener(&m_listener);
    m_listener.calls.clear();
    add("later");
    EXPECT_TRUE(m_listener.calls.empty()) << "every entry of a listener goes";
}

TEST_F(Manager, RemovingAllTellsTheListenersThenDestroysAppliedAndPendingEvents)
{
    bool appliedGone = false;
    bool pendingGone = false;
    auto* applied = new cProbeEvent("applied", nullptr, &appliedGone);
    m_manager.queueEventChange(applied, cEventManager::kChangeAdded);
    m_manager.flushEventChanges();
    // The pending change on the applied event and the pending new event are both dropped by
    // removeAllEvents without being announced.
    m_manager.queueEventChange(applied, cEventManager::kChangeChanged);
    m_manager.queueEventChange(new cProbeEvent("pending", nullptr, &pendingGone), cEventManager::kChangeAdded);
    m_manager.addListener(&m_listener);
    m_listener.calls.clear();

    m_manager.removeAllEvents();
    // Only the applied event is announced, once, as a removal; the pending event is destroyed
    // silently.
    EXPECT_EQ(m_listener.calls, (Calls{{"applied", 3}}));
    EXPECT_TRUE(appliedGone);
    EXPECT_TRUE(pendingGone);
    EXPECT_TRUE(m_manager.getEvents().empty());
    EXPECT_TRUE(m_manager.getPending().empty());
    m_manager.flushEventChanges();
    EXPECT_EQ(m_listener.calls.size(), 1u) << "nothing of the old set comes back";
}

// A listener that reacts to an announcement by queueing more changes, adding
// a listener and removing itself.
class cBusyListener final : public iEventHandler {
public:
    // It reacts only the first time "first" is announced as added, and from inside that
    // announcement it queues, flushes, adds the late listener and removes and re-adds itself.
    cBusyListener(cEventManager& manager, cRecordingListener& late) : m_manager(manager), m_late(late) {}
    void onEvent(cEventInfo* event, std::int32_t kind) override
    {
        calls.emplace_back(event->getUniqueName(), kind);
        if (m_reacted || event->getUniqueName() != "first" || kind != cEventManager::kChangeAdded)
            return;
        m_reacted = true;
        m_manager.queueEventChange(event, cEventManager::kChangeChanged);
        m_manager.queueEventChange(new cProbeEvent("spawned"), cEventManager::kChangeAdded);
        // This nested flush runs while the outer one is still announcing; the test expects it to
        // apply nothing and leave both changes pending.
        m_manager.flushEventChanges();
        m_manager.addListener(&m_late);
        m_manager.removeListener(this);
        m_manager.addListener(this);
    }
    Calls calls;

private:
    cEventManager& m_manager;
    cRecordingListener& m_late;
    bool m_reacted = false;
};

TEST_F(Manager, ChangesQueuedWhileAnnouncingWaitForTheNextFlush)
{
    cBusyListener busy(m_manager, m_listener);
    m_manager.addListener(&busy);
    m_manager.queueEventChange(new cProbeEvent("first"), cEventManager::kChangeAdded);
    m_manager.queueEventChange(new cProbeEvent("second"), cEventManager::kChangeAdded);
    m_manager.flushEventChanges();
    // Both queued events are applied even though the listener changed the manager in the middle of
    // the walk.
    EXPECT_EQ(m_manager.getEvents().size(), 2u) << "the walk went on to the second event";
    ASSERT_EQ(m_manager.getPending().size(), 2u) << "nothing queued in the walk is lost";

    busy.calls.clear();
    m_listener.calls.clear();
    m_manager.flushEventChanges();
    Calls announced = busy.calls;
    // The test does not fix the order of the two announcements, so it sorts them before comparing.
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, (Calls{{"first", 1}, {"spawned", 0}}));
    EXPECT_EQ(m_manager.getEvents().size(), 3u);
}

TEST_F(Manager, AnIdHeldByAnotherEventMovesTheNewcomerToAFreeId)
{
    // The newcomer asks for id 7, which first already holds, so it is given the lowest free id, 1,
    // and both stay registered.
    cEventInfo* first = add("first", 7);
    auto* second = new cProbeEvent("second");
    second->setId(7);
    m_manager.queueEventChange(second, cEventManager::kChangeAdded);
    m_manager.flushEventChanges();
    EXPECT_EQ(m_manager.findEventById(7), first);
    EXPECT_EQ(m_manager.findEventById(1), second) << "reachable, stored and destroyed with the rest";

    // A removal under a borrowed id never takes out the id's owner.
    auto* stranger = new cProbeEvent("stranger");
    stranger->setId(7);
    // Queued with id 7 it names a different object, so the applied holder of 7 must survive the
    // flush.
    m_manager.queueEventChange(stranger, cEventManager::kChangeRemoved);
    m_manager.flushEventChanges();
    EXPECT_EQ(m_manager.findEventById(7), first);
}

} // namespace
