#pragma once

#include <cstdint>
#include <string>

#include "menus/eventinfo.h"

/** The current name of an achievement id; an id outside the table gives the lowest id's name (empty for an empty table). */
std::string getAchievementName(std::int32_t id);

/**
 * The event of one achievement (event type 1): its progress in percent and
 * the reward the player collects once it is complete. Its unique name is the
 * achievement's current name.
 */
class cAchievementEventInfo : public cEventInfo {
public:
    /** Reward types. */
    static constexpr std::int32_t kRewardNone = 0;
    static constexpr std::int32_t kRewardStars = 1;
    static constexpr std::int32_t kRewardCoins = 2;

    /** The event of an id, no progress and no reward yet, already seen. */
    explicit cAchievementEventInfo(std::int32_t achievementId);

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
