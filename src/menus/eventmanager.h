#pragma once

#include <cstdint>
#include <map>
#include <string>

class cEventInfo;

/**
 * Keeps the meta-game events of the current profile. An event becomes the
 * manager's when its first change is queued; changes wait in a pending set
 * (one entry per event, the higher kind winning) until the next flush moves
 * them into the events by id.
 */
class cEventManager {
public:
    /** Change kinds; a higher one wins over a lower one while pending. */
    static constexpr std::int32_t kChangeAdded = 0;
    static constexpr std::int32_t kChangeChanged = 1;
    static constexpr std::int32_t kChangeDone = 2;
    static constexpr std::int32_t kChangeRemoved = 3;

    cEventManager() = default;
    /** Destroys every event it holds, applied or pending. */
    ~cEventManager();

    /**
     * Records a change: an event without an id gets the next free one; kind
     * 2 for an event not done yet completes it first (which queues kind 2
     * itself); the pending entry keeps the larger kind.
     */
    void queueEventChange(cEventInfo* event, std::int32_t kind);
    /** Moves the pending events into the events by id; a removed one is taken out and destroyed. */
    void flushEventChanges();
    /** The first applied event of that name (ascending id), else the first pending one, else null. */
    cEventInfo* findEventByName(const std::string& name) const;
    cEventInfo* findEventById(std::uint32_t id) const;
    /** The smallest id from 1 held neither by an applied nor by a pending event. */
    std::uint32_t nextFreeId() const;

    const std::map<std::uint32_t, cEventInfo*>& getEvents() const { return m_events; }
    /** Pending changes by event (ordered by the event's address). */
    const std::map<cEventInfo*, std::int32_t>& getPending() const { return m_pending; }

private:
    std::map<std::uint32_t, cEventInfo*> m_events;
    std::map<cEventInfo*, std::int32_t> m_pending;

public:
    cEventManager(const cEventManager&) = delete;
    cEventManager& operator=(const cEventManager&) = delete;
};

/** The one event manager; null until the start-up creates it. */
extern cEventManager* g_eventManager;
