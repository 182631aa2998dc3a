#pragma once

#include "vector2.h"

class cWorld;

/**
 * The mission camera: a uniform zoom and the level point shown at the
 * screen's top-left corner. Level points and screen points convert through
 * it. The game object owns one.
 */
class cPanZoom {
public:
    /** Zoom = the initial zoom, offset (0, 0). */
    cPanZoom(cWorld* world, float largestZoom, float initialZoom);
    virtual ~cPanZoom();

    /** point = (point - offset) x zoom. */
    void worldToScreen(Engine::cVector2& point) const;
    /** point = point / zoom + offset. */
    void screenToWorld(Engine::cVector2& point) const;

    float getZoom() const { return m_zoom; }
    const Engine::cVector2& getOffset() const { return m_offset; }

    cPanZoom(const cPanZoom&) = delete;
    cPanZoom& operator=(const cPanZoom&) = delete;

private:
    float m_zoom;
    float m_initialZoom;
    Engine::cVector2 m_offset;
    cWorld* m_world;
    float m_smallestZoom = 1.0f;
    float m_largestZoom;
};
