#include "game/world.h"

#include "app/gamestate.h"
#include "game/missionmanager.h"
#include "ui/explodingmanager.h"

#include "safeguards.h"

// ---------------------------------------------------------------- play hooks

void cWorld::onBaseHit()
{
    const std::int32_t lives = g_gameState != nullptr ? g_gameState->m_lives : 0;
    cExplodingManager* effects = getExplodingManager();
    const float at[2] = {m_boxExplodingPos.x, m_boxExplodingPos.y};
    if (lives <= 0) {
        if (effects != nullptr)
            effects->createEffect("box_exploding", at, false);
        return;
    }
    if (effects != nullptr)
        effects->createEffect("box_hit", at, false);
    if (m_missionManager != nullptr && m_maxLives > 0)
        m_missionManager->setBoxHealth(static_cast<float>(lives) / static_cast<float>(m_maxLives));
}
