/*
 * Declares the engine's logic object, which keeps paused and suspended flags, a two-float mouse
 * position, a frame counter and a rate timestamp, plus an optional views-updated handler; the
 * inline accessors read or write these fields directly.
 */
#pragma once

#include <cstdint>

#include "logic.h"

namespace Engine {

class cLogic final : public iLogic {
public:
    cLogic();
    ~cLogic() override;

    void setPaused(bool paused) override;
    bool isPaused() const override { return m_paused; }
    void update() override;
    void render() override;
    // The pointer addresses this object's own two-float array, so it stays valid only while the
    // object lives and shows later updates.
    const float* getMousePosition() const override { return m_mouse; }
    void quit() override;
    void setViewsUpdatedHandler(ViewsUpdatedHandler handler) override { m_views_updated_handler = handler; }
    void setSuspended(bool suspended) override { m_suspended = suspended; }
    bool isSuspended() const override { return m_suspended; }

private:
    void updatePointer();
    void updateRate();

    ViewsUpdatedHandler m_views_updated_handler = nullptr;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_drew_loading_frame = false;
    float m_mouse[2] = {0.0f, 0.0f};
    float m_last_rate_time = 0.0f;
    uint32_t m_frame_counter = 0;
};

} // namespace Engine
