#include "game/collectherotowers.h"

#include "safeguards.h"

cCollectHeroTowers::cCollectHeroTowers() = default;

cCollectHeroTowers::~cCollectHeroTowers() = default;

void cCollectHeroTowers::start(bool)
{
    m_state = kIdle;
}

void cCollectHeroTowers::stop()
{
    m_state = kIdle;
}

void cCollectHeroTowers::update(float) {}

void cCollectHeroTowers::render() {}
