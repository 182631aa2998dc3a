#pragma once

#include <string>

#include "platform/window.h"
#include "singleton.h"
#include "startparams.h"

namespace Engine {

/** The engine object: owns the engine services and runs the message loop. */
class iEngine : public cSingleton<iEngine> {
public:
    using Callback = EngineStartParams::Callback;
    using IdleHook = void (*)(void* argument);

    ~iEngine() override = default;

    /** Runs start, the message loop until quit, then shutdown; returns shutdown's result. The base performs one idle pass. */
    virtual bool runMainLoop();
    /** Switches between window and full screen (Alt+Enter). */
    virtual void applyVideoMode() {}
    /** Calls the init callback with the context; true when there is none. */
    virtual bool start();
    /** Calls the shutdown callback with the context; true when there is none. */
    virtual bool shutdown();
    /** Dispatches window messages until the quit message arrives, running no frame. */
    virtual void pumpMessages() {}
    virtual Platform::WindowHandle getWindowHandle() const = 0;
    virtual void* getInstanceHandle() const = 0;
    /** Backup of a named store: nothing to do on this platform. */
    virtual void backup(const std::string& name) { (void)name; }
    /** True when the machine looks connected to a network. */
    virtual bool isInternetConnected() = 0;

protected:
    /** Per-frame idle work after the logic tick: the purchase poll and the idle hook. */
    void idle();

    // Nothing sets the idle hook; the loop calls it while it is set.
    IdleHook m_idle_hook = nullptr;
    void* m_idle_argument = nullptr;
    Callback m_init_callback = nullptr;
    Callback m_shutdown_callback = nullptr;
    void* m_callback_context = nullptr;
};

/** Constructs the engine from the start record; the caller deletes it. */
iEngine* createEngine(EngineStartParams& params);
/** The data folder that the engine built from this start record reads: the
    program's folder, the record's name and "data/". */
std::string getDataFolder(const EngineStartParams& params);

} // namespace Engine

/** Provided by the game: the main window was asked to close; the game decides whether to quit. */
void onCloseRequest();
