/*
 * Drives the device's stencil and alpha-test states for a two-pass clipping sequence: beginMask,
 * draw the mask shape, endMask, then beginMasked, draw the clipped content, endMasked, with clear
 * to switch the stencil off and empty it. Each public step calls begin, which flushes the renderer
 * and caches the device in m_device. set and clearStencil then use that cached pointer. When the
 * mask is disabled or no device is available, a step returns before touching any state.
 */
#include "gfx/stencilmask.h"

#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "platform/gpu_device.h"
#include "trace.h"

#include "safeguards.h"

using namespace Platform::gpu;

namespace {

// Alpha reference for the mask pass; paired with the Greater comparison, only mask texels whose
// alpha is above this value reach the stencil.
constexpr std::uint32_t kMaskAlphaRef = 136;

// Only traces the numeric result, so a failed state change never stops the remaining steps.
void check(Result result)
{
    if (failed(result))
        Engine::trace("Error: %d", static_cast<int>(result));
}

} // namespace

iDevice* cStencilMask::begin()
{
    // Queued sprites must be drawn now, under the states that were in force when they were queued;
    // otherwise they would be drawn later under the mask states.
    gfxRenderer::getInstance()->flush();
    const gfxGraphicsSource* source = gfxGetGraphicsSource();
    m_device = source != nullptr ? source->getDevice() : nullptr;
    return m_device;
}

void cStencilMask::set(RenderState state, std::uint32_t v)
{
    if (m_device != nullptr)
        check(m_device->setRenderState(state, v));
}

void cStencilMask::clearStencil()
{
    if (m_device != nullptr)
        check(m_device->clear(0, nullptr, ClearStencil, 0, 0.0f, 0));
}

void cStencilMask::clear()
{
    if (!m_enabled || begin() == nullptr)
        return;
    set(RenderState::AlphaRef, 0);
    set(RenderState::StencilEnable, 0);
    clearStencil();
}

void cStencilMask::beginMask()
{
    if (!m_enabled || begin() == nullptr)
        return;
    set(RenderState::StencilEnable, 1);
    // Each new mask starts from a stencil of 0, so nothing from an earlier mask survives into this
    // one.
    clearStencil();
    set(RenderState::StencilFunc, value(Compare::Always));
    set(RenderState::StencilRef, 1);
    set(RenderState::StencilMask, 0xFFFFFFFFu);
    set(RenderState::StencilWriteMask, 0xFFFFFFFFu);
    set(RenderState::StencilZFail, value(StencilOp::Keep));
    set(RenderState::StencilFail, value(StencilOp::Keep));
    set(RenderState::StencilPass, value(StencilOp::Replace));
    set(RenderState::AlphaTestEnable, 1);
    set(RenderState::AlphaFunc, value(Compare::Greater));
    set(RenderState::AlphaRef, kMaskAlphaRef);
    set(RenderState::ColorWriteEnable, 0);
    // Blending is switched off through the renderer rather than the device, so the renderer's own
    // record of the blend state stays consistent with the device.
    gfxRenderer::getInstance()->setAlphaBlend(false);
}

void cStencilMask::endMask()
{
    // Restores alpha testing and full colour writes; the stencil test goes off, but the 1s written
    // by the mask stay for the masked pass.
    if (!m_enabled || begin() == nullptr)
        return;
    set(RenderState::AlphaRef, 0);
    set(RenderState::StencilEnable, 0);
    set(RenderState::AlphaTestEnable, 0);
    set(RenderState::ColorWriteEnable, ColorWriteAll);
}

void cStencilMask::beginMasked()
{
    // Equal against ref 1 passes only where the mask wrote 1, and Keep leaves the stencil
    // unchanged, so several draws can be clipped by the same mask.
    if (!m_enabled || begin() == nullptr)
        return;
    set(RenderState::StencilEnable, 1);
    set(RenderState::StencilRef, 1);
    set(RenderState::StencilFunc, value(Compare::Equal));
    set(RenderState::StencilPass, value(StencilOp::Keep));
}

void cStencilMask::endMasked()
{
    // Turns the test off without clearing, so the stencil keeps the mask until the next beginMask
    // or clear.
    if (!m_enabled || begin() == nullptr)
        return;
    set(RenderState::AlphaRef, 0);
    set(RenderState::StencilRef, 0);
    set(RenderState::StencilEnable, 0);
}
