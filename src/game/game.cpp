#include "game/game.h"

#include "app/gamestate.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemymanager.h"
#include "game/world.h"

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

void cGame::playStep(float step)
{
    g_playStepScale = step / kPlayStep;
    while (step > 0.0f) {
        float slice = step;
        if (step > kPlayStep) {
            slice = kPlayStep;
            step -= kPlayStep;
        } else {
            step = 0.0f;
        }
        if (g_gameState != nullptr && g_gameState->m_paused)
            continue;
        if (m_dissolvingManager != nullptr)
            m_dissolvingManager->update(slice);
        if (m_enemyManager != nullptr)
            m_enemyManager->update(slice);
        if (m_world != nullptr)
            m_world->update(slice);
    }
    g_playStepScale = 1.0f;
}
