#pragma once

#include <cstdint>

#include "vector2.h"

/**
 * A place where paths cross: ground vehicles pass it one direction at a
 * time. Ids run 1, 2, 3 ... in the level file's order; 0 means none.
 */
class cCrossroad {
public:
    cCrossroad(std::int32_t id, const Engine::cVector2& position, float radius)
        : m_id(id), m_position(position), m_radius(radius)
    {
    }
    virtual ~cCrossroad() = default;

    std::int32_t getId() const { return m_id; }
    const Engine::cVector2& getPosition() const { return m_position; }
    float getRadius() const { return m_radius; }

    cCrossroad(const cCrossroad&) = delete;
    cCrossroad& operator=(const cCrossroad&) = delete;

private:
    std::int32_t m_id;
    Engine::cVector2 m_position;
    float m_radius;
};
