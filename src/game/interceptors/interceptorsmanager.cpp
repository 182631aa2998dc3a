#include "game/interceptors/interceptorsmanager.h"

#include "safeguards.h"

cInterceptor* cInterceptorsManager::findAttacker(const cTowerBase*, const cEnemyBase*) const { return nullptr; }

bool cInterceptorsManager::hasFreeInterceptor(const cTowerBase*) const { return false; }

void cInterceptorsManager::attackTarget(cTowerBase*, cEnemyBase*, const bool&) {}

void cInterceptorsManager::update(float) {}

void cInterceptorsManager::clear() {}

void cInterceptorsManager::draw() {}

void cInterceptorsManager::collectTargets(std::vector<iTarget*>&) const {}

void cInterceptorsManager::addInterceptor(cTowerBase*, bool) {}

void cInterceptorsManager::removeTower(const cTowerBase*) {}
