#pragma once

#include <cstdint>

#include "singleton.h"

namespace Engine {

/** The per-frame driver: runs one frame per empty message queue and holds the game's handler slots. */
class iLogic : public cSingleton<iLogic> {
public:
    using RenderHandler = void (*)();
    using UpdateHandler = void (*)(float step);
    using PauseHandler = void (*)(bool paused);
    using ViewsUpdatedHandler = void (*)();
    using ExtraHook = void (*)();

    ~iLogic() override = default;

    /** Tells the pause handler (even when nothing changes), then stores the value. */
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    /** One frame: timer, input, render and present, sound, the update handler, deferred frees. */
    virtual void update() = 0;
    /** The render step: the render handler then present. */
    virtual void render() = 0;
    /** The pointer in virtual screen coordinates: two floats. */
    virtual const float* getMousePosition() const = 0;
    /** Asks the main window to close; the game's close handler decides. */
    virtual void quit() = 0;
    virtual void setViewsUpdatedHandler(ViewsUpdatedHandler handler) = 0;
    /** A suspended frame only frees deferred objects. */
    virtual void setSuspended(bool suspended) = 0;
    virtual bool isSuspended() const = 0;

    virtual void setRenderHandler(RenderHandler handler) { m_render_handler = handler; }
    virtual void setUpdateHandler(UpdateHandler handler) { m_update_handler = handler; }
    virtual void setPauseHandler(PauseHandler handler) { m_pause_handler = handler; }
    /** Stores a hook that runHandler13 calls; nothing in the game sets one. */
    virtual void setHandler13(ExtraHook hook) { m_extra_hook = hook; }
    virtual void runHandler13()
    {
        if (m_extra_hook != nullptr)
            m_extra_hook();
    }

    /** When set, paused and suspended frames run in full and deactivation leaves the sound alone. */
    bool runsInBackground() const { return m_run_in_background; }
    /** Unpaused frames per second, recomputed at most every 0.2 s. */
    float getUpdateRate() const { return m_update_rate; }
    /** Milliseconds of the last frame spent outside rendering. */
    float getUpdateTime() const { return m_update_time; }
    /** Milliseconds of the last frame's render step. */
    float getRenderTime() const { return m_render_time; }

protected:
    bool m_run_in_background = false;
    float m_update_rate = 0.0f;
    RenderHandler m_render_handler = nullptr;
    UpdateHandler m_update_handler = nullptr;
    PauseHandler m_pause_handler = nullptr;
    ExtraHook m_extra_hook = nullptr;
    float m_update_time = 0.0f;
    float m_render_time = 0.0f;
};

using DeferredFreeHook = void (*)();
/**
 * Frees the objects whose deletion was deferred during the frame; run at the
 * end of every frame and on suspended frames. Set by the view tree.
 */
void setDeferredFreeHook(DeferredFreeHook hook);
DeferredFreeHook getDeferredFreeHook();

} // namespace Engine
