#pragma once

#include "game/towers/towerbase.h"

class cEngineeringConstruction;

/**
 * The tower of type 0 whose description is tagged "engineer": it throws
 * hedgehogs or barbed wire onto the roads instead of firing guns. Its save
 * record is the tower's. The constructions it threw belong to the
 * constructions manager, which tells it when one of them is gone, so that it
 * may throw another.
 */
class cEngineer : public cTowerBase {
public:
    cEngineer(const Engine::iXML* worldNode, std::int32_t type, cNode* node);
    ~cEngineer() override;

    /** One of its constructions has left the map. */
    void onConstructionRemoved(cEngineeringConstruction* /*construction*/) {}
};
