// The start of a mission and of its waves, its end, and the answers of the
// in-game menu.

#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/bullets/bulletsmanager.h"
#include "game/collectherotowers.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/ingamemenu.h"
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
#include "gui/manager.h"
#include "platform/system.h"
#include "profile.h"
#include "reports.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/glowcheckbox.h"
#include "ui/noticedialog.h"

#include "safeguards.h"

namespace {

constexpr const char* kExitConfirmationFile = "game/confirmation_exit.xml";
constexpr const char* kPlayMissionEvent = "play_mission";

cGame* asGame(void* game) { return static_cast<cGame*>(game); }

// A mission's load, also a restart or the next mission within the screen:
// its large buffers are mapped for it alone, and what it freed goes back to
// the system once it is done.
struct cMissionLoadScope {
    Platform::MappedLoadBlocks mapped;
    cMissionLoadScope() = default;
    ~cMissionLoadScope() { Platform::returnFreedMemory(); }
    cMissionLoadScope(const cMissionLoadScope&) = delete;
    cMissionLoadScope& operator=(const cMissionLoadScope&) = delete;
};

} // namespace

bool cGame::startMission(std::int32_t worldIndex, std::int32_t missionIndex)
{
    if (m_world == nullptr || !m_world->selectWorld(worldIndex, false))
        return false;
    if (g_gameState != nullptr)
        g_gameState->m_currentWorld = worldIndex;
    m_weatherEffect.reset();
    const std::string weather = cWorld::getWeatherName(worldIndex);
    if (m_effects != nullptr && !weather.empty()) {
        // The weather is this object's to step and draw, not the manager's.
        if (cEmitter* effect = m_effects->createEffectIfVisible(weather.c_str(), nullptr, false)) {
            unregisterEmitter(effect);
            m_weatherEffect.reset(effect);
        }
    }
    // The enemies leave the constructions' registry as they go: they go first.
    delete m_enemyManager;
    m_enemyManager = nullptr;
    delete m_constructionsManager;
    m_constructionsManager = new cConstructionsManager();
    m_enemyManager = new cEnemyManager(m_world, m_panZoom);
    return loadMission(missionIndex);
}

bool cGame::loadMission(std::int32_t missionIndex)
{
    const cMissionLoadScope scope;
    // Whatever this load starts or resumes is the game played from now on.
    dropPendingSave();
    if (m_statistic)
        m_statistic->setLivesVisible(true);
    if (m_effects != nullptr)
        m_effects->clear();
    // Enemies and constructions hold the level's paths (pushed hedgehogs are
    // handed them again when their group is pushed): they go before the
    // level that frees those paths.
    if (m_enemyManager != nullptr)
        m_enemyManager->clear();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->removeAll();
    if (m_world == nullptr || !m_world->loadLevel(missionIndex))
        return false;
    if (m_waveTrails) {
        Engine::cVector2 offset;
        m_world->getLevelOffset(offset);
        m_waveTrails->setLevelOffset(offset);
    }
    Engine::cProfile::setInt(formatProfileKey1(kKeyLastPlayedMissionInWorld, m_world->getWorldNumberSelected()), missionIndex);
    makeWaveMarkers();
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->beginTimedEvent(kPlayMissionEvent);
    if (g_gameState != nullptr)
        g_gameState->m_currentMission = missionIndex;
    if (m_inGameMenu)
        m_inGameMenu->setMissionInfo(m_world->getTitle(), missionIndex);
    if (m_panZoom != nullptr)
        m_panZoom->reset();
    if (m_dissolvingManager != nullptr)
        m_dissolvingManager->clear();
    if (m_towersManager != nullptr)
        m_towersManager->clear();
    if (m_bulletsManager != nullptr)
        m_bulletsManager->clear();
    if (m_interceptorsManager != nullptr)
        m_interceptorsManager->clear();
    if (m_statistic)
        m_statistic->reset();
    if (g_gameState != nullptr) {
        g_gameState->m_enemiesKilled = 0;
        g_gameState->m_moneySpent = 0;
    }
    // Every mission starts paused.
    setSpeedUp(false);
    setPaused(true);
    if (m_towersBar != nullptr)
        m_towersBar->refreshSlots();
    Engine::trace(" --- Mission %d of the world %d loaded: %u waves", missionIndex, m_world->getWorldNumberSelected(),
                  m_world->getWaveCount());
    updateSupplyButtons();
    // Only a save of this very mission is restored; the file holds one
    // mission, so starting another one deletes a save of any other.
    const std::int32_t worldNumber = m_world->getWorldNumberSelected();
    if (m_saveRefused || !saveMatches(worldNumber, missionIndex)) {
        removeSaveFile();
        startWave(0);
    } else if (!loadSaveBody()) {
        // Whatever the refused save began to restore goes with a fresh load;
        // the file goes first, so the fresh load starts at the first wave.
        removeSaveFile();
        m_saveRefused = true;
        if (g_gameState != nullptr)
            g_gameState->m_restoring = true;
        const bool loaded = loadMission(missionIndex);
        m_saveRefused = false;
        // The player left a mission and finds a fresh one: say why.
        auto notice = std::make_unique<cNoticeDialog>(kSaveRefusedFile);
        if (loaded && notice->isActive()) {
            notice->show(true);
            m_modalDialog = std::move(notice);
        }
        return loaded;
    }
    setWhereIs(2, 0);
    return true;
}

void cGame::makeWaveMarkers()
{
    dropWaveMarkers();
    m_madeWaveMarkers = new cWaveMarkers(m_world, m_panZoom);
    m_waveMarkers = m_madeWaveMarkers;
}

void cGame::dropWaveMarkers()
{
    if (m_waveMarkers == m_madeWaveMarkers)
        delete m_madeWaveMarkers;
    m_madeWaveMarkers = nullptr;
    m_waveMarkers = nullptr;
}

bool cGame::startWave(std::int32_t index)
{
    m_state = kPlaying;
    if (m_world == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= m_world->getWaveCount())
        return false;
    if (g_gameState != nullptr) {
        g_gameState->m_currentWave = index;
        if (!g_gameState->m_restoring) {
            // The values first: a program killed between the two writes must
            // not leave a save to resume that is newer than the lessons done.
            g_gameState->saveLessonsDone();
            writeSave();
        }
    }
    m_world->startWave(static_cast<std::uint32_t>(index));
    if (m_world->takeSupplyExpired()) {
        if (m_towersManager != nullptr)
            m_towersManager->setAutorepair(false);
        onAutorepairExpired();
    }
    const auto total = static_cast<std::int32_t>(m_world->getWaveCount());
    if (m_statistic)
        m_statistic->setWave(index + 1, total);
    if (m_waveInfoEffect)
        m_waveInfoEffect->start(index + 1);
    if (m_waveMarkers == nullptr)
        makeWaveMarkers();
    m_waveMarkers->prepareWave();
    Engine::trace(" --- Wave %d of %d started", index + 1, total);
    if (g_gameState != nullptr)
        g_gameState->m_restoring = false;
    return true;
}

void cGame::endMission(std::int32_t result)
{
    m_state = result == kResultLost ? kLost : kWon;
    setSpeedUp(false);
    if (m_bulletsManager != nullptr)
        m_bulletsManager->clear();
    if (m_interceptorsManager != nullptr)
        m_interceptorsManager->clear();
    if (m_enemyManager != nullptr)
        m_enemyManager->clear();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->removeAll();
    if (m_towersManager != nullptr)
        m_towersManager->cancelFloatingTower();
    if (result == kResultWon) {
        if (m_towersBar != nullptr)
            m_towersBar->setHeroMode(true);
        if (m_towersManager != nullptr)
            m_towersManager->resetTowers();
    }
    if (m_collectHeroTowers) {
        m_collectHeroTowers->start(result == kResultLost);
        m_collectHeroTowers->setResult(result);
    }
    if (m_world != nullptr)
        m_world->setTint(result == kResultLost);
}

void cGame::onContinue(void* game)
{
    if (cGame* self = asGame(game))
        self->m_state = kPlaying;
}

void cGame::showExitConfirmation(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr)
        return;
    self->m_modalDialog = std::make_unique<cDialog>(kExitConfirmationFile);
    // A dialog without its layout would never close: the player leaves at once.
    if (!self->m_modalDialog->isActive()) {
        self->m_modalDialog.reset();
        quitToMainMenu(self);
        return;
    }
    self->m_modalDialog->setCallback(&cGame::quitToMainMenu, self);
    self->m_modalDialog->setCallback2(&cGame::onContinue, self);
    self->m_modalDialog->show(true);
}

void cGame::quitToMainMenu(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr)
        return;
    self->storeHeroSlots();
    self->m_exitRequest = kExitMainMenu;
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string id = getWorldMissionId();
        reports->endTimedEventWithParams(kPlayMissionEvent, "world_mission_id", id.c_str(), "reason", "quit", nullptr);
    }
}
