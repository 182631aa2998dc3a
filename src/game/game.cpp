#include "game/game.h"

#include "app/gamestate.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemymanager.h"

#include "safeguards.h"

cGame* g_game = nullptr;
float g_playStepScale = 1.0f;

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
    }
    g_playStepScale = 1.0f;
}
