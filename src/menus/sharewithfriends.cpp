/*
 * Loads the share offer's settings from the defaults file and runs its life. The countdown starts
 * at "hours" times 3600 seconds, and the bonus table maps each child's "name" to its "reward".
 * Stored offers reload the same settings, then restore the saved finish time that save writes
 * back. Each update completes the offer once time is up or no listed offer is still open.
 * Completing changes the open ones back and pays the stars only while time remains.
 */
#include "menus/sharewithfriends.h"

#include <cmath>

#include "menus/eventdata.h"
#include "menus/eventmanager.h"
#include "textconv.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

// The listed offers as events; a name without one counts as taken.
template <class F>
void forEachOpenOffer(const std::map<std::string, std::int32_t>& table, F&& visit)
{
    if (g_eventManager == nullptr)
        return;
    for (const auto& entry : table) {
        cEventInfo* offer = g_eventManager->findEventByName(entry.first);
        if (offer != nullptr && !offer->isDone())
            visit(*offer);
    }
}

} // namespace

void loadShareWithFriendsSettings(cShareWithFriendsEvent& offer)
{
    const cEventDataDocument document(cEventManager::kDefaultEventsFile);
    const Engine::iXML* settings = findEventNode(document.root(), "share_with_friends");
    if (settings == nullptr)
        return;
    const float seconds = Engine::xmlValueFloat(settings->getAttribute(L"hours")) * 3600.0f;
    // For example, "1.5" hours gives 5400 seconds; a non-finite product starts a countdown of 0.
    offer.m_countdown.start(std::isfinite(seconds) ? seconds : 0.0f);
    offer.m_reward = Engine::xmlValueInt(settings->getAttribute(L"reward"));
    Engine::iXML* entry = nullptr;
    // Children are read until getChildAt fails, and a repeated name keeps the last reward read.
    for (size_t i = 0; settings->getChildAt(i, entry); ++i)
        offer.m_bonusTable[toString(entry->getAttribute(L"name"))] = Engine::xmlValueInt(entry->getAttribute(L"reward"));
}

cShareWithFriendsEvent::cShareWithFriendsEvent(const Engine::iXML& element) : cEventInfo(element)
{
    loadShareWithFriendsSettings(*this);
    m_countdown.setFinishTime(Engine::xmlValueLongLong(element.getAttribute(L"finish_time")));
}

void cShareWithFriendsEvent::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.setAttribute(L"finish_time", std::to_wstring(m_countdown.getFinishTime()));
}

void cShareWithFriendsEvent::update(float dt)
{
    (void)dt;
    if (m_isDone)
        return;
    // With an empty table, or no time left, the offer completes on this update.
    if (m_countdown.getRemaining() > 0.0f && !m_bonusTable.empty()) {
        bool open = false;
        forEachOpenOffer(m_bonusTable, [&](cEventInfo&) { open = true; });
        if (open)
            return;
    }
    complete();
}

void cShareWithFriendsEvent::complete()
{
    if (m_isDone)
        return;
    cEventInfo::complete();
    forEachOpenOffer(m_bonusTable, [](cEventInfo& offer) {
        g_eventManager->queueEventChange(&offer, cEventManager::kChangeChanged);
    });
    // The stars are paid only when completion comes before the countdown ends, so completing by
    // timeout pays nothing.
    if (m_countdown.getRemaining() > 0.0f)
        giveReward(kRewardStars, m_reward);
}
