/*
 * Keeps a uniform zoom and the level point at the screen's top-left, converts points between level
 * and screen space with them, and hands both to the renderer singleton in apply(). reset() works
 * out the smallest zoom from the screen and level sizes, brings the initial zoom within the
 * smallest and largest, then centres and clamps; setZoom() only centres. The level size comes from
 * the world, or is the screen's when there is none.
 */
#include "game/panzoom.h"

#include <algorithm>

#include "game/world.h"
#include "gfx/renderer.h"

#include "safeguards.h"

cPanZoom::cPanZoom(cWorld* world, float largestZoom, float initialZoom)
    : m_zoom(initialZoom), m_initialZoom(initialZoom), m_world(world), m_largestZoom(largestZoom)
{
}

cPanZoom::~cPanZoom() = default;

void cPanZoom::worldToScreen(Engine::cVector2& point) const
{
    // Example: offset (100, 50), zoom 2, level point (110, 60) becomes screen point (20, 20);
    // screenToWorld maps it back.
    point = (point - m_offset) * m_zoom;
}

void cPanZoom::screenToWorld(Engine::cVector2& point) const
{
    point = point * (1.0f / m_zoom) + m_offset;
}

void cPanZoom::apply() const
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->setViewScale(m_zoom);
    renderer->setViewOffset(m_offset.x, m_offset.y);
    renderer->applyProjection();
}

float cPanZoom::levelWidth() const
{
    return m_world != nullptr ? static_cast<float>(m_world->getLevelWidth()) : static_cast<float>(g_screenWidth);
}

float cPanZoom::levelHeight() const
{
    return m_world != nullptr ? static_cast<float>(m_world->getLevelHeight()) : static_cast<float>(g_screenHeight);
}

void cPanZoom::clampOffset()
{
    m_offset.x = std::max(m_offset.x, 0.0f);
    m_offset.y = std::max(m_offset.y, 0.0f);
    const float r = 1.0f / m_zoom;
    // The lower bound is applied first, so when the level is narrower than the screen at this zoom
    // the upper bound wins and the offset goes negative: level 800, screen 1024, zoom 1 gives
    // -224.
    m_offset.x = std::min(m_offset.x, levelWidth() - static_cast<float>(g_screenWidth) * r);
    m_offset.y = std::min(m_offset.y, levelHeight() - static_cast<float>(g_screenHeight) * r);
}

void cPanZoom::centre()
{
    m_offset.x = (levelWidth() - static_cast<float>(g_screenWidth) / m_zoom) * 0.5f;
    m_offset.y = (levelHeight() - static_cast<float>(g_screenHeight) / m_zoom) * 0.5f;
}

void cPanZoom::reset()
{
    const float width = levelWidth();
    const float height = levelHeight();
    // A level without a size (nothing loaded) keeps the smallest zoom as it was.
    if (width > 0.0f && height > 0.0f) {
        // The larger ratio makes the level cover both axes: screen 1024x768 and level 2048x1024
        // give max(0.5, 0.75) = 0.75.
        const float smallest =
            std::max(static_cast<float>(g_screenWidth) / width, static_cast<float>(g_screenHeight) / height);
        if (smallest != m_smallestZoom) {
            m_smallestZoom = smallest;
            m_zoom = std::min(std::max(m_zoom, smallest), m_largestZoom);
            clampOffset();
        }
    }
    // The largest zoom wins when the bounds cross.
    m_zoom = std::min(std::max(m_initialZoom, m_smallestZoom), m_largestZoom);
    centre();
    clampOffset();
}

void cPanZoom::setZoom(float zoom)
{
    m_zoom = zoom;
    // No clamp follows, so any zoom and offset given here stand as they are.
    centre();
}
