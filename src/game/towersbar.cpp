#include "game/towersbar.h"

#include "safeguards.h"

cTowersBarV1::cTowersBarV1()
    : m_rightPanel(std::make_unique<cSlidingPanel>(nullptr, nullptr, this)),
      m_leftPanel(std::make_unique<cSlidingPanel>(nullptr, nullptr, this))
{
}

cTowersBarV1::~cTowersBarV1() = default;
