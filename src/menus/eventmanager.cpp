#include "menus/eventmanager.h"

#include <algorithm>
#include <set>

#include "menus/eventinfo.h"

cEventManager* g_eventManager = nullptr;

cEventManager::~cEventManager()
{
    // An event may stand both applied and pending: destroy each one once.
    std::set<cEventInfo*> owned;
    for (const auto& entry : m_events)
        owned.insert(entry.second);
    for (const auto& entry : m_pending)
        owned.insert(entry.first);
    for (cEventInfo* event : owned)
        delete event;
}

void cEventManager::queueEventChange(cEventInfo* event, std::int32_t kind)
{
    if (event == nullptr)
        return;
    if (event->getId() == 0)
        event->setId(nextFreeId());
    if (kind == kChangeDone && !event->isDone())
        event->complete();
    const auto [it, inserted] = m_pending.emplace(event, kind);
    if (!inserted)
        it->second = std::max(it->second, kind);
}

void cEventManager::flushEventChanges()
{
    const std::map<cEventInfo*, std::int32_t> pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& [event, kind] : pending) {
        m_events.emplace(event->getId(), event);
        if (kind != kChangeRemoved)
            continue;
        if (const auto it = m_events.find(event->getId()); it != m_events.end() && it->second == event)
            m_events.erase(it);
        delete event;
    }
}

cEventInfo* cEventManager::findEventByName(const std::string& name) const
{
    for (const auto& entry : m_events)
        if (entry.second->getUniqueName() == name)
            return entry.second;
    for (const auto& entry : m_pending)
        if (entry.first->getUniqueName() == name)
            return entry.first;
    return nullptr;
}

cEventInfo* cEventManager::findEventById(std::uint32_t id) const
{
    const auto it = m_events.find(id);
    return it != m_events.end() ? it->second : nullptr;
}

std::uint32_t cEventManager::nextFreeId() const
{
    std::set<std::uint32_t> used;
    for (const auto& entry : m_events)
        used.insert(entry.first);
    for (const auto& entry : m_pending)
        used.insert(entry.first->getId());
    std::uint32_t id = 1;
    while (used.count(id) != 0)
        ++id;
    return id;
}
