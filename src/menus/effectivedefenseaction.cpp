/*
 * Runs a bonus that turns on for one check when the profile's consecutive defeat count equals the
 * configured count and the cool-down has run out. Each check first stops a running bonus, which
 * restarts the cool-down for a full period, so the bonus lasts until the next check. The finish
 * time and active flag go to the profile in save and come back in restore, which load calls once
 * the settings are valid. Starting asks the notifications board for a pop-up whose text gets the
 * money multiplier through a filler callback.
 */
#include "menus/effectivedefenseaction.h"

#include <locale>
#include <sstream>

#include "app/gamestate.h"
#include "gui/text.h"
#include "profile.h"
#include "trace.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kCountdownKey = "bonus_effective_defence_countdown";
constexpr const char* kActiveKey = "is_active_effective_defence_action";
constexpr const char* kDefeatsKey = "continuos_defeat_count";

void fillDefenceText(guiText* text, std::intptr_t owner)
{
    // owner carries the action's address, set as the request argument in start; 0 means there is
    // no action to format with.
    if (owner != 0)
        reinterpret_cast<cEffectiveDefenseAction*>(owner)->formatNotification(text);
}

} // namespace

bool cEffectiveDefenseAction::load(const Engine::iXML& node)
{
    const Engine::iXML* condition = Engine::xmlChild(&node, "condition");
    const Engine::iXML* action = Engine::xmlChild(&node, "action");
    if (condition == nullptr || action == nullptr) {
        Engine::trace("(EE) Effective defence without \"condition\" or \"action\": not run");
        return false;
    }
    m_repeatMissionCount = Engine::xmlValueInt(condition->getAttribute(L"repeat_mission_count"));
    m_period = Engine::xmlValueFloat(condition->getAttribute(L"period"));
    const std::wstring& multiplier = action->getAttribute(L"bonus_money_multiplier");
    // An empty attribute keeps the multiplier at 1.
    if (!multiplier.empty())
        m_bonusMoneyMultiplier = Engine::xmlValueFloat(multiplier);
    // Without a period the bonus would start again at the check after it stopped.
    if (!(m_period > 0.0f)) {
        Engine::trace("(EE) Effective defence with a period not above 0: not run");
        return false;
    }
    restore();
    return true;
}

void cEffectiveDefenseAction::restore()
{
    if (g_gameState == nullptr)
        return;
    long long finish = 0;
    readProfileSeconds(kCountdownKey, finish);
    // The stored flag only ever sets m_active here, never clears it.
    if (Engine::cProfile::getInt(kActiveKey, 0) != 0)
        m_active = true;
    m_countdown.setFinishTime(finish);
}

void cEffectiveDefenseAction::check()
{
    if (m_active)
        stop();
    // The defeat count must match exactly: with a count of 3, four defeats in a row start nothing.
    if (m_countdown.getRemaining() <= 0.0f && Engine::cProfile::getInt(kDefeatsKey, 0) == m_repeatMissionCount) {
        m_countdown.start(m_period);
        start();
    }
}

void cEffectiveDefenseAction::start()
{
    cBonusActionBase::start();
    if (cNotification* board = getNotifications()) {
        cNotificationRequest request;
        request.id = kPopupId;
        request.textFiller = &fillDefenceText;
        request.argument = reinterpret_cast<std::intptr_t>(this);
        board->completeAchievement(request);
    }
    announcePromotionEvent(kEventName);
    reportPromotionStart("effective_defense");
}

void cEffectiveDefenseAction::stop()
{
    cBonusActionBase::stop();
    m_countdown.start(m_period);
    withdrawPromotionEvent(kEventName);
}

void cEffectiveDefenseAction::save()
{
    Engine::cProfile::setLongLong(kCountdownKey, m_countdown.getFinishTime());
    Engine::cProfile::setInt(kActiveKey, m_active ? 1 : 0);
}

void cEffectiveDefenseAction::formatNotification(guiText* text)
{
    if (text == nullptr)
        return;
    std::wstring result = text->getText();
    const size_t at = result.find(L"%d");
    if (at == std::wstring::npos)
        return;
    result.replace(at, 2, formatMultiplier());
    text->setText(result);
}

std::wstring cEffectiveDefenseAction::formatMultiplier() const
{
    std::wostringstream multiplier;
    // The classic locale keeps a point as the decimal separator whatever the user's locale, so 1.5
    // never prints as 1,5.
    multiplier.imbue(std::locale::classic());
    multiplier << m_bonusMoneyMultiplier;
    return multiplier.str();
}
