#include "gui/scissors.h"

#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

cGuiScissors::cGuiScissors(std::int32_t id, const Engine::iXML* node) : guiObject(id)
{
    if (node == nullptr)
        return;
    gfxReadFloat(*node, L"deep", m_deep);
    gfxReadVector(*node, L"position", m_position);
    gfxReadVector(*node, L"scissors_size", m_scissorsSize);
    gfxReadInt(*node, L"anchor", m_anchor);
    gfxReadBool(*node, L"visible", m_visible);
    gfxReadBool(*node, L"enable", m_enabled);
}

cGuiScissors::~cGuiScissors() = default;

void cGuiScissors::render()
{
    if (!m_visible)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    if (m_scissorsSize.x == 0.0f && m_scissorsSize.y == 0.0f) {
        renderer->setClipRect(nullptr);
        return;
    }
    Engine::cVector2 p = m_position;
    if (m_anchor != 0 && !m_anchorRelativeParent)
        applyScreenAnchor(m_anchor, p.x, p.y);
    // The corner and the size truncated on their own, as whole pixels; summed
    // wide, since values from data may lie near the int limits.
    const std::int64_t x = gfxTruncate(m_offset.x + p.x), y = gfxTruncate(m_offset.y + p.y);
    const std::int64_t w = gfxTruncate(m_scissorsSize.x), h = gfxTruncate(m_scissorsSize.y);
    const float rect[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h)};
    renderer->setClipRect(rect);
}
