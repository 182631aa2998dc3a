#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

class gfxAnimation2;

namespace Engine {
class iXML;
}

/**
 * One dot per page in a row under a paged list, centred on the marker's
 * position; the current page's dot shows frame 0 of the dot strip, the
 * others frame 1. A single page shows no dots.
 */
class cPageMarker {
public:
    /**
     * From the parent's child "page_marker": "position_y", "delta" (the
     * distance between two dots) and the dot strip "marker". A strip without
     * a y position of its own is placed at "position_y", centred on the
     * window (moved right by half a delta). Without the child the marker has
     * no strip and draws nothing.
     */
    explicit cPageMarker(const Engine::iXML* parent);
    virtual ~cPageMarker();

    /** The dots, while there are at least two pages. */
    void render();

    void setPageCount(std::int32_t count) { m_pageCount = count; }
    void setCurrentPage(std::int32_t page) { m_currentPage = page; }
    std::int32_t getPageCount() const { return m_pageCount; }
    std::int32_t getCurrentPage() const { return m_currentPage; }
    float getPositionY() const { return m_positionY; }
    float getDelta() const { return m_delta; }
    const Engine::cVector2& getCentre() const { return m_centre; }
    /** Null without a "page_marker". */
    gfxAnimation2* getMarker() const { return m_marker.get(); }

    cPageMarker(const cPageMarker&) = delete;
    cPageMarker& operator=(const cPageMarker&) = delete;

private:
    std::int32_t m_pageCount = 0;
    std::int32_t m_currentPage = 0;
    float m_positionY = 0.0f;
    float m_delta = 0.0f;
    std::unique_ptr<gfxAnimation2> m_marker;
    Engine::cVector2 m_centre;
};
