#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cEventInfo;

namespace Engine {
class iXML;
}

/** A listener of the event manager: told of every change it applies. */
class iEventHandler {
public:
    virtual ~iEventHandler() = default;
    /** The change kind: 0 added (or re-armed), 1 changed, 2 done, 3 removed (the event dies after this call). */
    virtual void onEvent(cEventInfo* event, std::int32_t kind) = 0;
};

/**
 * Keeps the meta-game events of the current profile. An event becomes the
 * manager's when its first change is queued; changes wait in a pending set
 * (one entry per event, the higher kind winning) until the next flush moves
 * them into the events by id, tells the listeners and writes the profile's
 * event store once.
 *
 * Changes queued while a flush announces (from a listener) wait for the next
 * flush; a listener may add or remove listeners at any time.
 */
class cEventManager {
public:
    /** Change kinds; a higher one wins over a lower one while pending. */
    static constexpr std::int32_t kChangeAdded = 0;
    static constexpr std::int32_t kChangeChanged = 1;
    static constexpr std::int32_t kChangeDone = 2;
    static constexpr std::int32_t kChangeRemoved = 3;

    static constexpr const char* kDefaultEventsFile = "game/default_events.xml";
    static constexpr const char* kStoreSuffix = "_event_storage.xml";

    cEventManager() = default;
    /** Destroys every event it holds, applied or pending. */
    ~cEventManager();

    /** Appends the listener, then tells it of every applied event as added, in ascending id. */
    void addListener(iEventHandler* listener);
    /** Removes every entry of that listener. */
    void removeListener(iEventHandler* listener);

    /**
     * Records a change of an event the filter accepts (a refused one stays
     * its caller's): an event without an id gets the next free one; kind 2
     * for an event not done yet completes it first (which queues kind 2
     * itself); the pending entry keeps the larger kind.
     */
    void queueEventChange(cEventInfo* event, std::int32_t kind);
    /** Applies the pending changes, tells the listeners, destroys removed events, and writes the store when anything was pending. */
    void flushEventChanges();
    /** The flush, then every applied event's update in ascending id. */
    void update(float dt);

    /** The applied event of that id, or null. */
    cEventInfo* findEventById(std::uint32_t id) const;
    /** The first applied event of that name (ascending id), else the first pending one, else null. */
    cEventInfo* findEventByName(const std::string& name) const;
    /** The smallest id from 1 held neither by an applied nor by a pending event. */
    std::uint32_t nextFreeId() const;
    /** False for refused free-money offers and filtered achievements; an empty name always passes. */
    bool isEventAvailable(const cEventInfo* event) const;

    /**
     * Writes every applied event into the current profile's store; nothing
     * without a profile list. False when the store could not be written: it
     * is then written again at the next flush that applies a change, when
     * the profile's events are replaced, and by saveUnsavedStore.
     */
    bool saveEvents();
    /** Writes the store again when its last write failed (the exit calls it). */
    bool saveUnsavedStore();
    /** Whether the store's last write failed and none has succeeded since. */
    bool hasUnsavedStore() const { return !m_unsavedStore.empty(); }
    /** Replaces every event by the current profile's stored ones, then adds the missing defaults. */
    void loadSavedEvents();
    /**
     * Takes the events of a store document as pending additions: elements of
     * an unknown type and refused events are dropped; a stored id stays with
     * the first event holding it, others get free ids.
     */
    void readStoredEvents(const Engine::iXML& document);
    /** Adds, as pending, the events of the defaults file that do not exist yet. */
    void loadDefaultEvents();
    /** Tells the listeners that every applied event is removed, then destroys every event, applied or pending. */
    void removeAllEvents();

    /** The current profile's store file; empty without a profile or with a profile that is not listed. */
    static std::string getStoreFileName();

    const std::map<std::uint32_t, cEventInfo*>& getEvents() const { return m_events; }
    /** Pending changes by event (ordered by the event's address). */
    const std::map<cEventInfo*, std::int32_t>& getPending() const { return m_pending; }

private:
    void applyChange(cEventInfo* event, std::int32_t kind);
    /** Calls the listeners; stops when one of them replaced every event. */
    void announce(cEventInfo* event, std::int32_t kind);
    void readStore(const std::string& name);
    bool writeStore(const std::string& name);
    /** Before the events are replaced: a store the disk refused is tried once
        more, unless its profile's files are gone. */
    void keepUnsavedStore();
    /** Takes a default event: filtered, numbered and pending as added, or destroyed. */
    void takeDefault(std::unique_ptr<cEventInfo> event);
    void destroyAll();

    std::vector<iEventHandler*> m_listeners;
    std::map<std::uint32_t, cEventInfo*> m_events;
    std::map<cEventInfo*, std::int32_t> m_pending;
    /** The entries a flush under way has yet to apply. */
    std::map<cEventInfo*, std::int32_t> m_flushing;
    /** The event whose change is being announced. */
    cEventInfo* m_announcing = nullptr;
    bool m_inFlush = false;
    /** Counts removeAllEvents, so that a flush notices that its events are gone. */
    std::uint32_t m_generation = 0;
    /** The store whose last write failed; empty when the file is current. */
    std::string m_unsavedStore;

public:
    cEventManager(const cEventManager&) = delete;
    cEventManager& operator=(const cEventManager&) = delete;
};

/** The one event manager; null until the start-up creates it. */
extern cEventManager* g_eventManager;
