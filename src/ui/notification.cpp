/*
 * Runs the notice board. Achievement progress is kept in the engine's achievement store and
 * mirrored into the matching event records, and pop-ups are queued and shown one at a time.
 * completeAchievement and setAchievementProgress call each other: completing one achievement
 * raises the composite ones, and a raise to 100 percent goes back through completeAchievement.
 * Each frame, update starts the next queued pop-up when the board is idle, then steps it through
 * sliding in, holding and sliding out, with the widget manager's offset following the position.
 * The panel and the pop-up nodes come from one XML document that is held until destruction.
 */
#include "ui/notification.h"

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "mathutil.h"
#include "menus/achievementevent.h"
#include "menus/eventmanager.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "ui/notificationback.h"
#include "xml.h"

#include "safeguards.h"

// Filled by loadNotificationNames; an id found neither here nor in the achievement table has no
// pop-up node.
std::map<std::int32_t, std::string> g_notificationNames;

namespace {

// Widget ids of the board's manager.
constexpr std::int32_t kBackgroundId = 0;
constexpr std::int32_t kImageId = 1;
constexpr std::int32_t kTitleId = 2;
constexpr std::int32_t kMessageId = 3;

// Ids of the two composite achievements.
constexpr std::int32_t kTotalSupremacy = 18;
constexpr std::int32_t kMessenger = 23;

const std::string* achievementName(std::int32_t id)
{
    const auto it = g_achievementNames.find(id);
    return it != g_achievementNames.end() ? &it->second : nullptr;
}

// Event records are found by the name that getAchievementName gives; without an event manager the
// result is null.
cEventInfo* findEvent(std::int32_t id) { return g_eventManager != nullptr ? g_eventManager->findEventByName(getAchievementName(id)) : nullptr; }

cAchievementEventInfo* findAchievementEvent(std::int32_t id) { return dynamic_cast<cAchievementEventInfo*>(findEvent(id)); }

} // namespace

void loadNotificationNames()
{
    // A map that is already filled is left alone, so every board's constructor can call this.
    if (!g_notificationNames.empty())
        return;
    g_notificationNames = {
        {26, "START_EFECTIVE_DEFENSE_ACTION"},    {27, "NOTIFICATION_START_BONUS_ACTION"},
        {28, "NOTIFICATION_BUY_STARS"},           {29, "NOTIFICATION_BUY_COINS"},
        {30, "NOTIFICATION_START_BEGINNERS_PACK"}, {31, "NOTIFICATION_BUY_BEGINNERS_PACK"},
        {32, "NOTIFICATION_RECIEVE_X_STARS"},     {33, "NOTIFICATION_RECIEVE_X_COINS"},
    };
}

bool isAchievementRequest(const cNotificationRequest& request) { return achievementName(request.id) != nullptr; }

void updateAchievementEvent(std::int32_t id, float percent)
{
    cAchievementEventInfo* event = findAchievementEvent(id);
    // An unchanged percentage returns here, so the event is not queued again as changed.
    if (event == nullptr || static_cast<float>(event->getProgress()) == percent)
        return;
    // The stored progress is truncated: 66.67 is stored as 66.
    event->setProgress(Engine::truncateToInt(percent));
    const bool complete = percent == 100.0f;
    // An event without a reward is completed at 100 and returns before any change is queued; below
    // 100 it is marked old.
    if (event->getRewardType() == cAchievementEventInfo::kRewardNone) {
        if (complete) {
            event->complete();
            return;
        }
        event->setOld(true);
    } else {
        // The reward waits, shown as new, until the player collects it.
        event->setOld(!complete);
    }
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(event, cEventManager::kChangeChanged);
}

cNotification::cNotification() : m_manager(std::make_unique<guiManager>())
{
    loadNotificationNames();
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        m_document = resources->getXML(kFileName);
    // Without the document every field keeps its default and there is no background, so every
    // pop-up is later dropped.
    if (m_document != nullptr) {
        gfxReadFloat(*m_document, L"idle_time", m_idleTime);
        gfxReadVector(*m_document, L"speed", m_speed);
        gfxReadVector(*m_document, L"start", m_start);
        gfxReadVector(*m_document, L"target", m_target);
        m_position = m_start;
        if (Engine::xmlChild(m_document, "background") != nullptr) {
            m_background = new cNotificationBack(kBackgroundId, m_document, "background");
            m_manager->addObject(m_background);
        }
    }
    applyOffset();
}

cNotification::~cNotification()
{
    // The document stays cached by the resource manager; only this board's use of it ends.
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

std::int32_t cNotification::getAchievementProgress(std::int32_t id) const
{
    const std::string* name = achievementName(id);
    if (name == nullptr)
        return 0;
    Engine::cAchievementsSystem* store = Engine::getAchievementsSystem();
    // A missing store gives -1, which is below any percentage of 0 or more, so
    // setAchievementProgress still goes ahead.
    return store != nullptr ? store->getValue(*name) : -1;
}

void cNotification::completeAchievement(cNotificationRequest request)
{
    const sPopup popup{request.id, request.control, request.textFiller, request.argument};
    // An id that is not an achievement is only queued as a pop-up.
    if (!isAchievementRequest(request)) {
        m_queue.push_back(popup);
        return;
    }
    // An achievement without an event record, or whose stored progress has already reached 100, is
    // ignored along with its pop-up.
    if (findEvent(request.id) == nullptr || getAchievementProgress(request.id) >= 100)
        return;
    // With skipReport at 0 the game is saved first, and then the store is told the achievement is
    // at 100.
    if (request.skipReport == 0) {
        if (g_gameState != nullptr)
            g_gameState->saveGame();
        // achievementName cannot be null here, because isAchievementRequest passed above.
        if (Engine::cAchievementsSystem* store = Engine::getAchievementsSystem())
            store->setProgress(*achievementName(request.id), 100);
    }
    updateAchievementEvent(request.id, 100.0f);
    m_queue.push_back(popup);

    if (request.id != kTotalSupremacy) {
        // Each completed part counts 1: with 2 of achievements 15 to 17 done, 18 gets 200 / 3 =
        // 66.67 percent.
        const int done = isAchievementDone(15) + isAchievementDone(16) + isAchievementDone(17);
        setAchievementProgress(kTotalSupremacy, static_cast<float>(done * 100) / 3.0f);
    }
    if (request.id != kMessenger) {
        // With 3 of achievements 19 to 22 done, 23 gets 300 * 0.25 = 75 percent; with all four
        // done it gets 100, which completes 23 through setAchievementProgress.
        const int done = isAchievementDone(19) + isAchievementDone(20) + isAchievementDone(21) + isAchievementDone(22);
        setAchievementProgress(kMessenger, static_cast<float>(done * 100) * 0.25f);
    }
}

void cNotification::setAchievementProgress(std::int32_t id, float percent)
{
    // Progress only rises: a stored 50 with 40 asked returns before the store or the event is
    // touched.
    if (static_cast<float>(getAchievementProgress(id)) >= percent)
        return;
    if (percent >= 100.0f) {
        // Completion uses a default request, so skipReport is 0 and the game is saved and the
        // store is told.
        cNotificationRequest request;
        request.id = id;
        completeAchievement(request);
        return;
    }
    if (const std::string* name = achievementName(id))
        if (Engine::cAchievementsSystem* store = Engine::getAchievementsSystem())
            store->setProgress(*name, Engine::truncateToInt(percent));
    updateAchievementEvent(id, percent);
}

void cNotification::update(float dt) { loadPopups(dt); }

void cNotification::loadPopups(float dt)
{
    // A pop-up started in this frame is also stepped in this frame; if startNextPopup dropped it,
    // the state is still idle and nothing is stepped.
    if (m_state == kIdle) {
        if (m_queue.empty())
            return;
        startNextPopup();
    }
    if (m_state != kIdle)
        stepPopup(dt);
    applyOffset();
}

const Engine::iXML* cNotification::findPopupNode(std::int32_t id) const
{
    std::string name;
    // Achievement names are checked before the names of pop-up-only notices.
    if (const std::string* achievement = achievementName(id))
        name = *achievement;
    else if (const auto it = g_notificationNames.find(id); it != g_notificationNames.end())
        name = it->second;
    const Engine::iXML* items = Engine::xmlChild(m_document, "items");
    if (items == nullptr)
        return nullptr;
    const std::wstring wide = toWString(name);
    Engine::iXML* item = nullptr;
    // The first item whose "name" attribute matches wins, and its "pop_up" child is returned.
    for (std::size_t i = 0; items->getChildAt(i, item); ++i)
        if (item != nullptr && item->getAttribute(L"name") == wide)
            return Engine::xmlChild(item, "pop_up");
    return nullptr;
}

void cNotification::startNextPopup()
{
    m_current = m_queue.front();
    m_queue.pop_front();
    // The previous pop-up's widgets are removed before the next one is built; the background
    // widget stays.
    m_manager->deleteObject(kImageId);
    m_manager->deleteObject(kTitleId);
    m_manager->deleteObject(kMessageId);
    // Without its panel a pop-up would be bare text over the game: drop it.
    const Engine::iXML* popup = m_background != nullptr ? findPopupNode(m_current.id) : nullptr;
    if (popup == nullptr) {
        m_current = sPopup();
        return;
    }
    m_state = kSlidingIn;
    std::int32_t width = kDefaultWidth;
    gfxReadInt(*popup, L"width", width);
    m_background->setWidth(width);
    // With a width of 400, x becomes -200; applyOffset then adds half the screen width, which
    // centres the panel.
    m_start.x = m_target.x = m_position.x = -0.5f * static_cast<float>(width);
    m_manager->addObject(new guiImage(kImageId, popup, "image"));
    m_manager->addObject(new guiText(kTitleId, popup, "title"));
    m_manager->addObject(new guiText(kMessageId, popup, "message"));
}

void cNotification::stepPopup(float dt)
{
    const Engine::cVector2 before = m_position;
    m_manager->update(dt);
    // The filler runs every frame, and gets null when widget 3 is not a guiText.
    if (m_current.textFiller != nullptr)
        m_current.textFiller(dynamic_cast<guiText*>(m_manager->getObject(kMessageId)), m_current.argument);
    // A slide whose speed does not carry it towards its goal (or a hold time
    // that is not a number) would never end and would hold back every later
    // pop-up: such a slide or hold ends at once.
    if (m_state == kSlidingIn) {
        m_position += m_speed * dt;
        // The slide-in ends once y reaches the target, and the position snaps to it so no
        // overshoot remains; the hold then starts from idle_time.
        if (m_position.y >= m_target.y || !(m_speed.y > 0.0f)) {
            if (m_current.control != nullptr)
                m_current.control->onShown();
            m_state = kHolding;
            m_position = m_target;
            m_holdLeft = m_idleTime;
        }
    } else if (m_state == kHolding) {
        m_holdLeft -= dt;
        if (!(m_holdLeft > 0.0f))
            m_state = kSlidingOut;
    } else if (m_state == kSlidingOut) {
        m_position -= m_speed * dt;
        if (m_position.y <= m_start.y || !(m_speed.y > 0.0f)) {
            m_state = kIdle;
            m_position = m_start;
            if (m_current.control != nullptr)
                m_current.control->onHidden();
            // Cleared so that the onMove below is not called after onHidden.
            m_current.control = nullptr;
        }
    }
    // The delta is measured from the position at the start of this frame, so it includes any snap
    // to the target or the start.
    if (m_current.control != nullptr)
        m_current.control->onMove(m_position - before);
}

void cNotification::clearAll()
{
    m_queue.clear();
    // When idle there is no current pop-up to hide.
    if (m_state == kIdle)
        return;
    m_state = kIdle;
    m_position = m_start;
    applyOffset();
    if (m_current.control != nullptr)
        m_current.control->onHidden();
    m_current = sPopup();
}

// Positions are relative to the horizontal centre of the screen: x -200 on an 800-wide screen
// draws at 200.
void cNotification::applyOffset() { m_manager->setOffset(m_position.x + static_cast<float>(g_screenWidth / 2), m_position.y); }

void cNotification::render()
{
    // Nothing is drawn when idle, even though the background widget stays in the manager.
    if (m_state == kIdle)
        return;
    m_manager->render();
    if (m_current.control != nullptr)
        m_current.control->onRender();
}
