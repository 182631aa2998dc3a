/*
 * Gives access to the running game's combat managers, each read from g_game; every accessor
 * returns null while g_game is null.
 */
#include "game/units/combatmanagers.h"

#include "game/game.h"

#include "safeguards.h"

cTowersManager* getTowersManager()
{
    return g_game != nullptr ? g_game->m_towersManager : nullptr;
}

cEnemyManager* getEnemyManager()
{
    return g_game != nullptr ? g_game->m_enemyManager : nullptr;
}

cConstructionsManager* getConstructionsManager()
{
    return g_game != nullptr ? g_game->m_constructionsManager : nullptr;
}

cBulletsManager* getBulletsManager()
{
    return g_game != nullptr ? g_game->m_bulletsManager : nullptr;
}

cInterceptorsManager* getInterceptorsManager()
{
    return g_game != nullptr ? g_game->m_interceptorsManager : nullptr;
}
