/*
 * Owns the current profile's events in a map by id, while changes wait in a pending map keyed by
 * event until a flush applies them. queueEventChange filters, numbers and records a change.
 * flushEventChanges sets the pending set aside, applies each entry, announces it to a copy of the
 * listeners, deletes removed events and saves once. A generation counter, raised by
 * removeAllEvents, lets a flush, an announcement or a new listener's catch-up stop once a listener
 * has replaced every event. Events are raw pointers, deleted only by the flush or by destroyAll.
 */
#include "menus/eventmanager.h"

#include <algorithm>
#include <set>

#include "menus/achievementevent.h"
#include "menus/eventinfo.h"

#include "safeguards.h"

cEventManager* g_eventManager = nullptr;

namespace {

// Free-money offers of services this game does not speak to.
constexpr const char* kRefusedOffers[] = {
    "facebook", "facebookpost", "twitter", "subscribe", "tellafriend", "tapjoy", "moreourgames", "watchpromo", "rateme",
};

// Achievements of those services.
constexpr std::int32_t kFilteredAchievements[] = {11, 14, 19, 20, 21, 22, 23};

} // namespace

cEventManager::~cEventManager() { destroyAll(); }

void cEventManager::destroyAll()
{
    // An event may stand both applied and pending: destroy each one once.
    std::set<cEventInfo*> owned;
    for (const auto& entry : m_events)
        owned.insert(entry.second);
    for (const auto* entries : {&m_pending, &m_flushing})
        for (const auto& entry : *entries)
            owned.insert(entry.first);
    if (m_announcing != nullptr)
        owned.insert(m_announcing);
    // The containers are emptied before any delete, so nothing they hold points at a freed event
    // during the deletes.
    m_events.clear();
    m_pending.clear();
    m_flushing.clear();
    m_announcing = nullptr;
    for (cEventInfo* event : owned)
        delete event;
}

void cEventManager::addListener(iEventHandler* listener)
{
    if (listener == nullptr)
        return;
    m_listeners.push_back(listener);
    // A copy is walked because onEvent may change the events; the loop stops if this listener was
    // removed or every event was replaced.
    std::vector<cEventInfo*> known;
    for (const auto& entry : m_events)
        known.push_back(entry.second);
    const std::uint32_t generation = m_generation;
    for (cEventInfo* event : known) {
        if (generation != m_generation || std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            return;
        listener->onEvent(event, kChangeAdded);
    }
}

void cEventManager::removeListener(iEventHandler* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void cEventManager::queueEventChange(cEventInfo* event, std::int32_t kind)
{
    if (!isEventAvailable(event))
        return;
    if (event->getId() == 0)
        event->setId(nextFreeId());
    if (kind == kChangeDone && !event->isDone())
        event->complete();
    // Queueing an event that is already pending keeps the larger kind: pending 0 and then 2 stays
    // 2, and pending 3 and then 1 stays 3.
    const auto [it, inserted] = m_pending.emplace(event, kind);
    if (!inserted)
        it->second = std::max(it->second, kind);
}

void cEventManager::flushEventChanges()
{
    // A listener that flushes would apply this walk's entries twice.
    if (m_inFlush || m_pending.empty())
        return;
    m_inFlush = true;
    m_flushing = std::move(m_pending);
    // A moved-from map has no guaranteed contents, so it is cleared explicitly.
    m_pending.clear();
    const std::uint32_t generation = m_generation;
    while (!m_flushing.empty()) {
        // The entry is copied and erased before announcing, so a listener whose destroyAll clears
        // m_flushing leaves nothing dangling here.
        const auto [event, kind] = *m_flushing.begin();
        m_flushing.erase(m_flushing.begin());
        applyChange(event, kind);
        m_announcing = event;
        announce(event, kind);
        m_announcing = nullptr;
        if (generation != m_generation) {
            // A listener replaced every event: what this walk held is gone.
            m_inFlush = false;
            return;
        }
        if (kind == kChangeRemoved) {
            // A listener may have queued the removed event again; its pending entry goes too, so
            // the next flush never touches the freed event.
            m_pending.erase(event);
            delete event;
        }
    }
    m_inFlush = false;
    // Reached only when the walk finished; a flush cut short by a replacement saves nothing here.
    saveEvents();
}

void cEventManager::applyChange(cEventInfo* event, std::int32_t kind)
{
    const auto it = m_events.find(event->getId());
    // Only this very event under its id counts as applied: removing an event that is not held
    // drops nothing, and adding it again just returns.
    if (it != m_events.end() && it->second == event) {
        if (kind == kChangeRemoved)
            m_events.erase(it);
        return;
    }
    if (kind == kChangeRemoved)
        return;
    // An id held by another event: the newcomer takes a free one, so that it
    // stays reachable, is stored, and is destroyed with the others.
    if (it != m_events.end())
        event->setId(nextFreeId());
    m_events.emplace(event->getId(), event);
}

void cEventManager::announce(cEventInfo* event, std::int32_t kind)
{
    // Listeners are called from a copy, and each is checked against the live list, so one removed
    // during the walk is skipped.
    const std::vector<iEventHandler*> listeners = m_listeners;
    const std::uint32_t generation = m_generation;
    for (iEventHandler* listener : listeners) {
        if (generation != m_generation)
            return;
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onEvent(event, kind);
    }
}

void cEventManager::update(float dt)
{
    flushEventChanges();
    std::vector<std::uint32_t> ids;
    ids.reserve(m_events.size());
    for (const auto& entry : m_events)
        ids.push_back(entry.first);
    // Ids are collected first and each is looked up again, so an event that left the map during an
    // earlier update is skipped.
    for (const std::uint32_t id : ids)
        if (cEventInfo* event = findEventById(id))
            event->update(dt);
}

cEventInfo* cEventManager::findEventById(std::uint32_t id) const
{
    const auto it = m_events.find(id);
    return it != m_events.end() ? it->second : nullptr;
}

cEventInfo* cEventManager::findEventByName(const std::string& name) const
{
    for (const auto& entry : m_events)
        if (entry.second->getUniqueName() == name)
            return entry.second;
    for (const auto* entries : {&m_pending, &m_flushing})
        for (const auto& entry : *entries)
            if (entry.first->getUniqueName() == name)
                return entry.first;
    return nullptr;
}

std::uint32_t cEventManager::nextFreeId() const
{
    std::vector<std::uint32_t> used;
    used.reserve(m_events.size() + m_pending.size() + m_flushing.size());
    for (const auto& entry : m_events)
        used.push_back(entry.first);
    for (const auto* entries : {&m_pending, &m_flushing})
        for (const auto& entry : *entries)
            used.push_back(entry.first->getId());
    std::sort(used.begin(), used.end());
    // With used ids 1, 2 and 4 the result is 3; with 2 and 3 alone it is 1. Duplicates are stepped
    // over because only an equal id advances.
    std::uint32_t id = 1;
    for (const std::uint32_t taken : used) {
        if (taken > id)
            break;
        if (taken == id)
            ++id;
    }
    return id;
}

bool cEventManager::isEventAvailable(const cEventInfo* event) const
{
    if (event == nullptr)
        return false;
    const std::string& name = event->getUniqueName();
    // Unnamed events, such as star gifts, are never filtered.
    if (name.empty())
        return true;
    if (event->getEventType() == cEventInfo::kFreeMoney)
        return std::none_of(std::begin(kRefusedOffers), std::end(kRefusedOffers),
                            [&](const char* refused) { return name == refused; });
    if (event->getEventType() == cEventInfo::kAchievement)
        return std::none_of(std::begin(kFilteredAchievements), std::end(kFilteredAchievements),
                            [&](std::int32_t id) { return name == getAchievementName(id); });
    return true;
}

void cEventManager::removeAllEvents()
{
    std::vector<cEventInfo*> known;
    for (const auto& entry : m_events)
        known.push_back(entry.second);
    // Raised before any announcement, so a flush or a listener catch-up running above this call
    // stops instead of touching destroyed events.
    const std::uint32_t generation = ++m_generation;
    for (cEventInfo* event : known) {
        // A listener that replaced every event again has destroyed these.
        if (generation != m_generation)
            return;
        announce(event, kChangeRemoved);
    }
    // A listener that called this again has already destroyed everything and cleared the unsaved
    // store.
    if (generation != m_generation)
        return;
    // Every event goes, also the pending ones: they belong to the profile
    // being replaced, and the next flush would hand them to the new one.
    // So does a store that could not be written.
    destroyAll();
    m_unsavedStore.clear();
}
