#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "vector2.h"

class cNotificationBack;
class guiManager;
class guiText;

namespace Engine {
class iXML;
}

/** Fills the pop-up's message text (widget 3, null when absent) from the request's argument, every frame the pop-up is up. */
using cNotificationTextFiller = void (*)(guiText* message, std::intptr_t argument);

/**
 * Told about the life of the pop-up it goes with. Nothing in the game
 * implements it yet; the board calls it whenever a request carries one.
 */
class cNotificationControl {
public:
    virtual ~cNotificationControl() = default;
    /** The panel's position change of this frame. */
    virtual void onMove(const Engine::cVector2& delta) = 0;
    /** The slide-in ended. */
    virtual void onShown() = 0;
    /** After the pop-up was drawn. */
    virtual void onRender() = 0;
    /** The slide-out ended. */
    virtual void onHidden() = 0;
};

/** What a caller asks of the board: an achievement to complete or a notice to show. */
struct cNotificationRequest {
    /** 0 to 25 achievements, 26 to 33 pop-up-only notices. */
    std::int32_t id = 0;
    cNotificationControl* control = nullptr;
    /** When set, completing an achievement neither saves the game nor reports to the store. */
    std::uint8_t skipReport = 0;
    cNotificationTextFiller textFiller = nullptr;
    /** An amount, or the address of the object that asked. */
    std::intptr_t argument = 0;
};

/** Names of the pop-up-only notices, ids 26 to 33; the first board fills it. */
extern std::map<std::int32_t, std::string> g_notificationNames;
/** Fills g_notificationNames when it is empty. */
void loadNotificationNames();

/** Whether the request's id is an achievement id (held by the achievement table). */
bool isAchievementRequest(const cNotificationRequest& request);
/** Passes a new percentage to the achievement's event record, when there is one. */
void updateAchievementEvent(std::int32_t id, float percent);

/**
 * The game's notice board: achievement progress, kept in the engine's
 * achievement store and mirrored into the achievement events, and the
 * pop-ups that announce completed achievements, gifts and purchases. Pop-ups
 * come one at a time, in the order asked for: each slides from the hidden
 * start to the shown target, holds, and slides back. Composite achievement 18
 * follows 15 to 17, and 23 follows 19 to 22. The game state owns the one
 * board.
 */
class cNotification {
public:
    /** Pop-up states. */
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kSlidingIn = 1;
    static constexpr std::int32_t kHolding = 2;
    static constexpr std::int32_t kSlidingOut = 3;
    static constexpr float kDefaultIdleTime = 2.0f;
    static constexpr std::int32_t kDefaultWidth = 400;
    static constexpr const char* kFileName = "common/notifications.xml";

    /** A queued or current pop-up (the request without its skip flag). */
    struct sPopup {
        std::int32_t id = 0;
        cNotificationControl* control = nullptr;
        cNotificationTextFiller textFiller = nullptr;
        std::intptr_t argument = 0;
    };

    /** Reads "common/notifications.xml" and builds the panel. */
    cNotification();
    virtual ~cNotification();

    /** Completes an achievement (at most once) with its pop-up, or queues a notice. */
    void completeAchievement(cNotificationRequest request);
    /** Raises an achievement's progress; a lower or equal value changes nothing, 100 completes it. */
    void setAchievementProgress(std::int32_t id, float percent);
    /** The store's percentage (-1 without its profile back end); 0 for an id without an achievement name. */
    std::int32_t getAchievementProgress(std::int32_t id) const;
    bool isAchievementDone(std::int32_t id) const { return getAchievementProgress(id) >= 100; }
    /** Per-frame step of the pop-up (seconds). */
    void update(float dt);
    void render();
    /** Nothing of the board is kept between runs. */
    void save() {}
    /** Drops the pop-ups still waiting; the one up stays. */
    void clearQueue() { m_queue.clear(); }
    /** Drops the pop-ups waiting and takes the one up away at once. */
    void clearAll();

    std::int32_t getState() const { return m_state; }
    const Engine::cVector2& getPopupPosition() const { return m_position; }
    const std::deque<sPopup>& getQueue() const { return m_queue; }
    const sPopup& getCurrent() const { return m_current; }
    const guiManager& getManager() const { return *m_manager; }
    float getIdleTime() const { return m_idleTime; }

private:
    void loadPopups(float dt);
    /** Takes the first request and builds its pop-up; a request without one is dropped. */
    void startNextPopup();
    const Engine::iXML* findPopupNode(std::int32_t id) const;
    void stepPopup(float dt);
    void applyOffset();

    Engine::iXML* m_document = nullptr;
    std::int32_t m_state = kIdle;
    float m_holdLeft = 0.0f;
    float m_idleTime = kDefaultIdleTime;
    Engine::cVector2 m_speed;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    Engine::cVector2 m_position;
    std::unique_ptr<guiManager> m_manager;
    std::deque<sPopup> m_queue;
    /** Owned by the widget manager; null without the file. */
    cNotificationBack* m_background = nullptr;
    sPopup m_current;

public:
    cNotification(const cNotification&) = delete;
    cNotification& operator=(const cNotification&) = delete;
};
