/*
 * Turns reward types into grants and pop-ups, and reads, writes and changes the state every event
 * shares. giveReward updates the game state, then asks the notification board for a pop-up whose
 * text showRewardAmount fills with the amount. complete and reset change the flags, then hand the
 * event to the global event manager as a queued change, which its next flush applies.
 */
#include "menus/eventinfo.h"

#include <string>

#include "app/gamestate.h"
#include "gui/text.h"
#include "menus/eventmanager.h"
#include "textconv.h"
#include "ui/notification.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

// Pop-up kinds of the two currencies.
constexpr std::int32_t kStarsPopup = 32;
constexpr std::int32_t kCoinsPopup = 33;

// Without a notification board only the pop-up is skipped; the caller has already granted the
// reward.
void showRewardPopup(std::int32_t popup, std::int32_t amount)
{
    cNotification* board = getNotifications();
    if (board == nullptr)
        return;
    cNotificationRequest request;
    request.id = popup;
    // The request's argument is the amount, so 50 becomes the text "50".
    request.textFiller = &showRewardAmount;
    request.argument = amount;
    board->completeAchievement(request);
}

} // namespace

std::int32_t parseRewardType(const std::wstring& text)
{
    if (text == L"stars")
        return kRewardStars;
    if (text == L"coins")
        return kRewardCoins;
    return kRewardNone;
}

void giveReward(std::int32_t rewardType, std::int32_t amount)
{
    // Any other type, kRewardNone included, grants nothing and shows no pop-up.
    if (rewardType == kRewardStars) {
        cGameState::addStars(amount);
        showRewardPopup(kStarsPopup, amount);
    } else if (rewardType == kRewardCoins) {
        // The sum is taken in 64 bits and held within the balance's range.
        if (g_gameState != nullptr)
            g_gameState->changeCoins(amount);
        showRewardPopup(kCoinsPopup, amount);
    }
}

void showRewardAmount(guiText* text, std::intptr_t amount)
{
    if (text != nullptr)
        text->setText(std::to_wstring(amount));
}

cEventInfo::cEventInfo(const Engine::iXML& element)
    : m_isDone(Engine::xmlValueBool(element.getAttribute(L"is_done"))),
      m_id(Engine::xmlValueUInt(element.getAttribute(L"id"))),
      m_eventType(Engine::xmlValueInt(element.getAttribute(L"event_type"))),
      m_isOld(Engine::xmlValueBool(element.getAttribute(L"is_old"))),
      m_uniqueName(toString(element.getAttribute(L"unique_name")))
{
}

void cEventInfo::save(Engine::cXML& element) const
{
    element.setAttribute(L"id", std::to_wstring(m_id));
    element.setAttribute(L"event_type", std::to_wstring(m_eventType));
    element.setAttribute(L"is_old", m_isOld ? L"1" : L"0");
    element.setAttribute(L"unique_name", toWString(m_uniqueName));
    element.setAttribute(L"is_done", m_isDone ? L"1" : L"0");
}

void cEventInfo::complete()
{
    if (m_isDone)
        return;
    // Set before queueing: queueEventChange calls complete for kind 2 while the event is not done,
    // and this flag stops that from recursing.
    m_isDone = true;
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(this, cEventManager::kChangeDone);
}

void cEventInfo::reset()
{
    // reset has no guard, so each call queues kind 0; a pending entry that already holds a higher
    // kind keeps it.
    m_isDone = false;
    m_isOld = false;
    if (g_eventManager != nullptr)
        g_eventManager->queueEventChange(this, cEventManager::kChangeAdded);
}
