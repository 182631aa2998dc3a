/*
 * Counts mission results toward asking the player to rate the game, and runs the prompt dialog.
 * onMissionResult advances two streaks held in the object and a total kept in the profile, and
 * calls show(true) when one of them reaches its threshold. update() polls the dialog's result;
 * answer() queues a "rateme" free-money event and reports the choice, and then show(false) hides
 * the prompt. While such an event exists nothing is counted or shown, and the never key in the
 * profile stops all counting.
 */
#include "game/rateme.h"

#include <memory>
#include <string>

#include "gui/buttonex.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "app/profilekeys.h"
#include "reports.h"
#include "xml.h"

#include "safeguards.h"

cRateMe* g_rateMe = nullptr;

namespace {

constexpr const char* kCountKey = "remindme_missions_cond_3";
constexpr const char* kNeverKey = "rateme_no";
constexpr std::int32_t kGold = 4;
constexpr std::int32_t kSilver = 3;

} // namespace

cRateMe::cRateMe() : m_resultCount(Engine::cProfile::getInt(kCountKey, 0)) {}

cRateMe::~cRateMe()
{
    // The total reaches the profile only here, so changes made during the prompt's life are stored
    // only when it is destroyed.
    Engine::cProfile::setInt(kCountKey, m_resultCount);
    // The global is cleared only when it points at this object.
    if (g_rateMe == this)
        g_rateMe = nullptr;
}

bool cRateMe::hasRateEvent() { return g_eventManager != nullptr && g_eventManager->findEventByName(kEventName) != nullptr; }

void cRateMe::onMissionResult(std::int32_t state)
{
    if (Engine::cProfile::getInt(kNeverKey, 0) != 0 || hasRateEvent())
        return;
    bool ask = false;
    if (state == kGold)
        ask = ++m_goldStreak == kGoldStreakToAsk || ask;
    else
        m_goldStreak = 0;
    // A gold also counts toward the medal streak, so two golds leave both streaks at 2.
    if (state == kSilver || state == kGold)
        ask = ++m_medalStreak == kMedalStreakToAsk || ask;
    else
        m_medalStreak = 0;
    // The total asks only when it equals 15; later results pass it without asking.
    ask = ++m_resultCount == kResultsToAsk || ask;
    if (ask)
        show(true);
}

void cRateMe::show(bool on)
{
    if (hasRateEvent())
        return;
    m_shown = on;
    if (!on) {
        releaseManager();
        return;
    }
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string count = std::to_string(Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0));
        reports->logEventWithParams("show_ratenow", "mission_count", count.c_str(), nullptr);
    }
    if (const Engine::iXML* layout = openLayout(kFileName)) {
        load(*layout);
        // The never button is added after the layout loads, under the id kNeverId that answer()
        // checks for.
        addObject(new guiButtonEx(kNeverId, layout, "btnnever"));
        closeLayout(kFileName);
    }
}

bool cRateMe::update(float dt)
{
    cDialog::update(dt);
    const std::int32_t clicked = getResult();
    // 0 means no button has been pressed yet, so the prompt stays up.
    if (clicked == 0)
        return false;
    answer(clicked);
    show(false);
    return true;
}

void cRateMe::answer(std::int32_t clicked)
{
    auto event = std::make_unique<cFreeMoneyEventInfo>(kEventName);
    cFreeMoneyEventInfo* offer = event.get();
    if (g_eventManager != nullptr) {
        g_eventManager->queueEventChange(offer, 0);
        // The manager owns the event once it took it.
        if (g_eventManager->findEventByName(kEventName) == offer)
            event.release();
    }
    Engine::cReportSystem* reports = Engine::getReportSystem();
    // Any other id is not reported, but the event is still queued.
    const char* action = clicked == 1 ? "yes" : clicked == 2 ? "later" : clicked == kNeverId ? "no" : nullptr;
    if (reports != nullptr && action != nullptr)
        reports->logEventWithParams("tap_ratenow", "action", action, nullptr);
    // "Later" (2) leaves the event queued and not completed. If the manager holds it, hasRateEvent
    // stays true and nothing more is counted.
    if (clicked == 1) {
        offer->complete();
    } else if (clicked == kNeverId) {
        Engine::cProfile::setInt(kNeverKey, 1);
        // "Never" completes the offer with an amount of 0 after setting the profile key.
        offer->setAmount(0);
        offer->complete();
    }
}
