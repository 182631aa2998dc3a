// One frame of the mission: the dialogs first, then the effects that run at
// the frame's pace, the HUD, and the play state with the battle at the
// play's pace.

#include "app/app.h"
#include "app/backup.h"
#include "editor/editorhost.h"
#include "app/gamestate.h"
#include "game/collectherotowers.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/ingamemenu.h"
#include "game/missionover.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/enemymanager.h"
#include "game/waveinfoeffect.h"
#include "game/wavemarkers.h"
#include "game/wavetrails.h"
#include "game/world.h"
#include "gui/manager.h"
#include "input.h"
#include "menus/tutorialmanager.h"
#include "sound/musicdefault.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/emitter.h"
#include "ui/floatingtext.h"
#include "ui/glowcheckbox.h"
#include "ui/noticedialog.h"
#include "ui/tooltip.h"

#include "safeguards.h"

namespace {

constexpr const char* kHeroConfirmationFile = "game/confirmation_hero.xml";
/** The tutorial of the hero collection, offered once the banners are over. */
constexpr std::uint32_t kCollectionTutorial = 3;

bool keyDown(std::uint32_t code)
{
    Engine::iInput* input = Engine::iInput::s_instance;
    return input != nullptr && input->isKeyDown(code);
}

/** True on the frame the key goes down; `last` remembers the state between frames. */
bool pressed(bool down, bool& last)
{
    const bool edge = down && !last;
    last = down;
    return edge;
}

} // namespace

std::int32_t cGame::update(float dt)
{
    if (g_gameState == nullptr)
        return kExitNone;
    // The level editor, when a maintainer has it on, holds the mission still.
    if (m_editorHost && m_editorHost->update(dt))
        return kExitNone;
    std::int32_t result = kExitNone;
    updateBaseStrike(dt);
    if (updateModalDialogs(dt, result))
        return result;
    const float factor = g_gameState->m_speedUp ? static_cast<float>(g_gameState->m_speedUpFactor) : 1.0f;
    const float playStep = dt * factor;
    if (m_weatherEffect)
        m_weatherEffect->update(dt);
    if (m_floatingText != nullptr)
        m_floatingText->update(playStep);
    if (m_waveInfoEffect)
        m_waveInfoEffect->update(dt);
    if (updateHud(dt, result))
        return result;
    if (updateState(dt, playStep, result))
        return result;
    return m_exitRequest;
}

bool cGame::updateModalDialogs(float dt, std::int32_t& result)
{
    // A save the disk refused is told at once; the mission waits for the OK.
    // The end of the mission is covered only by a reason the player has not
    // heard of yet.
    if (!m_modalDialog) {
        const bool ended = m_state == kWon || m_state == kLost || m_state == kMissionOver;
        m_modalDialog = cNoticeDialog::takeWriteFailureNotice(ended);
    }
    if (m_modalDialog) {
        if (m_modalDialog->update(dt))
            m_modalDialog.reset();
        result = kExitNone;
        return true;
    }
    if (!m_completionDialog)
        return false;
    result = kExitNone;
    if (m_completionDialog->update(dt)) {
        m_completionDialog.reset();
        Engine::musicStop();
        result = kExitMissionSelection;
    }
    return true;
}

bool cGame::updateHud(float dt, std::int32_t& result)
{
    const bool panelShown = (m_inGameMenu && m_inGameMenu->isShown()) || (m_missionOver && m_missionOver->isShown());
    if (g_gameState->m_hudBlocked || panelShown || !m_hud)
        return false;
    std::int32_t id = m_hud->update(dt);
    // The back key stands for the back button only while the HUD runs.
    if (id == 0 && g_backRequested) {
        g_backRequested = false;
        id = kHudBack;
    }
    onHudClicked(id);
    if (g_openShopRequested) {
        g_openShopRequested = false;
        result = kExitShop;
        return true;
    }
    return false;
}

void cGame::onHudClicked(std::int32_t id)
{
    switch (id) {
    case kHudBack:
        // No hint stays over the in-game menu, neither waiting nor up.
        if (g_toolTip != nullptr) {
            g_toolTip->hide();
            g_toolTip->clearVisible();
        }
        m_state = kInGameMenu;
        if (m_enemyManager != nullptr)
            m_enemyManager->stopSounds();
        if (m_inGameMenu)
            m_inGameMenu->show(true);
        break;
    case kHudPause:
        if (applyPauseState())
            setSpeedUp(false);
        break;
    case kHudSpeedUp: {
        setPaused(false);
        const cGlowCheckBox* speedUp = hudCheckBox(kHudSpeedUp);
        setSpeedUp(speedUp != nullptr && speedUp->isChecked());
        break;
    }
    case kHudAutorepair:
    case kHudSecurityStrike:
    case kHudGodHand:
    case kHudFreeze:
        // A supply the player lacks opens the shop on its supplies column.
        if (onSupplyButton(id))
            g_openShopRequested = true;
        break;
    default:
        break;
    }
}

void cGame::updateKeys()
{
    if (pressed(keyDown(kKeySpace), m_spaceDown)) {
        applyPauseState();
        setPaused(!g_gameState->m_paused);
    }
    if (pressed(keyDown(kKey1) || keyDown(kKeyPad1), m_oneDown)) {
        setPaused(false);
        setSpeedUp(false);
    }
    if (pressed(keyDown(kKey2) || keyDown(kKeyPad2), m_twoDown)) {
        setPaused(false);
        setSpeedUp(true);
    }
}

bool cGame::updateState(float dt, float playStep, std::int32_t& result)
{
    switch (m_state) {
    case kPlaying:
        if (m_waveMarkers != nullptr)
            m_waveMarkers->update(playStep);
        if (m_waveTrails)
            m_waveTrails->update(playStep);
        if (m_statistic)
            m_statistic->update(dt);
        updateKeys();
        this->playStep(playStep);
        return false;
    case kInGameMenu:
        if (m_inGameMenu && m_inGameMenu->update(dt)) {
            result = m_exitRequest;
            m_exitRequest = kExitNone;
            return true;
        }
        return false;
    case kWaveCleared:
        if (m_world == nullptr || !startWave(static_cast<std::int32_t>(m_world->getCurrentWave()) + 1))
            onVictory(dt);
        return false;
    case kWon:
        updateWon(dt);
        return false;
    case kLost:
        if (m_collectHeroTowers)
            m_collectHeroTowers->update(dt);
        if (!m_collectHeroTowers || m_collectHeroTowers->isIdle())
            showResult(this);
        return false;
    case kMissionOver:
        if (m_missionOver && m_missionOver->isActive() && !m_missionOver->update(dt))
            return false;
        result = m_exitRequest;
        m_exitRequest = kExitNone;
        return true;
    default:
        return false;
    }
}

void cGame::updateWon(float dt)
{
    if (m_collectHeroTowers) {
        m_collectHeroTowers->update(dt);
        if (m_collectHeroTowers->isIdle() && m_towersBar != nullptr && m_towersBar->isIdle())
            if (cTutorialManager* tutorials = getTutorialManager())
                tutorials->start(kCollectionTutorial);
    }
    if (m_towersBar != nullptr && m_towersManager != nullptr) {
        bool isHero = false;
        std::int32_t type = m_towersBar->update(dt, &isHero);
        if (type != -1) {
            std::int32_t kind = 3;
            m_towersManager->createTowerFromBar(type, kind, m_towersBar->m_buildValue);
        }
    }
    if (m_towersManager != nullptr)
        m_towersManager->handleInput(dt);
    if (m_constructionsManager != nullptr)
        m_constructionsManager->update(dt);
    if (g_gameState->m_hudBlocked)
        return;
    // The bar's done button was pressed. Towers that still stand as they
    // were built make the player confirm that the collection is settled.
    if (m_towersManager != nullptr && !m_towersManager->isCollectionSettled()) {
        openConfirmation(kHeroConfirmationFile, &cGame::showResult, &cGame::resumeCollection);
        return;
    }
    runBackup(false);
    showResult(this);
}
