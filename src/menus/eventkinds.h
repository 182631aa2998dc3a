#pragma once

#include <cstdint>
#include <string>

#include "menus/eventdata.h"
#include "menus/eventinfo.h"
#include "gui/countdown.h"

/**
 * A free-money offer (event type 0): taking it grants its reward and starts
 * its cool-down, after which it is offered again. Reward, amount and
 * cool-down always come from the offer's entry in "bank/free_page.xml"
 * (section "free_actions"), never from the store; without an entry the offer
 * grants nothing and never comes back.
 */
class cFreeMoneyEventInfo : public cEventInfo {
public:
    static constexpr const char* kFreePageFile = "bank/free_page.xml";

    explicit cFreeMoneyEventInfo(const std::string& uniqueName);
    /** From the store; a done offer's cool-down runs on towards its stored "finish_time". */
    explicit cFreeMoneyEventInfo(const Engine::iXML& element);

    /** The common attributes and "finish_time": the cool-down's end in whole calendar seconds (0 while offered). */
    void save(Engine::cXML& element) const override;
    /** Offers the event again once a positive cool-down has run out. */
    void update(float dt) override;
    /** Once: done, cool-down started, reported, the named offer's own effect, then the reward. */
    void complete() override;

    std::int32_t getRewardType() const { return m_rewardType; }
    std::int32_t getAmount() const { return m_amount; }
    void setAmount(std::int32_t amount) { m_amount = amount; }
    /** Seconds; 0 (never offered again) for an entry without a positive, finite "coldown". */
    float getCooldown() const { return m_cooldown; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    void loadDescription();
    void completeByName();

    std::int32_t m_rewardType = kRewardNone;
    std::int32_t m_amount = 0;
    cRealTimeCountDown m_countdown;
    float m_cooldown = 0.0f;
};

/** A gift of stars (event type 2) without a name; the action the player presses grants the stars. */
class cRecieveStarsEventInfo : public cEventInfo {
public:
    explicit cRecieveStarsEventInfo(std::int32_t stars) : cEventInfo(kRecieveStars, std::string()), m_stars(stars) {}
    explicit cRecieveStarsEventInfo(const Engine::iXML& element);

    /** The common attributes and "stars". */
    void save(Engine::cXML& element) const override;
    std::int32_t getStars() const { return m_stars; }

private:
    std::int32_t m_stars = 0;
};

/** A message (event type 3) whose button runs the named action. */
class cSimpleMessageEventInfo : public cEventInfo {
public:
    explicit cSimpleMessageEventInfo(const std::string& uniqueName) : cEventInfo(kSimpleMessage, uniqueName) {}
    explicit cSimpleMessageEventInfo(const Engine::iXML& element);

    /** The common attributes and "action". */
    void save(Engine::cXML& element) const override;
    const std::string& getAction() const { return m_action; }
    void setAction(const std::string& action) { m_action = action; }

private:
    std::string m_action;
};

/**
 * The description of an event in a catalogue: "free_page" is the section
 * "free_actions" of "bank/free_page.xml", "message" the section "messages"
 * of "message_center/message_center.xml"; the entry is the child named by
 * the event's unique name, with its document held. Empty for any other
 * catalogue or a missing entry.
 */
cEventDataNode getFreeMoneyItemNode(const cEventInfo& event, const std::string& catalogue);

/** The offer's amount, or the running share-with-friends offer's raised amount when its table lists the offer. */
std::int32_t getFreeMoneyAmount(const cFreeMoneyEventInfo& offer);
