#include "ui/dialog.h"

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/world.h"
#include "profile.h"

#include "safeguards.h"

std::int32_t g_whereIsKind = 0;

void setWhereIs(std::int32_t kind, std::int32_t detail)
{
    (void)detail;
    g_whereIsKind = kind;
}

std::string getWhereIs()
{
    if (g_whereIsKind == 1)
        return "Shop_" + std::to_string(Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0));
    if ((g_whereIsKind != 2 && g_whereIsKind != 3) || g_gameState == nullptr)
        return "Unknown";
    const std::string worldMission = std::to_string(cWorld::getWorldNumber(g_gameState->m_currentWorld)) + "_" +
                                     std::to_string(g_gameState->m_currentMission);
    if (g_whereIsKind == 2)
        return "wave_" + worldMission + "_" + std::to_string(g_gameState->m_currentWave);
    return "shop_after_" + worldMission;
}
