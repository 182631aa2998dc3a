#include "gui/flickscroll.h"

#include <algorithm>
#include <cmath>

#include "gui/pointer.h"

#include "safeguards.h"

namespace {

/** A release within this squared distance of the press is a tap. */
constexpr float kTapDistanceSquared = 30.0f;
/** Coasting stops at this speed, pixels per second. */
constexpr float kMinCoastSpeed = 1.0f;
/** The share of the speed lost per second of coasting. */
constexpr float kCoastDecay = 10.0f;
/**
 * The fastest drag that counts, pixels per second: a frame of almost no
 * time (the clock gives 0.000001 s for a frame of none) would otherwise make
 * a move of a few pixels a fling to the content's end.
 */
constexpr float kMaxSpeed = 6000.0f;

} // namespace

cFlickScroll::cFlickScroll(std::int32_t axis) : m_axis(axis) {}

cFlickScroll::~cFlickScroll() = default;

void cFlickScroll::setArea(const Engine::cRect& area) { m_area = std::make_unique<Engine::cRect>(area); }

bool cFlickScroll::contains(const Engine::cVector2& point) const
{
    return !m_area || Engine::rectContains(*m_area, point - m_origin);
}

bool cFlickScroll::update(float dt)
{
    Engine::cVector2 pointer;
    if (isPointerDownUnconsumed(0, &pointer))
        return onPointerDown(pointer, dt);
    return onPointerUp(dt);
}

bool cFlickScroll::onPointerDown(const Engine::cVector2& pointer, float dt)
{
    bool started = false;
    if (m_pressed) {
        m_delta = m_last - pointer;
        const float d = m_axis == 1 ? m_delta.x : m_delta.y;
        // A frame without time measures no speed: the drag keeps the one it had.
        if (dt > 0.0f) {
            m_speed = std::min(std::fabs(d) / dt, kMaxSpeed);
            m_direction = d > 0.0f ? 0 : 1;
        }
    } else if (contains(pointer)) {
        m_pressed = true;
        m_tapCandidate = true;
        m_press = pointer;
        started = true;
    }
    m_last = pointer;
    return started;
}

bool cFlickScroll::onPointerUp(float dt)
{
    bool tap = false;
    if (m_tapCandidate) {
        m_tapCandidate = false;
        const float dx = m_press.x - m_last.x, dy = m_press.y - m_last.y;
        tap = dx * dx + dy * dy <= kTapDistanceSquared;
    }
    m_pressed = false;
    if (m_speed > kMinCoastSpeed) {
        const float sign = m_direction == 0 ? 1.0f : (m_direction == 1 ? -1.0f : 0.0f);
        m_delta.x = m_delta.y = m_speed * dt * sign;
        m_speed -= m_speed * kCoastDecay * dt;
        return tap;
    }
    m_speed = 0.0f;
    m_delta = {};
    return true;
}
