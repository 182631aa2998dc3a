#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "menus/eventdata.h"
#include "menus/eventinfo.h"
#include "profile.h"

/** The id that stands for no achievement. */
constexpr std::int32_t kNoAchievement = 26;

/**
 * The achievement values: the open profile's store of unsigned values, in
 * which the engine keeps every achievement's value under its current name.
 * All bits set marks a legacy name whose value was moved to its current name.
 */
inline std::map<std::string, std::uint32_t>& g_achievementValues = Engine::cProfile::s_uintValues;

/** Legacy achievement name to current name; filled by buildAchievementNames. */
extern std::map<std::string, std::string> g_achievementAliases;

/** The current name of an achievement id; an id outside the table gives the lowest id's name (empty for an empty table). */
std::string getAchievementName(std::int32_t id);
/** The id whose current name is that name, or kNoAchievement. */
std::int32_t findAchievementId(const std::string& name);
/** The current name of a legacy name; any other name unchanged. Builds the alias table when it is empty. */
std::string translateAchievementName(const std::string& name);
/**
 * Refills the alias table, then, when a profile is open, moves each legacy
 * name's value to its current name once (the legacy value then has all bits
 * set, so a later call moves nothing).
 */
void buildAchievementNames();
/** The stored value, 0 when none (which then stands as 0). */
std::uint32_t getAchievementValue(const std::string& name);
void setAchievementValue(const std::string& name, std::uint32_t value);

class cAchievementEventInfo;

/**
 * The entry of the achievement's current name in section "items" of
 * "common/notifications.xml" when the section name is empty, else that
 * entry's child of the section name, with its document held; empty when
 * either is missing or the event's id has no name.
 */
cEventDataNode getNotificationItem(const cAchievementEventInfo& event, const std::string& section);

/**
 * The event of one achievement (event type 1): its progress in percent and
 * the reward the player collects once it is complete. Its unique name is the
 * achievement's current name; its reward comes from its notification item.
 */
class cAchievementEventInfo : public cEventInfo {
public:
    static constexpr std::int32_t kRewardNone = ::kRewardNone;
    static constexpr std::int32_t kRewardStars = ::kRewardStars;
    static constexpr std::int32_t kRewardCoins = ::kRewardCoins;

    /** The event of an id, with its reward and current progress, already seen. */
    explicit cAchievementEventInfo(std::int32_t achievementId);
    /** From the store: a legacy name continues under its current name; the seen flag stays as stored. */
    explicit cAchievementEventInfo(const Engine::iXML& element);

    /** Once: done, the reward granted, "unlock_award" and "use_get_free" reported. */
    void complete() override;
    /** Reward and progress from the notification item; none without an item. */
    void loadReward();

    std::int32_t getAchievementId() const { return m_achievementId; }
    std::int32_t getProgress() const { return m_progress; }
    void setProgress(std::int32_t percent) { m_progress = percent; }
    std::int32_t getRewardType() const { return m_rewardType; }
    void setRewardType(std::int32_t type) { m_rewardType = type; }
    std::int32_t getRewardAmount() const { return m_rewardAmount; }
    void setRewardAmount(std::int32_t amount) { m_rewardAmount = amount; }

private:
    std::int32_t m_achievementId = 0;
    std::int32_t m_progress = 0;
    std::int32_t m_rewardType = kRewardNone;
    std::int32_t m_rewardAmount = 0;
};
