// The battle in fixed slices, and the mission drawn in layers from the
// ground to the dialogs. Every part may be missing (a mission that could not
// be started has no enemies, no level and no waves): what is missing is
// skipped.

#include "app/gamestate.h"
#include "editor/editorhost.h"
#include "game/bullets/bulletsmanager.h"
#include "game/collectherotowers.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/ingamemenu.h"
#include "game/missionover.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/enemymanager.h"
#include "game/waveinfoeffect.h"
#include "game/wavemarkers.h"
#include "game/wavetrails.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/manager.h"
#include "ui/dialog.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/floatingtext.h"

#include "safeguards.h"

namespace {

// True only while a manager exists and still has emitters; both the defeat and the end of a wave
// wait on it.
bool effectsAlive(const cExplodingManager* effects)
{
    return effects != nullptr && effects->getEmitterCount() > 0;
}

} // namespace

void cGame::playStep(float step)
{
    // The ratio of the whole step to one slice, 1 outside playStep. The loop cuts the step into
    // full slices and a remainder: a step of 2.5 kPlayStep runs slices of kPlayStep, kPlayStep and
    // 0.5 kPlayStep, and sets the ratio to 2.5. A step of zero or less runs no slice.
    g_playStepScale = step / kPlayStep;
    m_defeatInStep = false;
    while (step > 0.0f) {
        float slice = step;
        if (step > kPlayStep) {
            slice = kPlayStep;
            step -= kPlayStep;
        } else {
            step = 0.0f;
        }
        // Once lives run out, every remaining slice skips towers and battle, and the towers on the
        // extra places are destroyed on each of them.
        if (g_gameState != nullptr && g_gameState->m_lives < 1) {
            if (m_towersManager != nullptr && m_world != nullptr)
                m_towersManager->destroyTowersAt(m_world->getExtraTowerPlaces());
            // The defeat waits for the last explosion.
            if (!effectsAlive(m_effects) && !m_defeatInStep) {
                // The flag, cleared at each call, keeps onDefeat to one call within this step.
                m_defeatInStep = true;
                onDefeat();
            }
            continue;
        }
        playTowers(slice);
        // A cleared wave does not stop the loop: later slices of this step still run.
        if (playBattle(slice))
            m_state = kWaveCleared;
    }
    g_playStepScale = 1.0f;
}

void cGame::playTowers(float slice)
{
    if (m_towersManager == nullptr)
        return;
    if (m_towersBar != nullptr) {
        bool isHero = false;
        // -1 means no tower was taken from the bar; a hero tower is built as kind 2, any other as
        // kind 1.
        std::int32_t type = m_towersBar->update(slice, &isHero);
        if (type != -1) {
            std::int32_t kind = isHero ? 2 : 1;
            m_towersManager->createTowerFromBar(type, kind, m_towersBar->m_buildValue);
        }
    }
    m_towersManager->handleInput(slice);
}

bool cGame::playBattle(float slice)
{
    // Paused, the towers still take input, because playTowers runs first, while the field stands
    // still.
    if (g_gameState != nullptr && g_gameState->m_paused)
        return false;
    if (m_dissolvingManager != nullptr)
        m_dissolvingManager->update(slice);
    if (m_enemyManager != nullptr)
        m_enemyManager->update(slice);
    if (m_bulletsManager != nullptr)
        m_bulletsManager->update(slice);
    if (m_interceptorsManager != nullptr)
        m_interceptorsManager->update(slice);
    if (m_constructionsManager != nullptr)
        m_constructionsManager->update(slice);
    // While the world reports its wave unfinished, the wave is not cleared, whatever is left on
    // the field.
    if (m_world == nullptr || !m_world->update(slice))
        return false;
    // The wave is over once it has sent everything and the field is empty.
    return !effectsAlive(m_effects) && (m_enemyManager == nullptr || m_enemyManager->getEnemies().empty());
}

void cGame::render()
{
    // The markers are only dropped here; startWave builds new ones, so until then none are drawn.
    if (g_screenSizeChanged != 0) {
        if (m_panZoom != nullptr)
            m_panZoom->reset();
        dropWaveMarkers();
    }
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // A level that is missing or smaller than the screen leaves the rest black.
    renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_panZoom != nullptr)
        m_panZoom->apply();
    renderBattle();
    renderer->setViewScale(1.0f);
    renderer->setViewOffset(0.0f, 0.0f);
    renderer->applyProjection();
    renderOverlay();
    // The tower being placed belongs to the field, so it is drawn in the pan-zoom view again,
    // above the overlay, and the view is reset once more for the screen layer.
    if (m_towersManager != nullptr) {
        if (m_panZoom != nullptr)
            m_panZoom->apply();
        m_towersManager->drawFloatingTower();
        renderer->setViewScale(1.0f);
        renderer->setViewOffset(0.0f, 0.0f);
        renderer->applyProjection();
    }
    renderScreenLayer();
    if (m_editorHost)
        m_editorHost->draw();
}

// Drawn from the ground up: constructions and enemies are each split around the world's layers, so
// the bridges can cover what passes beneath them.
void cGame::renderBattle()
{
    if (m_world != nullptr)
        m_world->drawBackground();
    if (m_dissolvingManager != nullptr)
        m_dissolvingManager->draw();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->draw(true);
    if (m_enemyManager != nullptr)
        m_enemyManager->drawBelowBridges();
    if (m_world != nullptr) {
        m_world->drawLayer(true);
        m_world->drawLayer(false);
    }
    if (m_towersManager != nullptr) {
        m_towersManager->draw();
        m_towersManager->drawLayers();
    }
    if (m_bulletsManager != nullptr)
        m_bulletsManager->drawGroundBullets();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->draw(false);
    if (m_enemyManager != nullptr)
        m_enemyManager->drawAboveBridges();
    if (m_interceptorsManager != nullptr)
        m_interceptorsManager->draw();
    if (m_bulletsManager != nullptr)
        m_bulletsManager->drawAirBullets();
    if (m_enemyManager != nullptr)
        m_enemyManager->drawHealthBars();
    if (m_effects != nullptr)
        m_effects->render();
    if (m_floatingText != nullptr)
        m_floatingText->render();
    if (m_weatherEffect)
        m_weatherEffect->render(-1);
}

void cGame::renderOverlay()
{
    if (!m_overlay)
        return;
    const std::int32_t width = m_overlay->getWidth();
    const std::int32_t height = m_overlay->getHeight();
    // An overlay without a size has nothing to stretch.
    if (width <= 0 || height <= 0)
        return;
    // Each axis is scaled on its own, so the overlay fills the screen even where the proportions
    // differ: a 1024 by 768 overlay on a 2048 by 1536 screen gets a scale of (2, 2).
    m_overlayScale = Engine::cVector2(static_cast<float>(g_screenWidth) / static_cast<float>(width),
                                      static_cast<float>(g_screenHeight) / static_cast<float>(height));
    m_overlay->draw(0.0f, 0.0f, 0.0f, m_overlayScale.x, m_overlayScale.y);
}

void cGame::renderScreenLayer()
{
    if (m_waveMarkers != nullptr)
        m_waveMarkers->render();
    if (m_waveTrails)
        m_waveTrails->draw();
    // Without a game state the HUD is drawn; with one, it is drawn only while it is not blocked.
    if (m_hud && (g_gameState == nullptr || !g_gameState->m_hudBlocked))
        m_hud->render();
    if (m_towersBar != nullptr)
        m_towersBar->draw();
    if (m_towersManager != nullptr)
        m_towersManager->drawTowerInfo();
    if (m_waveInfoEffect)
        m_waveInfoEffect->render();
    if (m_statistic)
        m_statistic->render();
    // Later layers are drawn on top, so the dialogs come last and the completion dialog covers
    // everything else.
    if (m_collectHeroTowers && !m_collectHeroTowers->isIdle())
        m_collectHeroTowers->render();
    if (m_missionOver)
        m_missionOver->render();
    if (m_inGameMenu)
        m_inGameMenu->render();
    if (m_modalDialog)
        m_modalDialog->render();
    if (m_completionDialog)
        m_completionDialog->render();
}
