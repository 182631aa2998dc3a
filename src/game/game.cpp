#include "game/game.h"

#include "app/gamestate.h"

#include "safeguards.h"

cGame* g_game = nullptr;
float g_playStepScale = 1.0f;

void cGame::setPaused(bool paused)
{
    if (g_gameState == nullptr)
        return;
    g_gameState->setPaused(paused);
    if (paused)
        g_gameState->m_speedUp = false;
}
