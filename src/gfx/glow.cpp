/*
 * Implements the pulsing glow. update advances the phase while the glow is active, and begin loads
 * the pulsing colour into the texture factor and makes stage 1 add it to the current colour. end,
 * or switching the glow off, disables stage 1 again. The renderer's queue is flushed before each
 * change, so batched draws keep the state they were queued under.
 */
#include "gfx/glow.h"

#include <cmath>

#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

using namespace Platform::gpu;

namespace {

Platform::gpu::iDevice* device()
{
    const gfxGraphicsSource* source = gfxGetGraphicsSource();
    return source != nullptr ? source->getDevice() : nullptr;
}

// Factors are meant to lie in 0..1; one outside must not wrap the byte.
std::uint32_t channel(float factor, float pulse)
{
    const float v = factor * pulse * 255.0f;
    // Clamps to 0..255 and sends NaN to 0; factor 0.9 at pulse 1 gives 229.5, which is truncated
    // to 229.
    return v > 0.0f ? (v < 255.0f ? static_cast<std::uint32_t>(v) : 255u) : 0u;
}

} // namespace

cGlow::cGlow(float r, float g, float b) : m_r(r), m_g(g), m_b(b) {}

cGlow::cGlow(const Engine::iXML& node) : m_r(kGameRed), m_g(kGameGreen), m_b(kGameBlue)
{
    if (const std::wstring& text = gfxAttribute(node, L"color"); !text.empty()) {
        const std::uint32_t color = gfxParseColor(text, 1.0f);
        // Red comes from bits 16-23, green from bits 8-15 and blue from bits 0-7, each scaled back
        // to 0..1.
        m_r = static_cast<float>((color >> 16) & 0xFFu) / 255.0f;
        m_g = static_cast<float>((color >> 8) & 0xFFu) / 255.0f;
        m_b = static_cast<float>(color & 0xFFu) / 255.0f;
    }
    gfxReadFloat(node, L"speed", m_speed);
}

cGlow::~cGlow() { setActive(false); }

void cGlow::setActive(bool on)
{
    // Returning early keeps a repeated setActive(true) from restarting the pulse, and a repeated
    // setActive(false) from flushing.
    if (on == m_active)
        return;
    if (on)
        m_phase = 0.0f;
    else
        disableStage();
    m_active = on;
}

void cGlow::update(float dt)
{
    if (m_active)
        m_phase += m_speed * dt;
}

std::uint32_t cGlow::currentFactor() const
{
    // The pulse runs from 0 to 1: it is 0.5 at phase 0 and 1 at phase pi/2.
    const float pulse = 0.5f + 0.5f * std::sin(m_phase);
    return 0xFF000000u | (channel(m_r, pulse) << 16) | (channel(m_g, pulse) << 8) | channel(m_b, pulse);
}

void cGlow::begin()
{
    if (!m_active)
        return;
    gfxRenderer::getInstance()->flush();
    iDevice* gpu = device();
    // Without a device the flush has still happened, but no stage state is set.
    if (gpu == nullptr)
        return;
    gpu->setRenderState(RenderState::TextureFactor, currentFactor());
    gpu->setTextureStageState(1, StageState::ColorArg1, ArgCurrent);
    gpu->setTextureStageState(1, StageState::ColorArg2, ArgTextureFactor);
    gpu->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Add));
}

void cGlow::end()
{
    if (m_active)
        disableStage();
}

void cGlow::disableStage()
{
    gfxRenderer::getInstance()->flush();
    if (iDevice* gpu = device())
        gpu->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Disable));
}
