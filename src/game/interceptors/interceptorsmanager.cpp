#include "game/interceptors/interceptorsmanager.h"

#include "safeguards.h"

cInterceptorsManager::cInterceptorsManager() = default;

cInterceptorsManager::~cInterceptorsManager()
{
    clear();
}

void cInterceptorsManager::update(float) {}

void cInterceptorsManager::clear() {}

void cInterceptorsManager::draw() {}

void cInterceptorsManager::collectTargets(std::vector<iTarget*>&) const {}
