#pragma once

#include <cstdint>

#include "vector2.h"

class cTowerBase;

/**
 * What a gun's last tower search asked and found. A unit that stopped to
 * fire asks the same of the same tower places step after step: the answer
 * is then the one it had.
 */
struct sTowerSearchMemo {
    /** The places searched, by their serial number; 0 for none yet. */
    std::uint64_t places = 0;
    Engine::cVector2 point;
    float range = 0.0f;
    /** Not compared for a whole turn. */
    float facing = 0.0f;
    float halfSector = 0.0f;
    cTowerBase* found = nullptr;
};
