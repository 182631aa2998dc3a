#pragma once

class cWorld;

/**
 * The map camera of a running mission: a uniform zoom (screen pixels per
 * world unit) and the world point shown at the screen's top-left corner.
 * The game object owns the one camera of a mission.
 */
class cPanZoom {
public:
    /** Zoom the initial zoom, offset (0, 0), smallest zoom 1. */
    cPanZoom(cWorld* world, float largestZoom, float initialZoom);
    virtual ~cPanZoom();

    float getZoom() const { return m_zoom; }

private:
    float m_zoom;
    [[maybe_unused]] float m_initialZoom;
    [[maybe_unused]] float m_offsetX = 0.0f;
    [[maybe_unused]] float m_offsetY = 0.0f;
    /** Gives the level's size; not owned. */
    [[maybe_unused]] cWorld* m_world;
    [[maybe_unused]] float m_smallestZoom = 1.0f;
    [[maybe_unused]] float m_largestZoom;

public:
    cPanZoom(const cPanZoom&) = delete;
    cPanZoom& operator=(const cPanZoom&) = delete;
};
