#pragma once

#include <cstdint>
#include <string>

/**
 * A meta-game event: a named record with an id, a done flag and a seen flag,
 * owned by the event manager once its first change is queued there.
 *
 * Event types: 0 free money, 1 achievement, 2 receive stars, 3 simple
 * message, 4 share with friends.
 */
class cEventInfo {
public:
    /** Id 0 (none yet), not done, not seen. */
    cEventInfo(std::int32_t eventType, const std::string& uniqueName) : m_eventType(eventType), m_uniqueName(uniqueName) {}
    virtual ~cEventInfo() = default;

    /** Per-frame step; nothing in the base. */
    virtual void update(float dt) { (void)dt; }
    virtual bool isDone() const { return m_isDone; }
    /** Once: sets the done flag and queues change kind 2 with the event manager. */
    virtual void complete();
    /** Offers the event again: clears done and seen, queues change kind 0. */
    virtual void reset();

    std::uint32_t getId() const { return m_id; }
    void setId(std::uint32_t id) { m_id = id; }
    std::int32_t getEventType() const { return m_eventType; }
    bool isOld() const { return m_isOld; }
    void setOld(bool old) { m_isOld = old; }
    const std::string& getUniqueName() const { return m_uniqueName; }

protected:
    bool m_isDone = false;
    std::uint32_t m_id = 0;
    std::int32_t m_eventType = 0;
    bool m_isOld = false;
    std::string m_uniqueName;

public:
    cEventInfo(const cEventInfo&) = delete;
    cEventInfo& operator=(const cEventInfo&) = delete;
};
