#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

class cEmitter;

namespace Engine {
class iXML;
}

/**
 * A point of the mission-over panel measured from a screen edge or centre:
 * mode 1 right, 2 bottom right, 3 bottom, 4 centre, 5 top centre, 6 right
 * centre, 7 bottom centre, 8 left centre; any other leaves it. The screen's
 * halves are whole pixels; the renderer's view offset is added last.
 */
Engine::cVector2 anchorPoint(const Engine::cVector2& point, std::int32_t mode);

/**
 * A particle effect that flies from a start point to a finish point in
 * flying_time seconds, straight or along the parabola through the middle
 * point. Nothing moves before the first start.
 */
class cFlyingEffect {
public:
    /** Reads the parent's child of that name; without it the effect never flies and draws nothing. */
    cFlyingEffect(const Engine::iXML* parent, const char* child);
    ~cFlyingEffect();

    void start();
    void update(float dt);
    /** The emitter, when it was created. */
    void render();

    bool isFlying() const { return m_elapsed < m_flyingTime; }
    /** Whether the current flight follows the parabola (false when the points cannot carry one). */
    bool isCurved() const { return m_notStraightLine && m_curveValid; }
    const Engine::cVector2& getPosition() const { return m_position; }
    cEmitter* getEmitter() const { return m_emitter.get(); }

    Engine::cVector2 m_startOffset;
    Engine::cVector2 m_finishOffset;

    cFlyingEffect(const cFlyingEffect&) = delete;
    cFlyingEffect& operator=(const cFlyingEffect&) = delete;

private:
    std::unique_ptr<cEmitter> m_emitter;
    Engine::cVector2 m_start;
    Engine::cVector2 m_startAnchored;
    std::int32_t m_startAnchor = 0;
    Engine::cVector2 m_middle;
    std::int32_t m_middleAnchor = 0;
    Engine::cVector2 m_finish;
    Engine::cVector2 m_finishAnchored;
    std::int32_t m_finishAnchor = 0;
    bool m_notStraightLine = false;
    Engine::cVector2 m_position;
    float m_flyingTime = 0.0f;
    float m_elapsed = 0.0f;
    Engine::cVector2 m_velocity;
    /** The anchored start of the current flight, the curve's origin. */
    Engine::cVector2 m_origin;
    float m_curveA = 0.0f;
    float m_curveB = 0.0f;
    bool m_curveValid = false;
};
