#include "logic/services.h"

#include "graphics/cgraphics.h"
#include "graphics/graphicssettings.h"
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
}

// The renderer sizes and shows the window.
void createGraphics(cEngine&, EngineStartParams& params)
{
    createSettingsStandInIfMissing();
    new cGraphics(createWindowVideoHost(params.m_window));
}
void destroyGraphics()
{
    delete iGraphics::s_instance;
    destroySettingsStandIn();
}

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
        {"renderer", &createGraphics, &destroyGraphics},
        // input (the record)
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
        // input
        {"renderer", nullptr, &destroyGraphics},
        // settings, constants, resource manager, file manager,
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
