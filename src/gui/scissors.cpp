#include "gui/scissors.h"

#include <algorithm>

#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"

#include "safeguards.h"

namespace {

/**
 * Truncated toward zero. Values from data far off the screen are held at a
 * bound that keeps the corner sums, and the renderer's scaling of them to
 * device pixels, inside the int range.
 */
std::int32_t clipCoordinate(float value)
{
    constexpr std::int32_t kBound = 1 << 29;
    return std::clamp(Engine::truncateToInt(value), -kBound, kBound);
}

} // namespace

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
    // The corner and the size truncated on their own, as whole pixels.
    const std::int32_t x = clipCoordinate(m_offset.x + p.x), y = clipCoordinate(m_offset.y + p.y);
    const std::int32_t w = clipCoordinate(m_scissorsSize.x), h = clipCoordinate(m_scissorsSize.y);
    const float rect[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h)};
    renderer->setClipRect(rect);
}
