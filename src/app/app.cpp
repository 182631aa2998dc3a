#include "app/app.h"

#include "app/gamestate.h"
#include "app/perks.h"
#include "app/pointer.h"
#include "app/towershierarchy.h"
#include "app/texturesregistry.h"
#include "desktop.h"
#include "engine.h"
#include "input.h"
#include "logic.h"
#include "menus/eventmanager.h"
#include "profile.h"
#include "trace.h"
#include "ui/scavenger.h"

namespace {

bool g_backRequested = false;

bool onRawKey(uint32_t, void*) { return true; }

} // namespace

bool appInit(void*)
{
    if (Engine::iLogic* logic = Engine::iLogic::s_instance) {
        logic->setRenderHandler(&onRender);
        logic->setUpdateHandler(&onUpdate);
        logic->setPauseHandler(&onPause);
    }
    if (Engine::iInput* input = Engine::iInput::s_instance) {
        input->addRawKeyHandler(&onRawKey, nullptr);
        input->addCharHandler(&onKey, nullptr);
    }
    // The resource updater factory goes to the resource manager once it exists.
    return true;
}

bool appShutdown(void*)
{
    if (Engine::iLogic* logic = Engine::iLogic::s_instance)
        logic->setSuspended(true);
    // Already registered at start: this adds nothing.
    if (Engine::iInput* input = Engine::iInput::s_instance)
        input->addCharHandler(&onKey, nullptr);
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    delete g_gameState;
    g_gameState = nullptr;
    // Perk icons hold textures: they go while the resource manager still exists.
    delete g_perks;
    g_perks = nullptr;
    g_towersHierarchies.clear();
    TexturesRegistry::destroyInstance();
    delete Engine::cProfile::s_instance;
    // Views destroyed during program exit are no longer freed by a frame.
    Engine::cScavenger::setNowFreeing();
    return true;
}

void onRender() {}

void onUpdate(float dt)
{
    // Events run first, in every mode and also while paused.
    if (g_eventManager != nullptr)
        g_eventManager->update(dt);
    updatePointerSnapshot();
}

void onPause(bool paused)
{
    Engine::trace("onPause %d", paused ? 1 : 0);
    if (paused) {
        if (Engine::iInput::s_instance != nullptr)
            Engine::iInput::s_instance->clearLeftButtonDown();
        clearPointerCache();
    }
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    Engine::trace(" --- Game %spaused.", paused ? "" : "un");
}

bool onKey(uint16_t unit, void*)
{
    g_backRequested = unit == 14 || unit == 27;
    return true;
}

bool isBackRequested() { return g_backRequested; }

void showExitConfirmation()
{
    // Start-up has not finished while there is no exit dialog: leave at once.
    Engine::postQuit();
}

void onCloseRequest() { showExitConfirmation(); }
