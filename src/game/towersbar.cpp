#include "game/towersbar.h"

#include "app/pointer.h"

#include "safeguards.h"

cTowersBarV1::cTowersBarV1()
    : m_rightPanel(std::make_unique<cSlidingPanel>(nullptr, nullptr, this)),
      m_leftPanel(std::make_unique<cSlidingPanel>(nullptr, nullptr, this))
{
}

cTowersBarV1::~cTowersBarV1() = default;

void cTowersBarV1::startPress(std::int32_t index)
{
    if (index < 0)
        return;
    isPointerDown(0, &m_pointer);
    m_pressTracked = true;
    m_pressPosition = m_pointer;
    m_pressedIndex = index;
    m_idle = false;
}

std::int32_t cTowersBarV1::update(float, bool* isHero)
{
    const bool held = isPointerDown(0, &m_pointer);
    if (!m_pressTracked) {
        if (!held)
            m_idle = true;
        return -1;
    }
    const float pulled = (m_pointer - m_pressPosition).length();
    if (held && pulled <= m_pullDistance)
        return -1;
    m_pressTracked = false;
    m_idle = true;
    if (pulled <= m_pullDistance)
        return -1;
    if (isHero != nullptr)
        *isHero = m_pressedIsHero;
    return m_pressedIndex;
}
