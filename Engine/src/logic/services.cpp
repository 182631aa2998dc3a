#include "logic/services.h"

#include "input/cinput.h"
#include "logic/framedriver.h"
#include "logic/frametimer.h"
#include "logic/mainengine.h"
#include "logic/mainwindow.h"
#include "platform/window.h"
#include "startparams.h"

namespace Engine {

namespace {

ServiceObserver g_observer = nullptr;

void createWindow(cEngine& engine, EngineStartParams& params)
{
    if (params.m_window != nullptr) {
        engine.setWindowHandle(params.m_window);
        return;
    }
    Platform::WindowHandle window = createMainWindow(params.m_instance, engine.getClassName());
    engine.setWindowHandle(window);
    params.m_window = window;
    // The renderer sizes and shows the window once it exists; until then it
    // is shown here at the default size.
    Platform::setClientSize(window, 800, 600);
    Platform::showWindow(window);
}

void createInput(cEngine&, EngineStartParams& params) { new cInput(params); }
void destroyInput() { delete iInput::s_instance; }

void createTimer(cEngine&, EngineStartParams&) { new cTimer(); }
void destroyTimer() { delete iTime::s_instance; }

void createLogic(cEngine&, EngineStartParams&) { new cLogic(); }
void destroyLogic() { delete iLogic::s_instance; }

} // namespace

const std::vector<cServiceStep>& creationOrder()
{
    // The services of the other engine areas take their places in this list
    // as they are built; the comments mark where each goes.
    static const std::vector<cServiceStep> steps = {
        // file manager (base folder, packs "pack", the record's pack filter)
        // resource manager
        // constants ("sys/constants.xml")
        // settings ("sys/settings.xml")
        {"main window", &createWindow, nullptr},
        // renderer (the record)
        {"input", &createInput, &destroyInput},
        {"timer", &createTimer, &destroyTimer},
        // sound manager, unless the record asks for no sound
        {"logic", &createLogic, &destroyLogic},
        // localized strings
        // in-app purchase service, achievements system, report system
    };
    return steps;
}

const std::vector<cServiceStep>& destructionOrder()
{
    static const std::vector<cServiceStep> steps = {
        {"logic", nullptr, &destroyLogic},
        // localized strings, sound manager
        {"timer", nullptr, &destroyTimer},
        {"input", nullptr, &destroyInput},
        // renderer, settings, constants, resource manager, file manager,
        // in-app purchase service, achievements system, report system
    };
    return steps;
}

void setServiceObserver(ServiceObserver observer) { g_observer = observer; }

void notifyServiceObserver(const char* service, bool created)
{
    if (g_observer != nullptr)
        g_observer(service, created);
}

} // namespace Engine
