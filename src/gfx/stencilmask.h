#pragma once

#include <cstdint>

namespace Platform::gpu {
class iDevice;
enum class RenderState : std::uint32_t;
} // namespace Platform::gpu

/**
 * Clips drawing to the shape of a mask through the stencil buffer: what is
 * drawn between beginMask and endMask writes 1 into the stencil where its
 * alpha is above 136 and changes no colour; what is drawn between
 * beginMasked and endMasked shows only there. Each step first draws what the
 * renderer has queued, under the states in force before it. Device failures
 * are traced and the sequence goes on.
 */
class cStencilMask {
public:
    cStencilMask() = default;

    /** Stencil off and cleared to 0. */
    void clear();
    void beginMask();
    void endMask();
    void beginMasked();
    void endMasked();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    void set(Platform::gpu::RenderState state, std::uint32_t value);
    void clearStencil();
    /** Flushes the renderer; the device to set states on, or null. */
    Platform::gpu::iDevice* begin();

    bool m_enabled = true;
    Platform::gpu::iDevice* m_device = nullptr;

public:
    cStencilMask(const cStencilMask&) = delete;
    cStencilMask& operator=(const cStencilMask&) = delete;
};
