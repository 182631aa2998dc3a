#include "menus/tutorial.h"

#include "app/gamestate.h"
#include "game/game.h"
#include "game/world.h"
#include "menus/tutorialmanager.h"

#include "safeguards.h"

cTutorial::cTutorial(std::uint32_t kind) : m_kind(kind) {}

cTutorial::~cTutorial() = default;

void cTutorial::update(float dt)
{
    m_time += dt;
}

void cTutorial::setProgress(std::int32_t n)
{
    if (n >= m_threshold) {
        if (cTutorialManager* manager = getTutorialManager())
            manager->markCompleted(m_kind);
    }
    m_progress = n;
    m_time = 0.0f;
}

void cTutorial::setTarget(std::int32_t n)
{
    m_target = n;
    if (m_threshold == 0)
        m_threshold = n;
}

cTutorialAntitank::cTutorialAntitank() : cTutorial(1) {}

void cTutorialAntitank::update(float dt)
{
    const bool paused = g_gameState != nullptr && g_gameState->m_paused;
    const std::int32_t factor = g_gameState != nullptr && g_gameState->m_speedUp ? g_gameState->m_speedUpFactor : 1;
    if (!paused)
        m_time += dt * static_cast<float>(factor);
    if (g_game != nullptr && g_game->m_world != nullptr)
        g_game->m_world->updateGlow(dt);
}
