#pragma once

#include <cstdint>
#include <string>

#include "gui/countdown.h"

namespace Engine {
class iXML;
}

/** Set to make the reminder give its gift at its next update; nothing in the game sets it. */
extern bool g_reminderTrigger;

/**
 * Gives the player a gift of stars when the trigger is set: a receive-stars
 * event queued with the event manager. Between gifts it only restarts its
 * two-minute cycle. Its settings are "common/reminder.xml".
 */
class cReminder {
public:
    static constexpr const char* kFile = "common/reminder.xml";
    static constexpr float kCycleSeconds = 120.0f;

    /** Null root: no settings, a gift of 0 stars. */
    explicit cReminder(const Engine::iXML* root);
    virtual ~cReminder() = default;

    virtual void update(float dt);
    /** "starsevent" and a random digit 0 to 3 from "common/messages.xml", localized. */
    virtual std::wstring postMessage() const;
    /** Restarts the cycle and queues the gift. */
    virtual void fire();
    /** "stars" of the element "event". */
    virtual void load(const Engine::iXML* root);

    std::int32_t getStars() const { return m_stars; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

    cReminder(const cReminder&) = delete;
    cReminder& operator=(const cReminder&) = delete;

private:
    std::int32_t m_stars = 0;
    cRealTimeCountDown m_countdown;
};

/** The one reminder; null until the start-up creates it. */
extern cReminder* g_reminder;

/** The reminder of the settings file (a missing file gives a reminder without stars). */
cReminder* createReminder();
