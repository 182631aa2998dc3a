/*
 * Holds a star gift, read from the "event" element of the reminder settings, and gives it when the
 * global trigger is set. Update runs each frame: it fires the gift and clears the trigger, and
 * otherwise it only restarts the two-minute countdown each time that runs out. Firing queues a
 * receive-stars event with the event manager, and skips the queue while that manager is null.
 */
#include "menus/reminder.h"

#include <random>

#include "app/apphelpers.h"
#include "menus/eventdata.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

bool g_reminderTrigger = false;
cReminder* g_reminder = nullptr;

cReminder::cReminder(const Engine::iXML* root) { load(root); }

void cReminder::load(const Engine::iXML* root)
{
    if (const Engine::iXML* event = findEventNode(root, "event"))
        m_stars = Engine::xmlValueInt(event->getAttribute(L"stars"));
}

std::wstring cReminder::postMessage() const
{
    // The generator is seeded once from the device on the first call and then kept across calls,
    // so successive messages draw fresh digits.
    static std::minstd_rand random(std::random_device{}());
    const int digit = static_cast<int>(random() % 4);
    return getTextMessage("starsevent" + std::to_string(digit), "common/messages.xml");
}

void cReminder::fire()
{
    m_countdown.start(kCycleSeconds);
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(new cRecieveStarsEventInfo(m_stars), cEventManager::kChangeAdded);
}

void cReminder::update(float dt)
{
    (void)dt;
    // The trigger is cleared after firing, so one setting gives exactly one gift.
    if (g_reminderTrigger) {
        fire();
        g_reminderTrigger = false;
    } else if (m_countdown.getRemaining() > 0.0f) {
        return;
    }
    m_countdown.start(kCycleSeconds);
}

cReminder* createReminder()
{
    const cEventDataDocument document(cReminder::kFile);
    return new cReminder(document.root());
}
