#include "game/towers/engineer.h"

#include "safeguards.h"

cEngineer::cEngineer(const Engine::iXML* worldNode, std::int32_t type, cNode* node) : cTowerBase(worldNode, type, node) {}

cEngineer::~cEngineer() = default;
