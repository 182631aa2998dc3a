/*
 * Implements the event kinds that carry their own data: free-money offers, star gifts and
 * messages. A free-money offer reads its reward type, amount and cool-down from its catalogue
 * entry at construction. It starts a real-time countdown when completed and offers itself again
 * from update once that countdown runs out. The stored kinds save the common attributes and then
 * their own. getFreeMoneyItemNode opens a catalogue and keeps it alive with the node it found, and
 * getFreeMoneyAmount lets a running share-with-friends event raise an offer's amount.
 */
#include "menus/eventkinds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/configstring.h"
#include "app/gamestate.h"
#include "desktop.h"
#include "menus/eventdata.h"
#include "menus/eventmanager.h"
#include "menus/sharewithfriends.h"
#include "profile.h"
#include "reports.h"
#include "textconv.h"
#include "ui/dialog.h"
#include "ui/notification.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

constexpr const char* kMessageCenterFile = "message_center/message_center.xml";
constexpr float kSecondsPerHour = 3600.0f;

// Achievements that posting and twittering complete.
constexpr std::int32_t kPostedAchievement = 21;
constexpr std::int32_t kTwittedAchievement = 22;

std::int64_t readFinishTime(const Engine::iXML& element)
{
    return Engine::xmlValueLongLong(element.getAttribute(L"finish_time"));
}

void completeAchievement(std::int32_t id)
{
    cNotification* board = getNotifications();
    if (board == nullptr)
        return;
    cNotificationRequest request;
    request.id = id;
    board->completeAchievement(request);
}

// Seconds since 1970 as the profile's 32-bit "Long" value holds them.
std::int32_t calendarSeconds()
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // Clamped rather than wrapped, so a time past INT32_MAX stays at INT32_MAX instead of turning
    // negative.
    return static_cast<std::int32_t>(std::min<std::int64_t>(now.count(), INT32_MAX));
}

} // namespace

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const std::string& uniqueName) : cEventInfo(kFreeMoney, uniqueName)
{
    loadDescription();
}

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const Engine::iXML& element) : cEventInfo(element)
{
    // Only a done offer has a running cool-down; an offered one leaves its countdown unset, and
    // save writes 0 for it.
    if (m_isDone)
        m_countdown.setFinishTime(readFinishTime(element));
    loadDescription();
}

void cFreeMoneyEventInfo::loadDescription()
{
    const cEventDataNode entry = getFreeMoneyItemNode(*this, "free_page");
    // Without an entry the amount and cool-down stay 0 and the reward type none: completing grants
    // nothing, and update never offers it again.
    if (!entry)
        return;
    m_amount = Engine::xmlValueInt(entry->getAttribute(L"amount"));
    // A cool-down that is not a positive, finite number of hours means the
    // offer is taken for good.
    const float hours = Engine::xmlValueFloat(entry->getAttribute(L"coldown"));
    // For example, "coldown" 0.5 gives 1800 seconds; 0, a negative value, NaN, or an hour count
    // whose seconds overflow to infinity each give 0.
    m_cooldown = std::isfinite(hours * kSecondsPerHour) && hours > 0.0f ? hours * kSecondsPerHour : 0.0f;
    m_rewardType = parseRewardType(entry->getAttribute(L"reward_type"));
}

void cFreeMoneyEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    const std::int64_t finish = m_isDone ? m_countdown.getFinishTime() : 0;
    element.setAttribute(L"finish_time", std::to_wstring(finish));
}

void cFreeMoneyEventInfo::update(float dt)
{
    (void)dt;
    // A cool-down of 0 keeps a done offer done for good; otherwise reset queues kind 0, and the
    // listeners see the offer again after the next flush.
    if (m_isDone && m_cooldown > 0.0f && m_countdown.getRemaining() <= 0.0f)
        reset();
}

void cFreeMoneyEventInfo::complete()
{
    // The guard also keeps the reward from being granted twice; the base call below sets done and
    // queues kind 2.
    if (m_isDone)
        return;
    cEventInfo::complete();
    m_countdown.start(m_cooldown);
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string whereIs = getWhereIs();
        reports->logEventWithParams("use_get_free", "item_id", m_uniqueName.c_str(), "whereis", whereIs.c_str(), nullptr);
    }
    completeByName();
    // The amount is looked up at grant time, so a share-with-friends bonus applies even when it
    // began after this offer was built.
    giveReward(m_rewardType, getFreeMoneyAmount(*this));
}

void cFreeMoneyEventInfo::completeByName()
{
    if (m_uniqueName == "facebookpost") {
        Engine::cProfile::setLong("last_facebook_posted", calendarSeconds());
        completeAchievement(kPostedAchievement);
    } else if (m_uniqueName == "twitter") {
        Engine::cProfile::setLong("last_twitted", calendarSeconds());
        completeAchievement(kTwittedAchievement);
    } else if (m_uniqueName == "rateme" && Engine::cProfile::getInt("rateme_no", 0) == 0) {
        // Only http and https addresses open, and never through a shell.
        const std::string url = getConfigString("RateMeUrl");
        // An unset config string opens nothing.
        if (!url.empty())
            Engine::openUrl(url);
    }
}

cRecieveStarsEventInfo::cRecieveStarsEventInfo(const Engine::iXML& element)
    : cEventInfo(element), m_stars(Engine::xmlValueInt(element.getAttribute(L"stars")))
{
}

void cRecieveStarsEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.setAttribute(L"stars", std::to_wstring(m_stars));
}

cSimpleMessageEventInfo::cSimpleMessageEventInfo(const Engine::iXML& element)
    : cEventInfo(element), m_action(toString(element.getAttribute(L"action")))
{
}

void cSimpleMessageEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.setAttribute(L"action", toWString(m_action));
}

cEventDataNode getFreeMoneyItemNode(const cEventInfo& event, const std::string& catalogue)
{
    const char* file = nullptr;
    const char* section = nullptr;
    if (catalogue == "free_page") {
        file = cFreeMoneyEventInfo::kFreePageFile;
        section = "free_actions";
    } else if (catalogue == "message") {
        file = kMessageCenterFile;
        section = "messages";
    } else {
        return {};
    }
    // findEventNode returns null for a null node, so a missing file or section gives an empty
    // handle, which releases the document at once.
    return cEventDataNode(file, [&](const Engine::iXML* root) { return findEventNode(findEventNode(root, section), event.getUniqueName()); });
}

std::int32_t getFreeMoneyAmount(const cFreeMoneyEventInfo& offer)
{
    const auto* share = g_eventManager != nullptr
                            ? dynamic_cast<const cShareWithFriendsEvent*>(
                                  g_eventManager->findEventByName(cShareWithFriendsEvent::kUniqueName))
                            : nullptr;
    // A done share-with-friends event raises nothing. For example, a table that lists this offer
    // at 500 when its own amount is 100 grants 500 until the share event is done.
    if (share != nullptr && !share->isDone()) {
        const auto& bonus = share->getBonusTable();
        if (const auto it = bonus.find(offer.getUniqueName()); it != bonus.end())
            return it->second;
    }
    return offer.getAmount();
}
