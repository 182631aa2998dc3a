// The stars reminder on injected clocks: without its trigger it never gives
// anything, and a trigger set once queues exactly one gift.
#include <gtest/gtest.h>

#include "events_fixture.h"
#include "menus/eventkinds.h"
#include "menus/reminder.h"
#include "xmldocument.h"

using namespace eventstest;

namespace {

class Reminder : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        // Starts the program and makes a player, then flushes those event changes before the
        // listener is added, so it records only what the reminder causes.
        startProgram();
        createPlayer();
        events().flushEventChanges();
        events().addListener(&m_listener);
        m_listener.calls.clear();
        m_listener.events.clear();
        // The trigger is global, so it is cleared here and again on tear down, leaving no trigger
        // set for another test.
        g_reminderTrigger = false;
    }
    void TearDown() override
    {
        g_reminderTrigger = false;
        EventFiles::TearDown();
    }

    cRecordingListener m_listener;
};

TEST_F(Reminder, WithoutItsTriggerItNeverQueuesAGift)
{
    const char text[] = R"(<r><event stars="6"/></r>)";
    // sizeof counts the string's closing zero, so 1 is taken off to pass only the text.
    const Engine::cXML document(text, sizeof text - 1);
    cReminder reminder(&document);
    EXPECT_EQ(reminder.getStars(), 6);
    // 2000 one-second steps move the injected clock, the reminder and the event manager together.
    for (int frame = 0; frame < 2000; ++frame) {
        advance(1.0);
        reminder.update(1.0f);
        events().update(1.0f);
    }
    EXPECT_TRUE(m_listener.calls.empty());
    EXPECT_GT(reminder.getCountdown().getRemaining(), 0.0f) << "the cycle keeps restarting";
}

TEST_F(Reminder, ASetTriggerQueuesOneGiftAndIsClearedAgain)
{
    const char text[] = R"(<r><event stars="6"/></r>)";
    const Engine::cXML document(text, sizeof text - 1);
    cReminder reminder(&document);
    // The trigger is consumed by the first update; the gift reaches the listener on the next event
    // update.
    g_reminderTrigger = true;
    reminder.update(0.1f);
    EXPECT_FALSE(g_reminderTrigger);
    events().update(0.1f);
    // A second update with the trigger cleared adds no second gift.
    reminder.update(0.1f);
    events().update(0.1f);
    ASSERT_EQ(m_listener.events.size(), 1u);
    EXPECT_EQ(m_listener.calls[0].second, cEventManager::kChangeAdded);
    const auto* gift = dynamic_cast<const cRecieveStarsEventInfo*>(m_listener.events[0]);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getStars(), 6);
}

TEST_F(Reminder, NoSettingsMeanAGiftOfNothing)
{
    // With no document the reminder still builds and its gift is 0 stars.
    const cReminder reminder(nullptr);
    EXPECT_EQ(reminder.getStars(), 0);
}

} // namespace
