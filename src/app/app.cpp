/*
 * Hooks the application into the engine's logic, input and resource manager and takes it down
 * again. appInit registers the frame, pause and key handlers; appShutdown saves progress, unloads
 * the current mode and deletes the global objects in a fixed order, reporting each named step to
 * an optional observer. The remaining functions serve the pause, the back request from the
 * keyboard, music switching, the exit and sorry dialogs and the message view, sharing the globals
 * defined here.
 */
#include "app/app.h"

#include "app/comics.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/perks.h"
#include "gui/pointer.h"
#include "app/purchases.h"
#include "app/resourceloader.h"
#include "app/splash.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "desktop.h"
#include "engine.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "gfx/renderer.h"
#include "input.h"
#include "logic.h"
#include "menus/bonusactionsmanager.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "menus/reminder.h"
#include "menus/selectionmanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "ui/addstarsdialog.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "ui/progressbar.h"
#include "ui/suppliescontrol.h"
#include "ui/scavenger.h"
#include "ui/tooltip.h"

#include "ui/shopextendedview.h"
#include "safeguards.h"

std::int32_t g_loadState = 0;
std::int32_t g_appMode = -1;
bool g_backRequested = false;
bool g_globalPause = false;
bool g_rendererReady = false;
cDialog* g_exitDialog = nullptr;
std::unique_ptr<cDialog> g_sorryDialog;
std::string g_currentMusic;
iMessageView* g_messageView = nullptr;

namespace {

constexpr const char* kExitDialogFile = "mainmenu/confirmation_exit.xml";
constexpr const char* kSorryDialogFile = "common/sorrydlg.xml";

// Accepts every raw key without acting on it.
bool onRawKey(uint32_t, void*) { return true; }

ShutdownObserver g_shutdownObserver = nullptr;

void shutdownStep(const char* step)
{
    if (g_shutdownObserver != nullptr)
        g_shutdownObserver(step);
}

// A step named here is one of the shutdown's fixed order: the observer hears of it.
template <class T>
void deleteGlobal(T*& object, const char* step = nullptr)
{
    // The pointer is nulled so later checks of the global see it gone; an unnamed deletion is not
    // reported.
    delete object;
    object = nullptr;
    if (step != nullptr)
        shutdownStep(step);
}

// The screens and the game's global objects, in the order they must go.
void deleteGlobalObjects()
{
    deleteGlobal(g_splash, "splash");
    deleteGlobal(g_gameScreen, "game");
    deleteGlobal(g_options, "options");
    deleteGlobal(g_shopExtendedView, "extended shop");
    deleteGlobal(g_selectionManager, "selection");
    deleteGlobal(g_mainMenu, "main menu");
    deleteGlobal(g_toolTip, "tooltip");
    // Perk icons hold textures: they go while the resource manager still exists.
    deleteGlobal(g_perks, "perks");
    // Each hierarchy is reset in place, leaving its map entry holding null; the observer hears one
    // step for all of them.
    for (auto& entry : g_towersHierarchies)
        entry.second.reset();
    shutdownStep("towers hierarchies");
    deleteGlobal(g_gameState, "game state");
    deleteGlobal(g_progressBar, "progress bar");
    deleteGlobal(g_gameSoundManager, "game sounds");
    deleteGlobal(g_dialogsManager, "dialogs manager");
    deleteGlobal(g_purchases, "purchase catalog");
    // The catalog reads the running promotions: they go after it.
    deleteGlobal(g_bonusActionsManager, "promotions");
    deleteGlobal(g_reminder, "reminder");
    deleteGlobal(g_addStarsDialog, "add-stars dialog");
    deleteGlobal(g_suppliesControl, "supplies control");
    TexturesRegistry::destroyInstance();
    shutdownStep("textures registry");
}

} // namespace

void setShutdownObserver(ShutdownObserver observer) { g_shutdownObserver = observer; }

bool appInit(void*)
{
    g_loadState = 0;
    g_appMode = -1;
    // The input handlers are attached only when a logic instance exists as well.
    if (Engine::iLogic* logic = Engine::iLogic::s_instance) {
        logic->setRenderHandler(&onRender);
        logic->setUpdateHandler(&onUpdate);
        logic->setPauseHandler(&onPause);
        if (Engine::iInput* input = Engine::iInput::s_instance) {
            input->addRawKeyHandler(&onRawKey, nullptr);
            input->addCharHandler(&onKey, nullptr);
        }
    }
    // The updater factory is set only when the manager is a cResourceManager.
    if (auto* resources = dynamic_cast<Engine::cResourceManager*>(Engine::iResourceManager::s_instance))
        resources->setResourceCallback(&createResourceUpdater);
    return true;
}

bool appShutdown(void*)
{
    if (Engine::iLogic* logic = Engine::iLogic::s_instance)
        logic->setSuspended(true);
    // Hero slots are stored before the game state is saved.
    if (g_game != nullptr)
        g_game->storeHeroSlots();
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    // The mode is unloaded before the pending save is written and before any global object is
    // deleted.
    unloadMode(g_appMode);
    // The last save point: what the disk refused before is written once more.
    cGame::writePendingSave();
    if (g_eventManager != nullptr)
        g_eventManager->saveUnsavedStore();
    endWarmUp();
    deleteGlobalObjects();
    playMusic(nullptr);
    deleteGlobal(g_explodingManager);
    delete Engine::cProfile::s_instance;
    // Dialogs and the updater still open at exit hold textures of the resource manager.
    deleteGlobal(g_exitDialog);
    g_sorryDialog.reset();
    deleteGlobal(g_resourceUpdater);
    // The renderer goes after the dialogs and the updater, whose textures it outlives.
    gfxRenderer::destroyInstance();
    // Views destroyed during program exit are no longer freed by a frame.
    Engine::cScavenger::setNowFreeing();
    return true;
}

void onPause(bool paused)
{
    Engine::trace("onPause %d", paused ? 1 : 0);
    // On pausing, a held left button and the cached pointer are cleared, and a running mission is
    // paused.
    if (paused) {
        if (Engine::iInput::s_instance != nullptr)
            Engine::iInput::s_instance->clearLeftButtonDown();
        clearPointerCache();
        if (g_appMode == 3 && g_game != nullptr)
            g_game->pauseOnDeactivate();
    }
    // The game is saved on both pause and resume.
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    // The comics are told in both directions while mode 6 is active.
    if (g_appMode == 6 && g_comics != nullptr)
        g_comics->setPaused(paused);
    Engine::trace(" --- Game %spaused.", paused ? "" : "un");
}

bool onKey(uint16_t unit, void*)
{
    // Worked case: 27 then another character in one frame gives true, then false; 14 alone gives
    // true.
    if (unit == 14) {
        g_backRequested = true;
        return true;
    }
    // Another character typed after a back key in the same frame cancels it.
    g_backRequested = false;
    if (unit == 27)
        g_backRequested = true;
    return true;
}

bool isBackRequested() { return g_backRequested; }

void setGlobalPause(bool on)
{
    Engine::trace(on ? "Global PAUSE: ON" : "Global PAUSE: off");
    g_globalPause = on;
}

void playMusic(const char* path)
{
    // Clearing the name means the next call with any path starts it again.
    if (path == nullptr) {
        g_currentMusic.clear();
        Engine::musicStop();
        return;
    }
    if (g_currentMusic == path)
        return;
    g_currentMusic = path;
    // The name is recorded even when no sound manager exists to play it.
    if (!g_currentMusic.empty() && Engine::cSoundManager::s_instance != nullptr)
        Engine::cSoundManager::s_instance->playMusic(g_currentMusic);
}

void showExitConfirmation()
{
    if (!g_rendererReady) {
        Engine::postQuit();
        return;
    }
    // Only one exit confirmation is open at a time.
    if (g_exitDialog != nullptr)
        return;
    g_exitDialog = new cDialog(kExitDialogFile);
    if (!g_exitDialog->isActive()) {
        // Without its layout the dialog could never close, and it holds every update.
        Engine::trace("(EE) %s cannot be read: quitting without asking.", kExitDialogFile);
        deleteGlobal(g_exitDialog);
        Engine::postQuit();
        return;
    }
    g_exitDialog->show(true);
}

void onCloseRequest() { showExitConfirmation(); }

void showSorryDialog()
{
    auto dialog = std::make_unique<cDialog>(kSorryDialogFile);
    // Replaces, and so deletes, any sorry dialog still held.
    g_sorryDialog = std::move(dialog);
    g_sorryDialog->show(true);
}

void showMessageBox(const std::string& text)
{
    if (g_messageView == nullptr)
        return;
    g_messageView->clear();
    g_messageView->showText(text);
}
