#include "menus/bonusactionbase.h"

#include <cmath>

#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "reports.h"

#include "safeguards.h"

// Whole seconds are kept as a 64-bit value: a calendar finish time (about
// 1.7e9) written as a profile float keeps six significant digits and would
// move by up to 83 minutes. A float stored under the key is still read.
bool readProfileSeconds(const char* key, long long& out)
{
    const auto found = Engine::cProfile::s_longLongValues.find(key);
    if (found != Engine::cProfile::s_longLongValues.end()) {
        out = found->second;
        return true;
    }
    if (!Engine::cProfile::hasFloat(key))
        return false;
    const double seconds = std::floor(static_cast<double>(Engine::cProfile::getFloat(key, 0.0f)));
    // A value no clock reaches (or none at all) is not a finish time.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(seconds) || std::fabs(seconds) >= kLimit)
        return false;
    out = static_cast<long long>(seconds);
    return true;
}

void announcePromotionEvent(const char* name)
{
    if (g_eventManager == nullptr)
        return;
    cEventInfo* event = g_eventManager->findEventByName(name);
    if (event == nullptr)
        event = new cSimpleMessageEventInfo(name);
    g_eventManager->queueEventChange(event, cEventManager::kChangeAdded);
}

void withdrawPromotionEvent(const char* name)
{
    if (g_eventManager == nullptr)
        return;
    if (cEventInfo* event = g_eventManager->findEventByName(name))
        g_eventManager->queueEventChange(event, cEventManager::kChangeRemoved);
}

void reportPromotionStart(const char* actionId)
{
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("start_game_action", "action_id", actionId, nullptr);
}
