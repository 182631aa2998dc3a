#pragma once

#include <cstdint>
#include <memory>

#include "rect.h"
#include "vector2.h"

/**
 * Turns a drag of the pointer along one axis into a scroll delta per frame
 * and keeps the content moving after the release, the speed decaying by
 * (1 - 10 dt) a frame until it is at most one pixel per second. A drag is
 * measured at 6000 pixels per second at most, and a frame without time
 * measures nothing. The owner
 * sets the area a press must start in and the origin (its parent offset),
 * calls update once a frame and adds getDelta to its scroll position.
 */
class cFlickScroll {
public:
    /** 1 scrolls horizontally; any other axis vertically. */
    explicit cFlickScroll(std::int32_t axis);
    virtual ~cFlickScroll();

    /** Where a press may start, relative to the origin; replaces the earlier area. */
    void setArea(const Engine::cRect& area);
    /** Without an area every point; else whether point - origin lies in it (right and bottom edges outside). */
    bool contains(const Engine::cVector2& point) const;
    /** The movement of this frame along the axis. */
    float getDelta() const { return m_axis == 1 ? m_delta.x : m_delta.y; }
    /**
     * One frame. While the pointer is down (and not taken by a widget):
     * true on the frame a press starts inside the area, false otherwise.
     * While it is up: whether the release was a tap (within about 5.5 pixels
     * of the press) while coasting, true once the content has stopped.
     */
    bool update(float dt);

    /** Subtracted from the pointer before the area test. */
    Engine::cVector2 m_origin;

    bool isPressed() const { return m_pressed; }
    float getSpeed() const { return m_speed; }
    std::int32_t getDirection() const { return m_direction; }

    cFlickScroll(const cFlickScroll&) = delete;
    cFlickScroll& operator=(const cFlickScroll&) = delete;

private:
    bool onPointerDown(const Engine::cVector2& pointer, float dt);
    bool onPointerUp(float dt);

    std::int32_t m_axis;
    bool m_pressed = false;
    bool m_tapCandidate = false;
    Engine::cVector2 m_last;
    Engine::cVector2 m_press;
    Engine::cVector2 m_delta;
    float m_speed = 0.0f;
    /** 0 towards positive values, 1 towards negative, 2 none yet. */
    std::int32_t m_direction = 2;
    std::unique_ptr<Engine::cRect> m_area;
};
