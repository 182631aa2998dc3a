#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "menus/eventinfo.h"
#include "ui/countdown.h"

/**
 * The share-with-friends offer (event type 4, named "shareWithFriends"): a
 * timed event that, while it runs, raises the amounts of the free-money
 * offers its bonus table lists, and pays a bonus of stars when every listed
 * offer is taken before its time is up. Its settings are the section
 * "share_with_friends" of the defaults file. Nothing in the game starts one;
 * an offer comes back from a profile's event store.
 */
class cShareWithFriendsEvent : public cEventInfo {
public:
    static constexpr const char* kUniqueName = "shareWithFriends";

    /** From the store: the settings, then the run time counts towards the stored "finish_time". */
    explicit cShareWithFriendsEvent(const Engine::iXML& element);

    /** The common attributes and "finish_time": the end of its run time in whole calendar seconds. */
    void save(Engine::cXML& element) const override;
    /** While it runs: completes itself once its time is up or every listed offer that exists is taken. */
    void update(float dt) override;
    /** Once: done, the listed offers still open are changed back to their own amounts, and the bonus paid while time was left. */
    void complete() override;

    /** Offer name to its raised amount. */
    const std::map<std::string, std::int32_t>& getBonusTable() const { return m_bonusTable; }
    std::int32_t getReward() const { return m_reward; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    friend void loadShareWithFriendsSettings(cShareWithFriendsEvent& offer);

    std::map<std::string, std::int32_t> m_bonusTable;
    std::int32_t m_reward = 0;
    cRealTimeCountDown m_countdown;
};

/** Reads the settings: the run time starts now, the reward and the bonus table; a missing section changes nothing. */
void loadShareWithFriendsSettings(cShareWithFriendsEvent& offer);
