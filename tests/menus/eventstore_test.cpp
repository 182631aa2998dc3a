// The event store in a temporary per-user folder: what a profile writes and
// reads back, when it is written, defaults, and stores a player may have
// edited.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/kill_writer.h"
#include "common/refusing_disk.h"
#include "events_fixture.h"
#include "menus/eventkinds.h"
#include "menus/sharewithfriends.h"
#include "xmldocument.h"

using namespace eventstest;

namespace {

// The game state is started on top of the event files and manager that EventFiles::SetUp prepared.
class Store : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        startProgram();
    }

    std::filesystem::path storePath() const
    {
        // The store is found under its name in lower case inside the per-user folder.
        std::string name = cEventManager::getStoreFileName();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return userPath(name);
    }

    // Binary and unparsed, so scrambled bytes can be compared exactly; a missing file yields an
    // empty string.
    static std::string rawBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::set<std::string> names() const
    {
        std::set<std::string> out;
        // A set merges duplicate names, so countNamed is there to catch an event that was made
        // twice.
        for (const auto& entry : m_events->getEvents())
            out.insert(entry.second->getUniqueName());
        return out;
    }

    size_t countNamed(const std::string& name) const
    {
        size_t count = 0;
        for (const auto& entry : m_events->getEvents())
            count += entry.second->getUniqueName() == name ? 1 : 0;
        return count;
    }
};

// A store the disk refused keeps the file as it was and is written at the
// next flush that applies a change, at the exit, and before the profile's
// events are replaced.
TEST_F(Store, AStoreTheDiskRefusedIsWrittenAtTheNextSavePoint)
{
    using testing_io::cRefusingDisk;
    createPlayer();
    // With a profile list present, this flush applies the defaults and writes the first store,
    // which gives refuseChange bytes to compare.
    events().flushEventChanges();
    auto* message = new cSimpleMessageEventInfo("promo");
    // Each call saves the current store, refuses the disk's sync while a change to the message is
    // flushed, and expects the file unchanged and the store flagged as unsaved.
    const auto refuseChange = [&](const std::string& action) {
        const std::string stored = rawBytes(storePath());
        cRefusingDisk disk(cRefusingDisk::eStage::Sync);
        message->setAction(action);
        // The message was never added; a changed kind still brings it into the applied events,
        // which the final look-up relies on.
        events().queueEventChange(message, cEventManager::kChangeChanged);
        events().flushEventChanges();
        EXPECT_TRUE(events().hasUnsavedStore());
        EXPECT_EQ(rawBytes(storePath()), stored);
    };
    const auto stored = [&](const std::string& action) { return storeText().find(action) != std::string::npos; };

    refuseChange("at_exit");
    // A flush with nothing queued does not retry the refused write.
    events().flushEventChanges();
    EXPECT_FALSE(stored("at_exit")) << "a frame without changes writes nothing";
    EXPECT_TRUE(events().saveUnsavedStore());
    EXPECT_FALSE(events().hasUnsavedStore());
    EXPECT_TRUE(stored("at_exit"));

    refuseChange("at_next_change");
    // Any later applied change writes the whole current store, so the refused action is written
    // too.
    events().queueEventChange(new cSimpleMessageEventInfo("other"), cEventManager::kChangeAdded);
    events().flushEventChanges();
    EXPECT_FALSE(events().hasUnsavedStore());
    EXPECT_TRUE(stored("at_next_change"));

    refuseChange("at_reload");
    // Reloading writes the unsaved store first, so the refused change is on disk before it is read
    // back.
    events().loadSavedEvents();
    EXPECT_TRUE(stored("at_reload"));
    events().flushEventChanges();
    EXPECT_NE(events().findEventByName("promo"), nullptr);
}

TEST_F(Store, WriteThenLoadKeepsIdsFlagsAndEachKindsOwnValues)
{
    createPlayer();
    events().flushEventChanges();
    auto* offer = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"));
    ASSERT_NE(offer, nullptr);
    // Completing the offer starts its cooldown of 0.5 from free_page.xml: with the wall clock at
    // 1.7e9, the finish is 1700001800, 1800 seconds later.
    events().queueEventChange(offer, cEventManager::kChangeDone);
    auto* gift = new cRecieveStarsEventInfo(7);
    events().queueEventChange(gift, cEventManager::kChangeAdded);
    auto* message = new cSimpleMessageEventInfo("promo");
    message->setAction("bonus_action");
    message->setOld(true);
    events().queueEventChange(message, cEventManager::kChangeAdded);
    const std::string shareText = R"(<e event_type="4" unique_name="shareWithFriends" finish_time="1700007200"/>)";
    // The stored XML holds only a finish time; the bonus table checked later comes from
    // default_events.xml, where daily_gift pays 15.
    auto* share = new cShareWithFriendsEvent(Engine::cXML(shareText.data(), shareText.size()));
    events().queueEventChange(share, cEventManager::kChangeAdded);
    cEventInfo* hero = events().findEventByName("HeroOfStalingrad");
    ASSERT_NE(hero, nullptr);
    hero->setOld(false);
    events().queueEventChange(hero, cEventManager::kChangeChanged);
    events().flushEventChanges();
    const std::uint32_t ids[] = {offer->getId(), gift->getId(), message->getId(), share->getId(), hero->getId()};

    // The machine restarts: its monotonic clock begins again, the calendar runs on.
    g_tick = 42;
    // The tick falls to 42 plus 60000 while wall time moves 60 seconds; the finish times must come
    // back unchanged, so they are kept in wall-clock seconds.
    advance(60.0);
    restartAll();
    events().flushEventChanges();

    const auto* offerBack = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventById(ids[0]));
    ASSERT_NE(offerBack, nullptr);
    EXPECT_TRUE(offerBack->isDone());
    EXPECT_EQ(offerBack->getCountdown().getFinishTime(), 1700001800);
    EXPECT_NE(storeText().find("finish_time=\"1700001800\""), std::string::npos) << "whole seconds, as an integer";
    const auto* giftBack = dynamic_cast<cRecieveStarsEventInfo*>(events().findEventById(ids[1]));
    ASSERT_NE(giftBack, nullptr);
    EXPECT_EQ(giftBack->getStars(), 7);
    EXPECT_EQ(giftBack->getUniqueName(), "");
    const auto* messageBack = dynamic_cast<cSimpleMessageEventInfo*>(events().findEventById(ids[2]));
    ASSERT_NE(messageBack, nullptr);
    EXPECT_EQ(messageBack->getAction(), "bonus_action");
    EXPECT_TRUE(messageBack->isOld());
    EXPECT_FALSE(messageBack->isDone());
    const auto* shareBack = dynamic_cast<cShareWithFriendsEvent*>(events().findEventById(ids[3]));
    ASSERT_NE(shareBack, nullptr);
    EXPECT_EQ(shareBack->getCountdown().getFinishTime(), 1700007200);
    EXPECT_EQ(shareBack->getBonusTable().at("daily_gift"), 15);
    const cEventInfo* heroBack = events().findEventById(ids[4]);
    ASSERT_NE(heroBack, nullptr);
    EXPECT_EQ(heroBack->getUniqueName(), "HeroOfStalingrad");
    EXPECT_FALSE(heroBack->isOld());
    // HonorableDefender and rateme are in the defaults but the filter refuses both, so they are
    // missing from the count.
    EXPECT_EQ(events().getEvents().size(), 6u) << "the two default achievements, the offer and the three added";
}

TEST_F(Store, OnlyAFrameWithChangesWritesAndNeverBeforeTheProfileList)
{
    events().queueEventChange(new cRecieveStarsEventInfo(3), cEventManager::kChangeAdded);
    // update applies and announces queued changes even before a profile exists; only the write
    // waits for the profile list.
    events().update(0.0f);
    EXPECT_EQ(events().getEvents().size(), 1u) << "applied and announced all the same";
    EXPECT_FALSE(std::filesystem::exists(userPath("profiles"))) << "no profile list, no store";

    createPlayer();
    events().update(0.0f);
    ASSERT_TRUE(std::filesystem::exists(storePath()));
    EXPECT_NE(storeText().find("<event"), std::string::npos);
    EXPECT_EQ(rawBytes(storePath()).find("unique_name"), std::string::npos) << "stored scrambled";

    {
        // Overwriting the store with a marker shows whether the next update writes at all.
        std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << "sentinel";
    }
    events().update(0.5f);
    EXPECT_EQ(rawBytes(storePath()), "sentinel") << "a quiet frame writes nothing";
    // A changed kind on an applied event counts as a change, so this frame rewrites the store.
    events().queueEventChange(events().findEventByName("SkyShield"), cEventManager::kChangeChanged);
    events().update(0.5f);
    EXPECT_NE(rawBytes(storePath()), "sentinel");
    EXPECT_NE(storeText().find("SkyShield"), std::string::npos);
}

TEST_F(Store, AStoredEventShadowingADefaultKeepsItsIdAndState)
{
    createPlayer();
    // The stored event has the same name as a default achievement; it must replace that default,
    // keeping id 40 and its done state, not sit next to it.
    loadStore(R"(<event id="40" event_type="1" unique_name="HeroOfStalingrad" is_done="1" is_old="0"/>)");
    EXPECT_EQ(countNamed("HeroOfStalingrad"), 1u);
    const cEventInfo* hero = events().findEventById(40);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getUniqueName(), "HeroOfStalingrad");
    EXPECT_TRUE(hero->isDone());
    EXPECT_FALSE(hero->isOld());
    EXPECT_EQ(names(), (std::set<std::string>{"HeroOfStalingrad", "SkyShield", "daily_gift"}))
        << "the other defaults are added; refused ones never";
}

TEST_F(Store, FilteredAndUnknownElementsVanishFromTheNextWrite)
{
    createPlayer();
    // Dropped on loading: type 9, which no kind reads, an achievement the filter refuses, the same
    // name written in capitals, and free money the filter refuses; only "keep" survives.
    loadStore(R"(<event id="4" event_type="9" unique_name="mystery"/>
                 <event id="5" event_type="1" unique_name="HonorableDefender"/>
                 <event id="6" event_type="1" unique_name="HONORABLE_DEFENDER"/>
                 <event id="7" event_type="0" unique_name="rateme"/>
                 <event id="8" event_type="3" unique_name="keep" action="a"/>)");
    const std::string text = storeText();
    for (const char* gone : {"mystery", "HonorableDefender", "HONORABLE_DEFENDER", "rateme"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    ASSERT_NE(events().findEventById(8), nullptr);
    EXPECT_EQ(events().findEventById(8)->getUniqueName(), "keep");
}

TEST_F(Store, ABadlyEditedStoreLoadsWithoutLosingEvents)
{
    createPlayer();
    // Bad input: a duplicate id, an id above 32 bits, a negative id and unreadable values, none of
    // which may drop an event.
    loadStore(R"(<event id="3" event_type="3" unique_name="a"/>
                 <event id="3" event_type="3" unique_name="b"/>
                 <event id="99999999999" event_type="3" unique_name="c"/>
                 <event id="-1" event_type="3" unique_name="d"/>
                 <event id="x" event_type="zero" unique_name="e" is_done="yes" stars="many"/>)");
    EXPECT_EQ(events().findEventById(3)->getUniqueName(), "a") << "the first holder keeps a stored id";
    EXPECT_EQ(events().findEventById(0xFFFFFFFFu)->getUniqueName(), "c") << "a huge id is held at the largest";
    for (const char* name : {"b", "d", "e"}) {
        const cEventInfo* event = events().findEventByName(name);
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(events().findEventById(event->getId()), event) << name << " is reachable under a free id";
    }
    EXPECT_EQ(events().findEventByName("e")->getEventType(), cEventInfo::kFreeMoney) << "an unreadable type reads as 0";
    // An is_done value that cannot be read counts as not done.
    EXPECT_FALSE(events().findEventByName("e")->isDone());

    // Bytes that are no XML at all leave the defaults.
    {
        // Overwriting the store with bytes that are not XML means the reload below throws away the
        // edited events and starts from the defaults alone.
        std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << std::string("\x01\x02<<not xml", 11);
    }
    events().loadSavedEvents();
    events().flushEventChanges();
    EXPECT_EQ(names(), (std::set<std::string>{"HeroOfStalingrad", "SkyShield", "daily_gift"}));
}

TEST_F(Store, ReplacingTheProfileStartsFromTheDefaults)
{
    createPlayer();
    events().queueEventChange(new cSimpleMessageEventInfo("old"), cEventManager::kChangeAdded);
    events().flushEventChanges();
    cRecordingListener listener;
    events().addListener(&listener);
    listener.calls.clear();

    // Resetting the profile replaces the events; the old message must be announced as removed
    // exactly once, and then the defaults come back.
    state().resetUserProfile();
    events().flushEventChanges();
    EXPECT_EQ(names(), (std::set<std::string>{"HeroOfStalingrad", "SkyShield", "daily_gift"}));
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), std::pair<std::string, std::int32_t>{"old", 3}), 1);
    events().removeListener(&listener);
}

} // namespace

namespace {

// A program killed at any moment of writing the store: the store is the old
// or the new file, whole.
TEST_F(Store, AKillAtAnyMomentOfAWriteLeavesTheStoreWhole)
{
    constexpr int kMessages = 400;
    createPlayer();
    std::vector<cSimpleMessageEventInfo*> messages;
    // Four hundred messages make each write long enough for a kill to land in the middle of it.
    for (int i = 0; i < kMessages; ++i) {
        messages.push_back(new cSimpleMessageEventInfo("promo" + std::to_string(i)));
        events().queueEventChange(messages.back(), cEventManager::kChangeAdded);
    }
    events().flushEventChanges();
    events().saveEvents();
    const std::string name = cEventManager::getStoreFileName();
    size_t stored = 0;
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(120), userPath("profiles"),
        [&messages, this](std::uint32_t round) {
            // Each round sets every action to 200 copies of one letter chosen by round % 26, so a
            // store made of two different writes would show more than one action.
            for (cSimpleMessageEventInfo* message : messages)
                message->setAction(std::string(200, static_cast<char>('a' + round % 26)));
            events().saveEvents();
        },
        [&] {
            // After each kill the files are started again and the store is read back the way the
            // program reads it.
            startFiles();
            const std::string text = readUser(name);
            const Engine::cXML document(text.data(), text.size());
            EXPECT_TRUE(document.lastError().empty()) << document.lastError();
            std::set<std::wstring> actions;
            Engine::iXML* event = nullptr;
            size_t count = 0;
            for (; document.getChildAt(count, event); ++count) {
                const std::wstring& action = event->getAttribute(L"action");
                // Defaults have no action, so empty values are skipped and only the messages'
                // actions are compared.
                if (!action.empty())
                    actions.insert(action);
            }
            // The first check sets the event count that every later check must match.
            if (stored == 0)
                stored = count;
            EXPECT_EQ(count, stored) << "every event is there";
            EXPECT_GE(count, static_cast<size_t>(kMessages));
            EXPECT_LE(actions.size(), 1u) << "all from one write";
        });
}

} // namespace
