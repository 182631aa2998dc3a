// The ways on from a mission: the result after the end banners, the next
// mission or world, a restart, the confirmations and the in-game menu's
// buttons, and the dialog for lacking a currency.

#include <string>

#include "app/backup.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/collectherotowers.h"
#include "game/datadocument.h"
#include "game/game.h"
#include "game/missionover.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "menus/tutorialmanager.h"
#include "narrowstring.h"
#include "profile.h"
#include "sound/musicdefault.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/starsdialog.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kRestartConfirmationFile = "game/confirmation_restart.xml";
constexpr const char* kExitConfirmationFile = "game/confirmation_exit.xml";
constexpr const char* kSellConfirmationFile = "game/confirmation_sell.xml";
constexpr const char* kCompletionFile = "game/all_missions_completed.xml";
constexpr const char* kWorldsFile = "game/worlds.xml";
// Indexed by the currency kind of showNotEnoughDialog (0 money, 1 stars, 2 coins), which rejects
// any kind outside 0 to 2 before indexing.
constexpr const char* kNotEnoughFiles[3] = {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml",
                                            "game/confirmation_nocoins.xml"};
/** The tutorial of the hero collection, offered once the banners are over. */
constexpr std::uint32_t kCollectionTutorial = 3;

// The static callbacks receive the game as the context pointer that openConfirmation and the
// dialogs register with this.
cGame* asGame(void* game) { return static_cast<cGame*>(game); }

// Without a towers bar nothing is stored; rebuild is passed through unchanged to the bar.
void writeHeroSlots(cGame& game, bool rebuild)
{
    if (game.m_towersBar != nullptr)
        game.m_towersBar->storeHeroSlots(rebuild);
}

/** The path of the level file of the world index, from "game/worlds.xml"; empty without one. */
std::string levelPath(std::int32_t worldIndex)
{
    // The document is released only after it was opened, so an unreadable worlds file returns
    // empty without a release.
    const Engine::iXML* document = openDataDocument(kWorldsFile);
    if (document == nullptr)
        return std::string();
    std::string path;
    if (const Engine::iXML* node = cWorld::findWorldNode(document, worldIndex))
        path = narrowString(gfxAttribute(*node, L"path").c_str());
    releaseDataDocument(kWorldsFile);
    return path;
}

/** A next world the player may enter: configured, playable and not announced only. */
bool isEnterableWorld(std::int32_t index)
{
    // The range checks come first, so the cast to unsigned never sees a negative index such as the
    // -1 that goStraight produces for a missing next world.
    return index >= 0 && index < cGameState::getWorldsCount() && g_gameState != nullptr
           && !g_gameState->isWorldComingSoon(static_cast<unsigned>(index));
}

// Ignores its context and goes through g_game, so it acts only while a mission is loaded.
void upgradeSelectedTower(void*)
{
    if (g_game != nullptr && g_game->m_towersManager != nullptr)
        g_game->m_towersManager->upgradeIfAffordable();
}

} // namespace

void cGame::showResult(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr)
        return;
    // Without a hero collection the result counts as a defeat.
    const std::int32_t result = self->m_collectHeroTowers ? self->m_collectHeroTowers->getResult() : kResultLost;
    self->m_state = kMissionOver;
    if (self->m_collectHeroTowers)
        self->m_collectHeroTowers->stop();
    // A victory refreshes the bar's slots and saves the game state; any other result stores the
    // hero slots with a rebuild.
    if (result == kResultWon) {
        if (self->m_towersBar != nullptr)
            self->m_towersBar->refreshSlots();
        if (g_gameState != nullptr)
            g_gameState->saveGame();
    } else {
        writeHeroSlots(*self, true);
    }
    // A panel without its layout would never close: the mission selection follows at once.
    if (self->m_missionOver && self->m_missionOver->isActive())
        self->m_missionOver->show(true);
    else
        self->m_exitRequest = kExitMissionSelection;
    // Runs for both results, after the panel or the exit request is set.
    self->unlockNextMission();
    if (self->m_statistic)
        self->m_statistic->setLivesVisible(false);
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->cancel(kCollectionTutorial);
    runBackup(false);
}

void cGame::resumeCollection(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr || !self->m_collectHeroTowers)
        return;
    // The result is read before stop, so the banners restart with the collection's own outcome.
    self->endMission(self->m_collectHeroTowers->getResult());
    self->m_collectHeroTowers->stop();
}

void cGame::goToNextMission()
{
    if (g_gameState == nullptr || m_world == nullptr)
        return;
    // Example: at mission 2 of a world with 4 available missions, mission 3 is loaded; if
    // loadMission fails, the next world is tried instead.
    const std::int32_t next = g_gameState->m_currentMission + 1;
    if (next < m_world->getAvailableMissionCount() && loadMission(next)) {
        Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
        m_exitRequest = kExitShopNextMission;
        return;
    }
    const std::int32_t number = m_world->getNextWorldNumber();
    const std::int32_t index = number >= 0 ? cWorld::getWorldIndex(number) : -1;
    if (isEnterableWorld(index)) {
        const std::string key = getProfileKey(kKeyUnlockedWorlds);
        // The key stores the world number plus one and is only ever raised: for next world number
        // 2 it becomes 3 unless it already holds 3 or more.
        if (Engine::cProfile::getInt(key, 0) < number + 1)
            Engine::cProfile::setInt(key, number + 1);
        const std::string first = formatProfileKey2(kKeyWorldMissionState, number, 0);
        // The next world's first mission is marked 1 only when its state is still 0, so an
        // existing state is kept.
        if (Engine::cProfile::getInt(first, 0) == 0)
            Engine::cProfile::setInt(first, 1);
        if (startMission(index, 0)) {
            // The current world changes only once the mission started; a failed start leaves for
            // the selection with the music stopped.
            g_gameState->m_currentWorld = index;
            m_exitRequest = kExitShopNextMission;
        } else {
            m_exitRequest = kExitMissionSelection;
            Engine::musicStop();
        }
        return;
    }
    // The end of the campaign; without the dialog the player goes to the selection.
    m_completionDialog = std::make_unique<cDialog>(kCompletionFile);
    if (m_completionDialog->isActive()) {
        m_completionDialog->show(true);
        return;
    }
    m_completionDialog.reset();
    m_exitRequest = kExitMissionSelection;
    Engine::musicStop();
}

void cGame::onNextMission(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr || g_gameState == nullptr || self->m_world == nullptr)
        return;
    // A next mission in this world goes straight to goToNextMission.
    if (g_gameState->m_currentMission + 1 < self->m_world->getAvailableMissionCount()) {
        self->goToNextMission();
        return;
    }
    const std::int32_t number = self->m_world->getWorldNumberSelected();
    const std::int32_t count = Engine::cProfile::getInt(formatProfileKey1(kKeyWorldMissionsCount, number), 0);
    // Only a missions count of exactly -1 for the selected world lets the player move on to the
    // next world; any other value, the default 0 included, leads to the selection with the music
    // still playing.
    if (count != -1) {
        self->m_exitRequest = kExitMissionSelection;
        return;
    }
    const std::int32_t next = self->m_world->getNextWorldNumber();
    if (next >= 0 && isEnterableWorld(cWorld::getWorldIndex(next))) {
        self->goToNextMission();
        return;
    }
    self->m_exitRequest = kExitMissionSelection;
    Engine::musicStop();
}

void cGame::restartMission(void* game, bool deleteSave)
{
    cGame* self = asGame(game);
    if (self == nullptr || g_gameState == nullptr)
        return;
    // The save is removed before anything else, so a restart that fails below has still lost it.
    if (deleteSave)
        removeSaveFile();
    // The hero slots are stored and the bar rebuilt even when the level file check below stops the
    // restart.
    if (self->m_towersBar != nullptr) {
        self->m_towersBar->storeHeroSlots(true);
        self->m_towersBar->rebuild();
    }
    const std::string path = levelPath(g_gameState->m_currentWorld);
    // Opening the level document only checks that it exists; it is released at once, and
    // loadMission reads it itself.
    if (path.empty() || openDataDocument(path.c_str()) == nullptr) {
        Engine::trace("(EE) The mission cannot restart: no level file for the world %d.", g_gameState->m_currentWorld);
        return;
    }
    releaseDataDocument(path.c_str());
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->cancel(kCollectionTutorial);
    Engine::trace(" --- Mission %d restarted", g_gameState->m_currentMission);
    self->loadMission(g_gameState->m_currentMission);
}

// A confirmed restart always deletes the mid-mission save.
void cGame::onRestartConfirmed(void* game) { restartMission(game, true); }

void cGame::openConfirmation(const char* file, Callback left, Callback right)
{
    // Assigning here deletes any modal dialog that was up.
    m_modalDialog = std::make_unique<cDialog>(file);
    // A confirmation without its layout would never close: the question counts as answered yes.
    if (!m_modalDialog->isActive()) {
        m_modalDialog.reset();
        // Only the left callback runs for an unreadable layout; the right one is never called.
        if (left != nullptr)
            left(this);
        return;
    }
    m_modalDialog->setCallback(left, this);
    m_modalDialog->setCallback2(right, this);
    m_modalDialog->show(true);
}

void cGame::showRestartConfirmation(void* game)
{
    if (cGame* self = asGame(game))
        self->openConfirmation(kRestartConfirmationFile, &cGame::onRestartConfirmed, &cGame::onContinue);
}

void cGame::showMissionConfirmation(void* game)
{
    if (cGame* self = asGame(game))
        self->openConfirmation(kExitConfirmationFile, &cGame::onLeaveToMissionSelection, &cGame::onContinue);
}

void cGame::leaveToMissionSelection()
{
    // Stored without a rebuild, unlike the defeat path of showResult.
    writeHeroSlots(*this, false);
    m_exitRequest = kExitMissionSelection;
    Engine::musicStop();
}

void cGame::onLeaveToMissionSelection(void* game)
{
    if (cGame* self = asGame(game))
        self->leaveToMissionSelection();
}

void cGame::onMissionSelector(void* game)
{
    // The defeat granted its rewards already: leaving grants nothing more.
    if (cGame* self = asGame(game))
        self->leaveToMissionSelection();
}

void cGame::onShop(void* game)
{
    cGame* self = asGame(game);
    if (self == nullptr)
        return;
    // The shop opens on its towers page.
    Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
    self->m_exitRequest = kExitShop;
}

void cGame::onOptions(void* game)
{
    if (cGame* self = asGame(game))
        self->m_exitRequest = kExitOptions;
}

// Without a right callback, declining only closes the dialog.
void cGame::showSellConfirmation() { openConfirmation(kSellConfirmationFile, &cGame::onSellConfirmed, nullptr); }

void cGame::onSellConfirmed(void* game)
{
    cGame* self = asGame(game);
    if (self != nullptr && self->m_towersManager != nullptr)
        self->m_towersManager->sellTower();
}

void cGame::showNotEnoughDialog(const std::int32_t& kind, const std::int32_t& price, Callback left, Callback right)
{
    if (kind < 0 || kind > 2 || g_gameState == nullptr)
        return;
    // Kind 2 shows the coin balance; kinds 0 and 1 both show the star balance.
    const std::int32_t balance = kind == 2 ? g_gameState->getCoins() : g_gameState->getStars();
    auto dialog = std::make_unique<cStarsDialog>(kNotEnoughFiles[kind], price, balance);
    // An explicit left callback overrides the default upgrade of the selected tower.
    if (kind == 0 && left == nullptr)
        left = &upgradeSelectedTower;
    dialog->setCallback(left, this);
    dialog->setCallback2(right, this);
    // Widget 1 of the dialog stays visible only for the money dialog.
    if (kind != 0 && dialog->getManager() != nullptr)
        dialog->getManager()->setVisible(1, false);
    dialog->show(true);
    // Moved in after show, replacing and deleting any earlier modal dialog.
    m_modalDialog = std::move(dialog);
}
