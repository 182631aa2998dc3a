#include "game/bullets/bulletsmanager.h"

#include "safeguards.h"

cBulletsManager::cBulletsManager() = default;

cBulletsManager::~cBulletsManager()
{
    clear();
}

void cBulletsManager::update(float) {}

void cBulletsManager::clear() {}

void cBulletsManager::drawGroundBullets() {}

void cBulletsManager::drawAirBullets() {}
