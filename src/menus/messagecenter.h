#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "gui/configurableunion.h"
#include "gui/templatedialog.h"
#include "gui/union.h"
#include "menus/eventmanager.h"
#include "vector2.h"

class gfxSprite;
class guiList;

/** One message of the centre: a configurable group whose handler is its event's action. */
class cMessage : public cConfigurableGuiUnion {
public:
    explicit cMessage(std::int32_t id) : cConfigurableGuiUnion(id, nullptr, nullptr) {}
    /**
     * Sets each non-empty text of "title", "description" and "process", and
     * gives each icon that is not null to the image "sender_icon" or
     * "message_icon", which takes it over. An icon whose image is missing
     * stays the caller's.
     */
    virtual void setContent(const std::wstring& title, const std::wstring& description, const std::wstring& process, gfxSprite* senderIcon,
                            gfxSprite* messageIcon);
    /** Unread while its event exists and has not been seen; without a handler it counts as read. */
    bool isUnread() const;
};

/**
 * Lists the profile's pending events as messages and marks each one read once
 * it has been scrolled fully into view. Nothing in the game opens it.
 */
class cMessageCenter : public cTemplateDialog, public iEventHandler {
public:
    static constexpr const char* kFileName = "message_center/message_center.xml";

    cMessageCenter();
    ~cMessageCenter() override;

    std::int32_t update(float dt) override;
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
    void open() override;
    void onEvent(cEventInfo* event, std::int32_t kind) override;

    std::int32_t getPendingCount() const { return m_pendingCount; }
    const std::list<cMessage*>& getMessages() const { return m_messages; }
    std::int32_t countUnread() const;
    guiList* getList() const;

private:
    void removeMessage(std::uint32_t eventId);
    cMessage* buildMessage(cEventInfo& event) const;
    void markVisibleRead();

    std::int32_t m_pendingCount = 0;
    /** Owned by "messages_list", in creation order. */
    std::list<cMessage*> m_messages;
};

/**
 * The centre's button: the unread count, and a shake every cool-down while
 * anything is unread, in which "all_messages_count" turns along with the
 * button and comes back to rest with it.
 */
class cMessageCenterButton : public guiUnion {
public:
    cMessageCenterButton(std::int32_t id, const Engine::iXML& node);

    std::int32_t update(float dt) override;
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

    /** Null: no centre to count or open. */
    void setMessageCenter(cMessageCenter* center) { m_center = center; }
    float getShakeAngle() const { return m_shakeAngle; }
    float getShakeTimer() const { return m_shakeTimer; }
    /** Direction changes so far, two per full swing. */
    std::int32_t getTurns() const { return m_turns; }

private:
    void refreshChildren();
    void shake(float dt);
    void turnCount(float radians);
    void stopShaking();

    std::int32_t m_unreadCount = 0;
    float m_shakeTimer = 0.0f;
    float m_shakeTime = 1.5f;
    float m_shakeCooldown = 10.0f;
    float m_shakeAngle = 0.0f;
    float m_angularSpeed = 0.0f;
    float m_maxShakeAngle = 0.0f;
    std::int32_t m_shakesCount = 0;
    std::int32_t m_turns = 0;
    cMessageCenter* m_center = nullptr;
    /** Where "all_messages_count" rests while the button is still; kept while it swings. */
    Engine::cVector2 m_countRest;
    bool m_countTurned = false;
};

/** The centre the button reads; nothing in the game sets it. */
extern cMessageCenter* g_messageCenter;
