#include "menus/achievementevent.h"

#include "app/achievementnames.h"

std::string getAchievementName(std::int32_t id)
{
    if (const auto it = g_achievementNames.find(id); it != g_achievementNames.end())
        return it->second;
    return g_achievementNames.empty() ? std::string() : g_achievementNames.begin()->second;
}

cAchievementEventInfo::cAchievementEventInfo(std::int32_t achievementId)
    : cEventInfo(1, getAchievementName(achievementId)), m_achievementId(achievementId)
{
    m_isOld = true;
}
