#pragma once

#include <cstdint>

#include "vector2.h"

namespace Engine {
class iXML;
}

/**
 * Watches the primary pointer and decides, once a press has moved
 * "distance_to_change_list_state" pixels, whether it became a drag inside
 * the direction sector from "sector_start" to "sector_end" degrees (state 2)
 * or outside it (state 1); the release ends it (state 0). While a drag is
 * decided, the movement of each frame is kept for the owner (the towers bar)
 * to follow. The direction test is the extended list's.
 */
class cVerticalHorizontalDragAdnDropBase {
public:
    static constexpr std::int32_t kUndecided = 0;
    static constexpr std::int32_t kOutsideSector = 1;
    static constexpr std::int32_t kInsideSector = 2;

    /** The keys of the node; null leaves everything 0. */
    explicit cVerticalHorizontalDragAdnDropBase(const Engine::iXML* node);
    virtual ~cVerticalHorizontalDragAdnDropBase();

    /** One frame of the gesture from the pointer snapshot. */
    virtual void update(float dt);

    std::int32_t getState() const { return m_state; }
    const Engine::cVector2& getPoint() const { return m_point; }
    const Engine::cVector2& getMovement() const { return m_movement; }
    float getDistanceToChangeListState() const { return m_distanceToChangeListState; }
    float getSectorStart() const { return m_sectorStart; }
    float getSectorEnd() const { return m_sectorEnd; }

    cVerticalHorizontalDragAdnDropBase(const cVerticalHorizontalDragAdnDropBase&) = delete;
    cVerticalHorizontalDragAdnDropBase& operator=(const cVerticalHorizontalDragAdnDropBase&) = delete;

protected:
    /** Decides the state from the pointer's move since the press. */
    void classify(const Engine::cVector2& pointer);

    std::int32_t m_state = kUndecided;
    /** The press point while undecided, then the previous frame's pointer; (0, 0) for none. */
    Engine::cVector2 m_point;
    float m_distanceToChangeListState = 0.0f;
    /** Radians. */
    float m_sectorStart = 0.0f;
    float m_sectorEnd = 0.0f;
    Engine::cVector2 m_movement;
};
