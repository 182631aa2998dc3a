#pragma once

#include <cstdint>
#include <string>

class guiText;

namespace Engine {
class cXML;
class iXML;
} // namespace Engine

/** Reward types of the events and their description files. */
constexpr std::int32_t kRewardNone = 0;
constexpr std::int32_t kRewardStars = 1;
constexpr std::int32_t kRewardCoins = 2;

/** "stars" 1, "coins" 2; any other text (also "none") 0. */
std::int32_t parseRewardType(const std::wstring& text);

/**
 * Grants a reward: stars are added and saved at once, coins are added to the
 * balance for the next save; either balance is floored at 0 and saturates at
 * its maximum. The pop-up 32 (stars) or 33 (coins) then shows the amount.
 * Type 0 grants nothing.
 */
void giveReward(std::int32_t rewardType, std::int32_t amount);

/** Text filler of the reward pop-ups: the amount in decimal. */
void showRewardAmount(guiText* text, std::intptr_t amount);

/**
 * A meta-game event: a named record with an id, a done flag and a seen flag,
 * owned by the event manager once its first change is queued there.
 *
 * Event types: 0 free money, 1 achievement, 2 receive stars, 3 simple
 * message, 4 share with friends.
 */
class cEventInfo {
public:
    static constexpr std::int32_t kFreeMoney = 0;
    static constexpr std::int32_t kAchievement = 1;
    static constexpr std::int32_t kRecieveStars = 2;
    static constexpr std::int32_t kSimpleMessage = 3;
    static constexpr std::int32_t kShareWithFriends = 4;

    /** Id 0 (none yet), not done, not seen. */
    cEventInfo(std::int32_t eventType, const std::string& uniqueName) : m_eventType(eventType), m_uniqueName(uniqueName) {}
    /** From a stored element: "event_type", "id", "is_old", "unique_name", "is_done"; a missing one reads as 0 or empty. */
    explicit cEventInfo(const Engine::iXML& element);
    virtual ~cEventInfo() = default;

    /** Writes "id", "event_type", "is_old", "unique_name" and "is_done"; kinds append their own. */
    virtual void save(Engine::cXML& element) const;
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
