#pragma once

#include "vector2.h"

class cWorld;

/**
 * The mission camera: a uniform zoom (screen pixels per level unit) and the
 * level point shown at the screen's top-left corner. Level points and screen
 * points convert through it. The game object owns one; the zoom stays
 * between the zoom at which the level just covers the screen and the
 * largest zoom of "game/game.xml".
 */
class cPanZoom {
public:
    /** Zoom = the initial zoom, offset (0, 0), smallest zoom 1. */
    cPanZoom(cWorld* world, float largestZoom, float initialZoom);
    virtual ~cPanZoom();

    /** point = (point - offset) x zoom. */
    void worldToScreen(Engine::cVector2& point) const;
    /** point = point / zoom + offset. */
    void screenToWorld(Engine::cVector2& point) const;
    /** Hands the zoom and the offset to the renderer as its view. */
    void apply() const;
    /** Fits the camera to the screen and the level: the initial zoom within its bounds, the level centred. */
    void reset();
    /** The zoom as given, the level centred, without bounds (the level editor's). */
    void setZoom(float zoom);

    float getZoom() const { return m_zoom; }
    const Engine::cVector2& getOffset() const { return m_offset; }
    float getSmallestZoom() const { return m_smallestZoom; }
    float getLargestZoom() const { return m_largestZoom; }

    cPanZoom(const cPanZoom&) = delete;
    cPanZoom& operator=(const cPanZoom&) = delete;

private:
    /** Keeps the screen inside the level: the offset at least 0 and at most the level less the screen. */
    void clampOffset();
    void centre();
    /** The level's size; the screen's without a world, so that the camera stays at rest. */
    float levelWidth() const;
    float levelHeight() const;

    float m_zoom;
    float m_initialZoom;
    Engine::cVector2 m_offset;
    cWorld* m_world;
    float m_smallestZoom = 1.0f;
    float m_largestZoom;
};
