/*
 * Builds a particle widget from an XML node, starts its owned effect at the origin, and moves the
 * whole effect through its position instead. applyPosition is where position, screen anchor,
 * offset and mask offset are combined; the setters, the constructor and render after a screen size
 * change call it. render either draws the effect directly or through a stencil pass shaped by the
 * mask sprite.
 */
#include "gui/particleeffect.h"

#include <string>

#include "gfx/effect.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/stencilmask.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

cParticleEffect::cParticleEffect(std::int32_t id, const Engine::iXML& node, const float* parentPosition, bool force) : guiObject(id)
{
    std::string name;
    gfxReadString(node, L"name", name);
    // An empty name returns before anything else is read: no emitter, default depth and position,
    // and render draws nothing.
    if (name.empty())
        return;
    gfxReadFloat(node, L"deep", m_deep);
    gfxReadVector(node, L"position", m_position);
    gfxReadInt(node, L"anchor", m_anchor);
    gfxReadBool(node, L"visible", m_visible);
    gfxReadBool(node, L"enable", m_enabled);
    // The parent position is added once here; a later setPosition replaces the whole position.
    if (parentPosition != nullptr)
        m_position += Engine::cVector2(parentPosition[0], parentPosition[1]);

    const float origin[2] = {0.0f, 0.0f};
    m_emitter.reset(gfxStartOwnedEffect(name.c_str(), origin, force));
    Engine::iXML* mask = nullptr;
    if (node.getChild("mask", mask) && mask != nullptr) {
        m_mask = std::make_unique<gfxSprite>(*mask);
        m_mask->setAnchor(0);
        m_mask->setAnchorRelativeParent(false);
        // The mask's own XML position is kept as an offset from wherever the effect is placed.
        m_maskOffset = m_mask->getPosition();
    }
    applyPosition();
}

cParticleEffect::~cParticleEffect()
{
    m_mask.reset();
    m_emitter.reset();
}

void cParticleEffect::applyPosition()
{
    if (!m_emitter)
        return;
    Engine::cVector2 p = m_position;
    // The anchor converts against the screen only when not relative to the parent; the offset is
    // added after anchoring, so position (10, 20) with offset (100, 0) lands at the anchored (10,
    // 20) moved 100 right.
    if (!m_anchorRelativeParent)
        applyScreenAnchor(m_anchor, p.x, p.y);
    p += m_offset;
    const float placed[2] = {p.x, p.y};
    m_emitter->setPosition(placed);
    if (m_mask)
        m_mask->setPosition(p + m_maskOffset);
}

void cParticleEffect::setOffset(float x, float y)
{
    m_offset = {x, y};
    applyPosition();
}

void cParticleEffect::setPosition(float x, float y)
{
    m_position = {x, y};
    applyPosition();
}

void cParticleEffect::render()
{
    if (!m_visible || !m_emitter)
        return;
    // Re-places on every frame the screen size flag is non-zero, since anchored positions depend
    // on the screen.
    if (g_screenSizeChanged != 0)
        applyPosition();
    if (m_mask)
        renderMasked();
    else
        m_emitter->render(-1);
}

void cParticleEffect::renderMasked()
{
    // Particles drawn earlier go out before the stencil changes.
    gfxFlushEffectQuads();
    // The stencil is cleared, the mask drawn into it, then the effect drawn under the stencil
    // test; the second flush sends the queued particle quads while that test is still on.
    cStencilMask stencil;
    stencil.clear();
    stencil.beginMask();
    m_mask->drawSelf();
    stencil.endMask();
    stencil.beginMasked();
    m_emitter->render(-1);
    gfxFlushEffectQuads();
    stencil.endMasked();
}
