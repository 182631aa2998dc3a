#pragma once

#include <cstdint>

#include "vector2.h"

class cColliderGrid;

/**
 * Held by a collision object that tells the constructions manager's grid of
 * every move: the grid then keeps its place and radius without asking it.
 * Free until the object is registered; a registered object that goes without
 * being taken out of the registry takes itself out of the grid.
 */
class cGridPlace {
public:
    cGridPlace() = default;
    ~cGridPlace();

    /** The object now stands at the position with the radius. */
    void moved(const Engine::cVector2& position, float radius)
    {
        if (m_grid != nullptr)
            refile(position, radius);
    }

    cGridPlace(const cGridPlace&) = delete;
    cGridPlace& operator=(const cGridPlace&) = delete;

private:
    friend class cColliderGrid;
    void refile(const Engine::cVector2& position, float radius);

    cColliderGrid* m_grid = nullptr;
    std::uint32_t m_entry = 0;
};
