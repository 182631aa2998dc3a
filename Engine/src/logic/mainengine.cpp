/*
 * Runs the engine's life from start to end. The base iEngine start, shutdown and idle steps call
 * optional callbacks and hooks. cEngine takes the window class name and base folder from the
 * executable's path and may hand over to a running copy. It then builds the services in
 * creationOrder, and its destructor removes them in destructionOrder before destroying the main
 * window. runMainLoop empties the platform message queue before each logic update and idle pass,
 * until a Quit message arrives.
 */
#include "logic/mainengine.h"

#include <cstdio>
#include <cstdlib>

#include "constants.h"
#include "graphics.h"
#include "logic.h"
#include "net/inapppurchase.h"
#include "logic/services.h"
#include "logic/startup.h"
#include "platform/instance.h"
#include "platform/services.h"
#include "platform/system.h"
#include "settings.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

// Ends this process when a running copy of the same user on this desktop took
// the request; anything else that holds the name gets no say in the start.
void handOverToRunningCopy(const std::string& className)
{
    // Only NotRunning returns quietly; Activated ends the process, and every other answer just
    // logs and lets the start go on.
    const Platform::InstanceCheck found = Platform::activateRunningInstance(className);
    if (found == Platform::InstanceCheck::NotRunning)
        return;
    const std::string desktop = Platform::desktopName();
    // An empty desktop name reads as "this desktop"; a desktop ":0" reads as "display :0".
    const std::string where = desktop.empty() ? "this desktop" : "display " + desktop;
    if (found == Platform::InstanceCheck::Activated) {
        // Started from a terminal, a player would otherwise see nothing happen.
        std::fprintf(stderr, "The game is already running on %s: its window comes to the front, and this copy ends.\n",
                     where.c_str());
        // This runs from the constructor before any service step, so no service exists yet when
        // the process exits.
        std::exit(0);
    }
    trace("(WW) The game's single-instance name on %s is held by %s: this copy starts anyway.", where.c_str(),
          found == Platform::InstanceCheck::Foreign ? "another account" : "something that takes no requests");
}

} // namespace

bool iEngine::start()
{
    // A missing callback counts as success; otherwise the callback's own answer, given the shared
    // context, is returned.
    return m_init_callback == nullptr || m_init_callback(m_callback_context);
}

bool iEngine::shutdown()
{
    return m_shutdown_callback == nullptr || m_shutdown_callback(m_callback_context);
}

void iEngine::idle()
{
    // The purchase service is polled on every idle pass while one is registered.
    if (cInAppPurchase* purchases = getInAppPurchaseService())
        purchases->update();
    if (m_idle_hook != nullptr)
        m_idle_hook(m_idle_argument);
}

bool iEngine::runMainLoop()
{
    // The base loop makes a single idle pass with no message handling and always reports success.
    idle();
    return true;
}

cEngine::cEngine(EngineStartParams& params) : m_instance(params.m_instance), m_window(params.m_window)
{
    m_init_callback = params.m_init_callback;
    m_shutdown_callback = params.m_shutdown_callback;
    m_callback_context = params.m_callback_context;

    const std::string program = Platform::executablePath();
    // An empty class name, from a path with no '/', skips the single-instance check.
    m_class_name = windowClassName(program);
    if (params.m_single_instance && !m_class_name.empty())
        handOverToRunningCopy(toString(m_class_name));

    m_base_folder = baseFolder(program, params.m_name);

    // A step that throws ends construction, so ~cEngine does not run for this object, and the
    // observer hears only of the steps that finished.
    for (const cServiceStep& step : creationOrder()) {
        step.create(*this, params);
        notifyServiceObserver(step.name, true);
    }
}

cEngine::~cEngine()
{
    // destructionOrder holds no main-window entry, so the window outlives every service, the
    // renderer included.
    for (const cServiceStep& step : destructionOrder()) {
        step.destroy();
        notifyServiceObserver(step.name, false);
    }
    // m_window is destroyed even when it came in through the start record, since the window step
    // adopts that handle.
    Platform::destroyWindow(m_window);
    Platform::releaseInstanceName();
    notifyServiceObserver("main window", false);
}

bool cEngine::runMainLoop()
{
    start();
    for (;;) {
        Platform::Message message;
        // Every waiting message is handled before a frame runs, so update and idle happen only
        // when the queue is empty; Quit is never dispatched.
        if (Platform::peekMessage(message)) {
            if (message.type == Platform::MessageType::Quit)
                break;
            Platform::dispatchMessage(message);
            continue;
        }
        if (iLogic::s_instance != nullptr)
            iLogic::s_instance->update();
        idle();
    }
    // The shutdown callback's answer becomes the loop's result.
    return shutdown();
}

void cEngine::pumpMessages()
{
    for (;;) {
        Platform::Message message;
        if (!Platform::peekMessage(message))
            continue;
        // Only a Quit message ends the pump, and it is not dispatched.
        if (message.type == Platform::MessageType::Quit)
            return;
        Platform::dispatchMessage(message);
    }
}

void cEngine::applyVideoMode()
{
    iSettings* settings = iSettings::s_instance;
    iGraphics* graphics = iGraphics::s_instance;
    if (settings == nullptr || graphics == nullptr)
        return;
    bool fullscreen = false;
    settings->getBool("graphics", "fullscreen", fullscreen);
    bool onlyWindowed = false;
    if (iConstants* constants = iConstants::s_instance)
        constants->getBool("graphics", "only_windowed", onlyWindowed, false);
    // With only_windowed set, the toggle is refused: a fullscreen window is put back to windowed
    // and the stored flag is cleared; an already windowed one is left alone.
    if (onlyWindowed) {
        if (graphics->isFullscreen()) {
            settings->setBool("graphics", "fullscreen", false);
            graphics->requestWindowUpdate(true);
        }
        return;
    }
    // The renderer applies the change when it next presents.
    if (!graphics->isModeSupported())
        return;
    // This flips the stored flag: true read here is written back as false, and false as true.
    settings->setBool("graphics", "fullscreen", !fullscreen);
    graphics->requestWindowUpdate(true);
}

bool cEngine::isInternetConnected() { return Platform::isOnline(); }

iEngine* createEngine(EngineStartParams& params) { return new cEngine(params); }

std::string getDataFolder(const EngineStartParams& params)
{
    // As the file manager joins them: the base folder, then "data/".
    std::string folder = toString(baseFolder(Platform::executablePath(), params.m_name));
    // For "/opt/game/run" and name "mygame", the base is "/opt/game/mygame", which gains a "/" and
    // then "data/". An empty base gives just "data/".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "data/";
}

} // namespace Engine
