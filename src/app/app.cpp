#include "app/app.h"

#include "desktop.h"
#include "engine.h"
#include "logic.h"
#include "trace.h"

namespace {

bool g_backRequested = false;

} // namespace

bool appInit(void*)
{
    if (Engine::iLogic* logic = Engine::iLogic::s_instance) {
        logic->setRenderHandler(&onRender);
        logic->setUpdateHandler(&onUpdate);
        logic->setPauseHandler(&onPause);
    }
    // The character handler (onKey) and an empty raw-key handler go to the
    // input service, and the resource updater factory to the resource
    // manager, once those exist.
    return true;
}

bool appShutdown(void*)
{
    if (Engine::iLogic* logic = Engine::iLogic::s_instance)
        logic->setSuspended(true);
    return true;
}

void onRender() {}

void onUpdate(float) {}

void onPause(bool paused)
{
    Engine::trace("onPause %d", paused ? 1 : 0);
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
