#pragma once

#include "game/units/tankbase.h"

/**
 * A motorcycle: a tank in everything but its kind (3), which unit searches
 * and the death and collision handling of vehicles tell apart.
 */
class cMotorcycle final : public cTankBase {
public:
    using cTankBase::cTankBase;
    std::int32_t getKind() const override { return 3; }
};
