/*
 * Gives the toolkit's drawables their anchor conversion against the virtual screen size, along
 * with their flip flags. gfxAnchorPoint holds the anchor table, and gfxObject::applyAnchor adds
 * the renderer's view offset after it.
 */
#include "gfx/object.h"

#include "gfx/renderer.h"

void gfxAnchorPoint(std::int32_t anchor, std::int32_t width, std::int32_t height, float& x, float& y)
{
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Halves are integer halves, truncated toward zero.
    const auto hw = static_cast<float>(width / 2), hh = static_cast<float>(height / 2);
    switch (anchor) {
    case 1: x = w - x; break;
    case 2: x = w - x; y = h - y; break;
    case 3: y = h - y; break;
    // A width of 801 has a half of 400, so anchor 4 puts x = 0 at 400 and not at 400.5.
    case 4: x = hw + x; y = hh + y; break;
    case 5: x = hw + x; break;
    case 6: x = w - x; y = hh + y; break;
    case 7: x = hw + x; y = h - y; break;
    case 8: y = hh + y; break;
    // Anchor 0, which needs no change, and any unknown anchor leave the point as it is.
    default: break;
    }
}

void gfxObject::setFlip(bool flipV, bool flipH)
{
    m_flipV = flipV;
    m_flipH = flipH;
}

void gfxObject::getFlip(bool& flipV, bool& flipH) const
{
    flipV = m_flipV;
    flipH = m_flipH;
}

void gfxObject::applyAnchorToPoint(Engine::cVector2& point) const { applyAnchor(point.x, point.y); }

void gfxObject::applyAnchor(float& x, float& y) const
{
    gfxAnchorPoint(m_anchor, g_screenWidth, g_screenHeight, x, y);
    // Converted positions stay put on screen while the camera moves the projection.
    const Engine::cVector2& offset = gfxRenderer::getInstance()->getViewOffset();
    x += offset.x;
    y += offset.y;
}
