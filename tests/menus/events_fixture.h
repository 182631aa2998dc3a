#pragma once
// The events over the real game state and real profile files in a temporary
// per-user folder: the event manager as g_eventManager, the achievement
// table, the engine's achievement store and report system, a listener and a
// report sink that record, and injected clocks for the real-time counts.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate_fixture.h"
#include "menus/achievementevent.h"
#include "menus/eventinfo.h"
#include "menus/eventmanager.h"
#include "reports.h"
#include "gui/countdown.h"
#include "ui/notification.h"
#include "xmldocument.h"

namespace eventstest {

/** Every change a manager announces, as (event name, kind), and the events themselves. */
class cRecordingListener final : public iEventHandler {
public:
    void onEvent(cEventInfo* event, std::int32_t kind) override
    {
        calls.emplace_back(event->getUniqueName(), kind);
        events.push_back(event);
    }
    std::vector<std::pair<std::string, std::int32_t>> calls;
    std::vector<cEventInfo*> events;
};

/** Each report as its composed text ("name key = value ..."). */
class cRecordingReports final : public Engine::iReportDelegate {
public:
    void logEvent(const char* name) override { log.emplace_back(name); }
    void logEventFlag(const char*, va_list) override {}
    void logEventWithParams(const char* name, va_list params) override { log.push_back(Engine::composeReportText(name, params)); }
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char*, va_list) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char*, va_list) override {}
    std::vector<std::string> log;
};

inline std::uint64_t g_tick = 0;
inline double g_wall = 0.0;

/** Items of the notice board: a rewarded achievement, an unrewarded one and the two reward pop-ups. */
inline const char* const kNotifications = R"(<n><items>
  <item name="HeroOfStalingrad" amount="10" reward_type="stars"><menu_notifications/></item>
  <item name="SkyShield" amount="0" reward_type="none"/>
  <item name="MoneyCant" amount="25" reward_type="coins"/>
</items></n>)";

inline const char* const kDefaultEvents = R"(<d>
  <achievements><a name="HeroOfStalingrad"/><a name="SkyShield"/><a name="HonorableDefender"/></achievements>
  <free_money><o name="daily_gift"/><o name="rateme"/></free_money>
  <share_with_friends hours="24" reward="10"><o name="daily_gift" reward="15"/><o name="weekly_gift" reward="8"/></share_with_friends>
</d>)";

inline const char* const kFreePage = R"(<f><free_actions>
  <daily_gift amount="5" coldown="0.5" reward_type="coins"/>
  <weekly_gift amount="3" coldown="0" reward_type="stars"/>
</free_actions></f>)";

class EventFiles : public gamestatetest::GameStateFiles {
protected:
    void SetUp() override
    {
        GameStateFiles::SetUp();
        g_tick = 5000;
        g_wall = 1.7e9;
        cRealTimeCountDown::setClocks([] { return g_tick; }, [] { return g_wall; });
        loadAchievementNames();
        writeData("common/notifications.xml", kNotifications);
        writeData("game/default_events.xml", kDefaultEvents);
        writeData("bank/free_page.xml", kFreePage);
        auto* reports = new Engine::cReportSystem();
        reports->addDelegate("recording", &m_reports);
        Engine::setReportSystem(reports);
        Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
        startEvents();
    }
    void TearDown() override
    {
        GameStateFiles::TearDown();
        stopEvents();
        Engine::setAchievementsSystem(nullptr);
        Engine::setReportSystem(nullptr);
        cRealTimeCountDown::setClocks(nullptr, nullptr);
        g_achievementNames.clear();
        g_achievementAliases.clear();
    }

    void startEvents()
    {
        m_events = std::make_unique<cEventManager>();
        g_eventManager = m_events.get();
    }
    void stopEvents()
    {
        g_eventManager = nullptr;
        m_events.reset();
    }

    /** A restart of the program: the game state saves, everything goes, and a new start loads the profile. */
    void restartAll()
    {
        stopProgram();
        stopEvents();
        startEvents();
        startProgram();
    }

    static void advance(double seconds)
    {
        // The millisecond clock wraps at 32 bits, as the real one does.
        g_tick += static_cast<std::uint64_t>(seconds * 1000.0);
        g_wall += seconds;
    }

    cEventManager& events() { return *m_events; }

    /** Writes a store for the current profile as the program does (scrambled), then loads and applies the profile's events. */
    void loadStore(const std::string& storedEvents)
    {
        const std::string text = "<s>" + storedEvents + "</s>";
        const Engine::cXML document(text.data(), text.size());
        ASSERT_TRUE(document.saveXml(cEventManager::getStoreFileName()));
        m_events->loadSavedEvents();
        m_events->flushEventChanges();
    }
    /** The profile's store as the program reads it back. */
    std::string storeText() { return readUser(cEventManager::getStoreFileName()); }

    std::vector<std::int32_t> popups() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& popup : getNotifications()->getQueue())
            ids.push_back(popup.id);
        return ids;
    }

    std::unique_ptr<cEventManager> m_events;
    cRecordingReports m_reports;
};

} // namespace eventstest
