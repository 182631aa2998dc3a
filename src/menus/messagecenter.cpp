/*
 * Turns event-manager changes into a scrolling list of messages, and drives the button that shows
 * how many are unread. The centre listens to the event manager. An added event that is not done
 * gets a message built from its layout and handler, and a done or removed event loses its message.
 * On each update the centre marks as old the unread messages scrolled into view. Read state lives
 * on the events rather than the messages, so cMessage::isUnread looks it up on each call. The
 * button recounts the centre's messages every frame, shakes on a cool-down while any are unread,
 * and opens the centre when its "button" child is clicked.
 */
#include "menus/messagecenter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/button.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/text.h"
#include "menus/eventactions.h"
#include "menus/eventdata.h"
#include "menus/eventinfo.h"
#include "menus/eventkinds.h"
#include "menus/sharewithfriends.h"
#include "reports.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

cMessageCenter* g_messageCenter = nullptr;

namespace {

// How far, in list units, a message's top may sit above the list's top and still count as seen by
// markVisibleRead.
constexpr float kReadTolerance = 10.0f;

// A missing child, or one that is not text, is skipped quietly, so a layout may leave out any
// tagged field.
void setText(guiUnion& group, const char* tag, const std::wstring& text)
{
    if (auto* child = dynamic_cast<guiText*>(group.getChild(tag)))
        child->setText(text);
}

// The image takes the icon over; a null icon leaves the image as it was.
void setIcon(guiUnion& group, const char* tag, gfxSprite* icon)
{
    auto* image = dynamic_cast<guiImage*>(group.getChild(tag));
    if (image != nullptr && icon != nullptr)
        image->setSprite(icon);
}

void showChild(guiUnion& group, const char* tag, bool visible)
{
    if (guiObject* child = group.getChild(tag))
        child->setVisibleFlag(visible);
}

} // namespace

// ---- cMessage

void cMessage::setContent(const std::wstring& title, const std::wstring& description, const std::wstring& process, gfxSprite* senderIcon,
                          gfxSprite* messageIcon)
{
    setIcon(*this, "sender_icon", senderIcon);
    setIcon(*this, "message_icon", messageIcon);
    // An empty string keeps whatever text the layout gave that field.
    if (!title.empty())
        setText(*this, "title", title);
    if (!description.empty())
        setText(*this, "description", description);
    if (!process.empty())
        setText(*this, "process", process);
}

// The event is looked up on every call rather than cached, so a message whose event was removed,
// or marked old by markVisibleRead, reads as read at once.
bool cMessage::isUnread() const
{
    const auto* action = dynamic_cast<const cActionForEvent*>(getCommandHandler());
    if (action == nullptr || g_eventManager == nullptr)
        return false;
    const cEventInfo* event = g_eventManager->findEventById(action->getEventId());
    return event != nullptr && !event->isOld();
}

// ---- cMessageCenter

cMessageCenter::cMessageCenter()
{
    // The layout comes from the "center" node of the data file; without it the dialog stays empty
    // but still registers for events.
    const cEventDataDocument document(kFileName);
    if (const Engine::iXML* center = findEventNode(document.root(), "center"))
        load(center);
    // Shown until the first message arrives; onEvent hides it, and removeMessage shows it again
    // when the last one goes.
    showChild(*this, "no_messages", true);
    if (g_eventManager != nullptr)
        g_eventManager->addListener(this);
}

cMessageCenter::~cMessageCenter()
{
    if (g_eventManager != nullptr)
        g_eventManager->removeListener(this);
    // Only the pointers are dropped here; the list items themselves are not deleted by this line.
    m_messages.clear();
}

guiList* cMessageCenter::getList() const { return dynamic_cast<guiList*>(getChild("messages_list")); }

guiObject* cMessageCenter::createChild(const Engine::iXML* node, const std::string& typeName)
{
    // Standard widget types come first; only a "messages_list" node that the base does not build
    // becomes a guiList.
    if (guiObject* standard = cTemplateDialog::createChild(node, typeName))
        return standard;
    if (typeName == "messages_list" && node != nullptr)
        return new guiList(getNextChildId(), *node);
    return nullptr;
}

void cMessageCenter::open()
{
    cTemplateDialog::open();
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("show_message_center");
}

std::int32_t cMessageCenter::countUnread() const
{
    return static_cast<std::int32_t>(std::count_if(m_messages.begin(), m_messages.end(), [](const cMessage* m) { return m->isUnread(); }));
}

void cMessageCenter::onEvent(cEventInfo* event, std::int32_t kind)
{
    const std::int32_t type = event->getEventType();
    // Both done and removed take an event's message out; only an added event that is not yet done
    // can put one in.
    const bool gone = kind == cEventManager::kChangeDone || kind == cEventManager::kChangeRemoved;
    // The pending count covers only star and share events. It rises for each one added undone and
    // falls, never below 0, when one is done or removed; the button shows "action_image" while it
    // is above 0.
    if (type == cEventInfo::kRecieveStars || type == cEventInfo::kShareWithFriends) {
        if (kind == cEventManager::kChangeAdded && !event->isDone())
            ++m_pendingCount;
        else if (gone && m_pendingCount > 0)
            --m_pendingCount;
    }
    if (gone)
        removeMessage(event->getId());
    // A changed event, or one added already done, builds nothing.
    if (event->isDone() || kind != cEventManager::kChangeAdded)
        return;
    cMessage* message = buildMessage(*event);
    if (message == nullptr)
        return;
    guiList* list = getList();
    // Without a list the message has no owner, so it is freed here; buildMessage hands over
    // ownership through the raw pointer.
    if (list == nullptr) {
        delete message;
        return;
    }
    list->addItem(message);
    m_messages.push_back(message);
    showChild(*this, "no_messages", false);
}

// A message is found by its handler's event; one without a handler (every
// free-money offer's here) by its own id, which is its event's: else a taken
// offer would stay listed, and be listed again when it is offered anew.
void cMessageCenter::removeMessage(std::uint32_t eventId)
{
    const auto found = std::find_if(m_messages.begin(), m_messages.end(), [eventId](const cMessage* m) {
        const auto* action = dynamic_cast<const cActionForEvent*>(m->getCommandHandler());
        if (action != nullptr)
            return action->getEventId() == eventId;
        return m->getCommandHandler() == nullptr && static_cast<std::uint32_t>(m->getId()) == eventId;
    });
    if (found == m_messages.end())
        return;
    cMessage* message = *found;
    m_messages.erase(found);
    if (m_messages.empty())
        showChild(*this, "no_messages", true);
    if (guiList* list = getList())
        list->removeItem(message);
}

cMessage* cMessageCenter::buildMessage(cEventInfo& event) const
{
    cEventDataNode layout;
    // Layout and handler are held locally, so any case without a layout returns null and the
    // handler is freed with it.
    std::unique_ptr<cCommandHandler> handler;
    switch (event.getEventType()) {
    case cEventInfo::kFreeMoney:
        // A free-money offer gets its action only when its layout exists.
        layout = getFreeMoneyItemNode(event, "message");
        if (layout)
            handler = createFreeMoneyAction(static_cast<cFreeMoneyEventInfo&>(event));
        break;
    case cEventInfo::kRecieveStars:
        layout = getRecieveStarsNode();
        handler = createRecieveStarsAction(static_cast<cRecieveStarsEventInfo&>(event));
        break;
    case cEventInfo::kSimpleMessage:
        layout = getFreeMoneyItemNode(event, "message");
        handler = createMessageAction(static_cast<cSimpleMessageEventInfo&>(event));
        break;
    case cEventInfo::kShareWithFriends:
        layout = getShareMessageNode(static_cast<cShareWithFriendsEvent&>(event));
        handler = std::make_unique<cOpenShareDialogAction>();
        break;
    default:
        break;
    }
    if (!layout)
        return nullptr;
    auto message = std::make_unique<cMessage>(static_cast<std::int32_t>(event.getId()));
    message->load(layout.get());
    if (handler)
        message->setCommandHandler(std::move(handler));
    // Star messages show the star count in "description", replacing the layout's text: an event of
    // 25 stars shows "25".
    if (const auto* stars = dynamic_cast<const cRecieveStarsEventInfo*>(&event))
        setText(*message, "description", std::to_wstring(stars->getStars()));
    return message.release();
}

std::int32_t cMessageCenter::update(float dt)
{
    const std::int32_t clicked = cTemplateDialog::update(dt);
    // A click on "close" closes the dialog; any non-zero click is reported as the dialog's own id.
    if (clicked != 0 && clicked == getChildId("close"))
        close();
    markVisibleRead();
    return clicked != 0 ? m_id : 0;
}

void cMessageCenter::markVisibleRead()
{
    const guiList* list = getList();
    if (list == nullptr || g_eventManager == nullptr)
        return;
    // The list's visible band: for example, offset 0, position 100 and extents 300 give a top of
    // 100 and a bottom of 400.
    const float top = list->getOffset().y + list->getPosition().y;
    const float bottom = top + list->getExtents().y;
    const auto itemHeight = static_cast<float>(list->getItemOffset());
    for (cMessage* message : m_messages) {
        if (!message->isUnread())
            continue;
        // A message counts as seen when its top is at most kReadTolerance above the band and a
        // whole item height fits below it. With an item height of 80, a top of 95 passes (105 ≥
        // 100, 175 ≤ 400), while a top of 330 waits (410 > 400).
        const float messageTop = message->getOffset().y + message->getPosition().y - message->getHalfSize().y;
        if (messageTop + kReadTolerance < top || messageTop + itemHeight > bottom)
            continue;
        // isUnread has already shown that the handler is a cActionForEvent and that its event
        // exists, so neither is checked again.
        const auto* action = static_cast<const cActionForEvent*>(message->getCommandHandler());
        cEventInfo* event = g_eventManager->findEventById(action->getEventId());
        event->setOld(true);
        // The change is queued, not applied; it returns through onEvent as a changed event, which
        // leaves both the list and the pending count as they are.
        g_eventManager->queueEventChange(event, cEventManager::kChangeChanged);
    }
}

// ---- cMessageCenterButton

cMessageCenterButton::cMessageCenterButton(std::int32_t id, const Engine::iXML& node) : guiUnion(id)
{
    // An empty shake_time or shake_cooldown keeps the defaults of 1.5 and 10; max_shake_angle and
    // shakes_count are read even when absent.
    const std::wstring& shakeTime = node.getAttribute(L"shake_time");
    if (!shakeTime.empty())
        m_shakeTime = Engine::xmlValueFloat(shakeTime);
    const std::wstring& cooldown = node.getAttribute(L"shake_cooldown");
    if (!cooldown.empty())
        m_shakeCooldown = Engine::xmlValueFloat(cooldown);
    m_maxShakeAngle = Engine::xmlValueFloat(node.getAttribute(L"max_shake_angle"));
    m_shakesCount = Engine::xmlValueInt(node.getAttribute(L"shakes_count"));
    // Each shake sweeps from 0 to the maximum, to minus the maximum and back, four times the
    // angle. A maximum of 10 with 3 shakes in 1.5 gives 10·4·3/1.5 = 80 degrees per unit of time.
    load(&node);
    // A shake without time or swings would divide by nothing: the button stays still.
    if (m_shakeTime > 0.0f && m_shakesCount > 0)
        m_angularSpeed = m_maxShakeAngle * 4.0f * static_cast<float>(m_shakesCount) / m_shakeTime;
    // The centre that exists at construction is kept; setMessageCenter can replace it later.
    m_center = g_messageCenter;
    refreshChildren();
}

guiObject* cMessageCenterButton::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* standard = guiUnion::createChild(node, typeName))
        return standard;
    if (typeName == "animation" && node != nullptr)
        return new guiAnimation(getNextChildId(), *node);
    return nullptr;
}

void cMessageCenterButton::refreshChildren()
{
    // Recounted every frame from the centre, so the number follows the centre without
    // notifications.
    m_unreadCount = m_center != nullptr ? m_center->countUnread() : 0;
    setText(*this, "number", std::to_wstring(m_unreadCount));
    showChild(*this, "number", m_unreadCount != 0);
    showChild(*this, "number_back", m_unreadCount != 0);
    setText(*this, "all_messages_count", std::to_wstring(m_center != nullptr ? m_center->getMessages().size() : 0));
    showChild(*this, "action_image", m_center != nullptr && m_center->getPendingCount() != 0);
}

std::int32_t cMessageCenterButton::update(float dt)
{
    refreshChildren();
    // The timer runs only while something is unread; with nothing unread it stays at 0.
    m_shakeTimer = m_unreadCount == 0 ? 0.0f : m_shakeTimer + dt;
    // With the defaults the button rests until 10 and shakes from 10 to 11.5. stopShaking then
    // sets the timer back to 0, so the cycle repeats while anything stays unread. A timer of
    // exactly 10 triggers neither branch.
    if (m_shakeTimer > m_shakeCooldown && m_shakeTimer < m_shakeCooldown + m_shakeTime)
        shake(dt);
    else if (m_shakeTimer > m_shakeCooldown || m_unreadCount == 0)
        stopShaking();
    const std::int32_t clicked = guiUnion::update(dt);
    if (clicked != 0 && clicked == getChildId("button") && m_center != nullptr)
        m_center->open();
    // Reports its own id whether or not anything was clicked.
    return m_id;
}

void cMessageCenterButton::shake(float dt)
{
    // A zero speed, left by a missing time or swing count, keeps the button still.
    if (m_angularSpeed == 0.0f)
        return;
    m_shakeAngle += m_angularSpeed * dt;
    // Overshoot is clamped to the limit and the direction flips; each flip adds one to m_turns.
    if (m_shakeAngle >= m_maxShakeAngle) {
        m_shakeAngle = m_maxShakeAngle;
        m_angularSpeed = -m_angularSpeed;
        ++m_turns;
    } else if (m_shakeAngle <= -m_maxShakeAngle) {
        m_shakeAngle = -m_maxShakeAngle;
        m_angularSpeed = -m_angularSpeed;
        ++m_turns;
    }
    // The angle is kept in degrees: 10 degrees turns the button by about 0.1745 radians.
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    const float radians = m_shakeAngle * kRadiansPerDegree;
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setAngle(radians);
    turnCount(radians);
}

// The count swings with the button: its resting place turned about the
// button's place by the button's angle, in the sense the button's image turns.
void cMessageCenterButton::turnCount(float radians)
{
    guiObject* count = getChild("all_messages_count");
    if (count == nullptr)
        return;
    // The rest position is taken once, at the first turn after a stop, so each later turn rotates
    // from it rather than from an already turned place.
    if (!m_countTurned) {
        m_countRest = count->getPosition();
        m_countTurned = true;
    }
    const guiObject* button = getChild("button");
    const Engine::cVector2 pivot = button != nullptr ? button->getPosition() : Engine::cVector2();
    const Engine::cVector2 d = m_countRest - pivot;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A plain 2-D rotation of the offset: at 90 degrees, an offset of (10, 0) from the pivot moves
    // to (0, 10).
    count->setPosition(pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y);
    if (auto* image = dynamic_cast<guiButton*>(count))
        image->setAngle(radians);
}

void cMessageCenterButton::stopShaking()
{
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setAngle(0.0f);
    if (m_countTurned) {
        if (guiObject* count = getChild("all_messages_count")) {
            count->setPosition(m_countRest.x, m_countRest.y);
            if (auto* image = dynamic_cast<guiButton*>(count))
                image->setAngle(0.0f);
        }
        m_countTurned = false;
    }
    m_shakeTimer = 0.0f;
    m_shakeAngle = 0.0f;
    // The speed keeps its size but turns positive, so the next shake starts by rising toward the
    // positive limit; m_turns is not reset.
    m_angularSpeed = std::abs(m_angularSpeed);
}
