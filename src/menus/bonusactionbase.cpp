#include "menus/bonusactionbase.h"

#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "reports.h"

#include "safeguards.h"

bool readProfileSeconds(const char* key, long long& out)
{
    const auto found = Engine::cProfile::s_longLongValues.find(key);
    if (found == Engine::cProfile::s_longLongValues.end())
        return false;
    out = found->second;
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
