#include "menus/eventinfo.h"

#include "menus/eventmanager.h"

void cEventInfo::complete()
{
    if (m_isDone)
        return;
    m_isDone = true;
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(this, cEventManager::kChangeDone);
}

void cEventInfo::reset()
{
    m_isDone = false;
    m_isOld = false;
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(this, cEventManager::kChangeAdded);
}
