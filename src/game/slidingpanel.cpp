#include "game/slidingpanel.h"

#include "safeguards.h"

cSlidingPanel::cSlidingPanel(tCallback beforeChange, tCallback afterChange, void* owner)
    : m_beforeChange(beforeChange), m_afterChange(afterChange), m_owner(owner)
{
}
