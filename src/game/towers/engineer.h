#pragma once

#include "game/towers/towerbase.h"

/**
 * The tower of type 0 whose description is tagged "engineer": it throws
 * hedgehogs or barbed wire onto the roads instead of firing guns. Its save
 * record is the tower's.
 */
class cEngineer : public cTowerBase {
public:
    cEngineer(const Engine::iXML* worldNode, std::int32_t type, cNode* node);
    ~cEngineer() override;
};
