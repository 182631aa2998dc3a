#pragma once

#include "game/towers/towerbase.h"

class cEngineeringConstruction;

/**
 * The tower that throws barbed wire and hedgehogs onto the roads. The
 * constructions it threw belong to the constructions manager, which tells
 * it when one of them is gone, so that it may throw another.
 */
class cEngineer : public cTowerBase {
public:
    /** One of its constructions has left the map. */
    void onConstructionRemoved(cEngineeringConstruction* /*construction*/) {}
};
