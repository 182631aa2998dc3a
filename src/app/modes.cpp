#include "app/modes.h"

#include "app/app.h"
#include "app/comics.h"
#include "app/creation.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/options.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "app/resourceloader.h"
#include "app/splash.h"
#include "desktop.h"
#include "logic.h"
#include "platform/system.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "menus/selectionmanager.h"
#include "profile.h"
#include "sound/musicdefault.h"
#include "timer.h"
#include "trace.h"
#include "gui/text.h"
#include "menus/reminder.h"
#include "menus/tutorialmanager.h"
#include "ui/addstarsdialog.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "ui/fade.h"
#include "ui/notification.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"
#include "ui/tooltip.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kCompensationStars = 2000;
constexpr std::int32_t kCompensationNotice = 32;
constexpr float kComicsFadeOut = 1.0f;
constexpr float kComicsFadeAlpha = 0.9f;
constexpr float kComicsFadeIn = 1.0f;
constexpr float kGameFadeIn = 0.4f;
/** The supplies a first play starts with a count of 0 each: repair to level-up. */
constexpr std::int32_t kFirstPlaySupplies = 6;
/** Seconds the player leaves the pointer alone before a screen of ambient effects rests. */
constexpr float kRestAfter = 1.0f;

float g_pointerStillFor = 0.0f;
float g_restPointer[2] = {0.0f, 0.0f};

// The main menu with nothing over it, nothing fading and the player's pointer
// left alone moves only its ambient effects (embers, glints): the frame
// timer paces those frames at its rest rate, which spares the player's
// processor. Any move, press, dialog or fade ends the rest at once.
void updateRest(float dt, bool ambientOnly)
{
    const float* pointer = Engine::iLogic::s_instance != nullptr ? Engine::iLogic::s_instance->getMousePosition() : nullptr;
    bool still = ambientOnly && !getPointerState();
    if (pointer != nullptr) {
        still = still && pointer[0] == g_restPointer[0] && pointer[1] == g_restPointer[1];
        g_restPointer[0] = pointer[0];
        g_restPointer[1] = pointer[1];
    }
    g_pointerStillFor = still ? g_pointerStillFor + dt : 0.0f;
    if (Engine::iTime* timer = Engine::iTime::s_instance)
        timer->setResting(g_pointerStillFor >= kRestAfter);
}

void showAmount(guiText* message, std::intptr_t amount)
{
    if (message != nullptr)
        message->setText(std::to_wstring(amount));
}

// The loader of a mode's screen; null for a mode without one.
cResourceLoader* screenLoader(std::int32_t mode)
{
    switch (mode) {
    case 0:
        return g_splash;
    case 1:
        return g_mainMenu;
    case 2:
        return g_selectionManager;
    case 3:
        return g_gameScreen;
    case 4:
        return g_shopExtendedView;
    case 5:
        return g_options;
    case 6:
        return g_comics;
    default:
        return nullptr;
    }
}

void finishLoading()
{
    g_loadState = 1;
    // The screen holds its own references now: what was warmed up for it may go.
    endWarmUp();
    Engine::trace(" --- Requested resources has been loaded.");
    // What the load read, decoded and dropped goes back to the system.
    Platform::returnFreedMemory();
    // The time spent loading must not arrive as one long step.
    if (Engine::iTime* time = Engine::iTime::s_instance)
        time->resetFrameTime();
}


// Main menu result 2.
void startPlay()
{
    if (g_gameState != nullptr && Engine::cProfile::getInt(getProfileKey(0), 0) == 0) {
        Engine::cProfile::setInt(getProfileKey(0), 1);
        Engine::cProfile::setInt(formatProfileKey2(3, 0, 0), 1);
        // A count of 0 is a count held: the shop offers these supplies from the start.
        for (std::int32_t type = 0; type < kFirstPlaySupplies; ++type)
            resetSupply(type);
        Engine::cProfile::setBool("comics_shown", true);
        g_loadState = 3;
        fadeOut(kComicsFadeOut, kComicsFadeAlpha);
        return;
    }
    std::int32_t worldNumber = 0;
    std::int32_t mission = 0;
    if (g_gameState != nullptr && cGame::hasSaveFile() && cGame::readSaveHeader(worldNumber, mission)) {
        const int worldIndex = cWorld::getWorldIndex(worldNumber);
        if (worldIndex >= 0) {
            g_gameState->m_currentWorld = worldIndex;
            g_gameState->m_currentMission = mission;
            setMode(3, true);
            return;
        }
        // A world no longer configured cannot be resumed: the save goes, the selection opens.
        Engine::trace("(EE) The mid-mission save names world %d, which is not configured; it is deleted.", worldNumber);
        cGame::removeSaveFile();
    }
    if (g_selectionManager != nullptr)
        g_selectionManager->setEntrySelector(1);
    setMode(2, true);
}

void grantCompensation()
{
    cGameState::addCurrency(1, kCompensationStars);
    if (cNotification* notifications = getNotifications())
        notifications->completeAchievement({kCompensationNotice, nullptr, 0, &showAmount, kCompensationStars});
    Engine::cProfile::setInt(getProfileKey(57), 1);
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

// The options open over the screen below them, which stays loaded.
void openOptions(bool fromGame)
{
    setMode(5, false);
    if (g_options != nullptr) {
        g_options->setOpenedFromGame(fromGame);
        g_options->setReturnMode(fromGame ? 3 : 1);
    }
}

void updateOptions(float dt)
{
    if (g_options == nullptr || !g_options->update(dt))
        return;
    // Back to the screen below without precaching: it was never unloaded.
    unloadMode(5);
    g_appMode = g_options->getReturnMode();
}

void updateMainMenu(float dt)
{
    if (g_sorryDialog) {
        if (g_sorryDialog->update(dt)) {
            g_sorryDialog.reset();
            grantCompensation();
        }
        return;
    }
    if (g_mainMenu == nullptr)
        return;
    switch (g_mainMenu->update(dt)) {
    case 1:
        openOptions(false);
        break;
    case 2:
        startPlay();
        break;
    default:
        break;
    }
    if (g_backRequested && g_appMode == 1)
        showExitConfirmation();
}

void updateSelection(float dt)
{
    if (g_selectionManager == nullptr)
        return;
    switch (g_selectionManager->update(dt)) {
    case 1:
        setMode(1, true);
        break;
    case 2:
        openShopEntry(kShopFromSelection);
        break;
    case 3:
        setMode(3, true);
        break;
    default:
        break;
    }
    // The screen leaves the request alone while a dialog or the mission
    // start view holds it: back leaves for the main menu from there too.
    if (g_backRequested && g_appMode == 2)
        setMode(1, true);
}

void updateGame(float dt)
{
    if (g_gameScreen == nullptr)
        return;
    switch (g_gameScreen->update(dt)) {
    case cGame::kExitShop:
        openShopEntry(kShopFromMission);
        break;
    case cGame::kExitShopNextMission:
        openShopEntry(kShopBeforeNextMission);
        break;
    case cGame::kExitMissionSelection:
        if (g_selectionManager != nullptr)
            g_selectionManager->setEntrySelector(2);
        setMode(2, true);
        break;
    case cGame::kExitOptions:
        openOptions(true);
        break;
    case cGame::kExitMainMenu:
        setMode(1, true);
        break;
    default:
        break;
    }
}

void updateCurrentMode(float dt)
{
    switch (g_appMode) {
    case 0:
        if (g_splash != nullptr && g_splash->update(dt))
            setMode(1, true);
        break;
    case 1:
        updateMainMenu(dt);
        break;
    case 2:
        updateSelection(dt);
        break;
    case 3:
        updateGame(dt);
        break;
    case 5:
        updateOptions(dt);
        break;
    case 6:
        if (g_comics != nullptr) {
            g_comics->update(dt);
            if (g_comics->isFinished()) {
                setMode(3, true);
                fadeIn(kGameFadeIn);
            }
        }
        break;
    default:
        break;
    }
}

// Everything above the screens that runs while the application is up; true when a tip or a dialog holds the screen still.
bool updateOverlays(float dt)
{
    if (cTutorialManager* tutorial = getTutorialManager())
        tutorial->update(dt);
    if (g_appMode != 0) {
        if (cNotification* notifications = getNotifications())
            notifications->update(dt);
    }
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->update(dt);
    bool modal = g_toolTip != nullptr && g_toolTip->update(dt);
    if (g_addStarsDialog != nullptr) {
        g_addStarsDialog->update(dt);
        if (g_addStarsDialog->isShown())
            modal = true;
    }
    if (g_dialogsManager != nullptr && g_dialogsManager->update(dt))
        modal = true;
    return modal;
}

void drawOverlays()
{
    // The lessons' hints sit on the screen, under the dialogs.
    if (cTutorialManager* tutorial = getTutorialManager())
        tutorial->draw();
    if (g_dialogsManager != nullptr)
        g_dialogsManager->draw();
    if (g_appMode != 0) {
        if (cNotification* notifications = getNotifications())
            notifications->render();
    }
    if (g_toolTip != nullptr)
        g_toolTip->render();
    if (g_addStarsDialog != nullptr)
        g_addStarsDialog->render();
    renderFade();
}

// The options show over the screen they were opened from.
void drawOptions()
{
    if (g_options == nullptr)
        return;
    if (g_options->getReturnMode() == 3 && g_gameScreen != nullptr)
        g_gameScreen->render();
    else if (g_options->getReturnMode() == 1 && g_mainMenu != nullptr)
        g_mainMenu->measurePerformance();
    g_options->render();
}

void drawCurrentMode()
{
    switch (g_appMode) {
    case 0:
        gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
        if (g_splash != nullptr)
            g_splash->draw();
        break;
    case 1:
        if (g_mainMenu != nullptr)
            g_mainMenu->measurePerformance();
        if (g_sorryDialog)
            g_sorryDialog->render();
        break;
    case 2:
        if (g_selectionManager != nullptr)
            g_selectionManager->draw();
        break;
    case 3:
        if (g_gameScreen != nullptr)
            g_gameScreen->render();
        break;
    case 4:
        // The shop draws through the dialogs manager, over the screen it came from.
        if (g_shopExtendedView != nullptr && g_shopExtendedView->getOpenedFrom() == 3 && g_gameScreen != nullptr)
            g_gameScreen->render();
        else if (g_shopExtendedView != nullptr && g_shopExtendedView->getOpenedFrom() == 2 && g_selectionManager != nullptr)
            g_selectionManager->draw();
        break;
    case 5:
        drawOptions();
        break;
    case 6:
        if (g_comics != nullptr)
            g_comics->draw();
        break;
    default:
        break;
    }
}

} // namespace

void openShopEntry(std::int32_t entry)
{
    const bool fromSelection = entry == kShopFromSelection;
    if (g_gameState != nullptr) {
        Engine::cProfile::setInt(getProfileKey(kKeyPageBaseUpgradesLockedState), 1);
        if (entry == kShopFromMission)
            Engine::cProfile::setInt(getProfileKey(kKeyPageCollectionsLockedState), 2);
    }
    if (fromSelection)
        Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
    // The shop opens over the screen below it, which stays loaded.
    setMode(4, false);
    if (g_shopExtendedView != nullptr) {
        g_shopExtendedView->setOpenedFrom(fromSelection ? 2 : 3);
        g_shopExtendedView->setContinueAllowed(entry == kShopBeforeNextMission);
    }
    if (entry != kShopFromMission && g_selectionManager != nullptr)
        g_selectionManager->setEntrySelector(2);
    if (entry == kShopBeforeNextMission)
        setWhereIs(3, 0);
}

void setMode(std::int32_t mode, bool unload)
{
    if (mode == g_appMode)
        return;
    g_loadState = 2;
    if (unload) {
        unloadMode(g_appMode);
        // A screen over a mission (the shop with the next mission loaded)
        // leaving for another screen leaves the mission too: kept loaded,
        // it would go on saving its deck into whichever player is current.
        if (g_appMode != 3 && mode != 3 && g_game != nullptr) {
            g_game->storeHeroSlots();
            unloadMode(3);
        }
        // The next screen loads without the last one's leftovers resident.
        Platform::returnFreedMemory();
    }
    g_appMode = mode;
    Engine::trace(" --- Precaching resources for mode: %d", mode);
    if (mode == 6) {
        delete g_comics;
        g_comics = new cComics();
    }
    if (cResourceLoader* loader = screenLoader(mode))
        loader->precache();
}

void unloadMode(std::int32_t mode)
{
    switch (mode) {
    case 0:
        if (g_splash != nullptr)
            g_splash->unloadResources();
        delete g_splash;
        g_splash = nullptr;
        break;
    case 3:
        if (g_exitDialog != nullptr && g_game != nullptr)
            g_game->storeHeroSlots();
        if (g_gameScreen != nullptr)
            g_gameScreen->unloadResources();
        break;
    case 6:
        if (g_comics != nullptr)
            g_comics->unloadResources();
        delete g_comics;
        g_comics = nullptr;
        break;
    default:
        if (cResourceLoader* loader = screenLoader(mode))
            loader->unloadResources();
        break;
    }
}

void updateLoading()
{
    switch (g_loadState) {
    case 0:
        g_loadState = 1;
        initScreens();
        break;
    case 2: {
        cResourceLoader* loader = screenLoader(g_appMode);
        // A mode without a screen has nothing to wait for.
        bool loaded = true;
        if (loader != nullptr) {
            const Platform::MappedLoadBlocks mapped;
            loaded = loader->loadPending();
        }
        if (g_appMode == 1 && g_mainMenu != nullptr)
            g_mainMenu->refreshProfileName();
        if (loaded)
            finishLoading();
        break;
    }
    case 3:
        if (isFadeDone()) {
            setMode(6, true);
            Engine::musicStop();
            fadeIn(kComicsFadeIn);
        }
        break;
    default:
        break;
    }
}

void onUpdate(float dt)
{
    if (g_resourceUpdater != nullptr) {
        if (g_resourceUpdater->update()) {
            delete g_resourceUpdater;
            g_resourceUpdater = nullptr;
        }
        g_backRequested = false;
        updateRest(dt, false);
        return;
    }
    // Events run first, in every mode and also while paused; only the frames
    // that load a mode's screen leave them alone.
    if (g_eventManager != nullptr && g_loadState != 2)
        g_eventManager->update(dt);
    if (g_explodingManager != nullptr)
        g_explodingManager->update(dt);
    if (g_exitDialog != nullptr) {
        if (g_exitDialog->update(dt)) {
            if (g_exitDialog->getResult() == 1)
                Engine::postQuit();
            delete g_exitDialog;
            g_exitDialog = nullptr;
        }
        g_backRequested = false;
        updateRest(dt, false);
        return;
    }
    if (g_globalPause) {
        g_backRequested = false;
        updateRest(dt, false);
        return;
    }
    updatePointerSnapshot();
    // The reminder keeps its real-time cycle through loading frames too.
    if (g_reminder != nullptr)
        g_reminder->update(dt);
    const bool held = g_loadState == 1 && updateOverlays(dt);
    if (g_loadState == 1 && !held)
        updateCurrentMode(dt);
    updateFade(dt);
    g_backRequested = false;
    updateLoading();
    const bool fading = g_fadeRate != 0.0f && !isFadeDone();
    updateRest(dt, g_appMode == 1 && g_loadState == 1 && !held && !fading && g_mainMenu != nullptr && g_mainMenu->isUncovered() &&
                       !g_sorryDialog && g_exitDialog == nullptr);
}

void onRender()
{
    if (g_globalPause)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginFrame();
    const bool covered = g_dialogsManager != nullptr && g_dialogsManager->isFullscreen();
    if (g_resourceUpdater != nullptr) {
        g_resourceUpdater->draw();
        renderer->endFrame();
        return;
    }
    if (g_loadState == 1 || g_loadState == 3) {
        if (!covered)
            drawCurrentMode();
        drawOverlays();
    }
    if (g_exitDialog != nullptr)
        g_exitDialog->render();
    renderer->endFrame();
}
