/*
 * Runs the sale promotion. load reads the delays, run time, percent and first-start level from the
 * node, then restore takes the countdown and active flag from the profile. Each update calls
 * check, which stops an active sale when its countdown ends and starts the first sale once enough
 * missions are finished. After that, check starts a new sale whenever the pause countdown ends.
 * start shows a pop-up whose text formatNotification fills, announces the event, saves and
 * reports. stop draws a random pause.
 */
#include "menus/bonusaction.h"

#include <cmath>
#include <sstream>

#include "app/gamestate.h"
#include "gui/text.h"
#include "mathutil.h"
#include "profile.h"
#include "trace.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kCountdownKey = "bonus_action_countdown";
constexpr const char* kActiveKey = "is_active_bonus_action";
constexpr const char* kFinishedMissionsKey = "finish_missions_count";

// A missing or empty attribute leaves the field at its default.
void readFloat(const Engine::iXML* node, const wchar_t* name, float& value)
{
    const std::wstring& text = node->getAttribute(name);
    if (!text.empty())
        value = Engine::xmlValueFloat(text);
}

// The owner is the sale's own address, set as the request argument in start; 0 leaves the text as
// it is.
void fillSaleText(guiText* text, std::intptr_t owner)
{
    if (owner != 0)
        reinterpret_cast<cBonusAction*>(owner)->formatNotification(text);
}

bool replaceFirst(std::wstring& text, const wchar_t* placeholder, const std::wstring& value)
{
    const size_t at = text.find(placeholder);
    if (at == std::wstring::npos)
        return false;
    // Exactly two characters are replaced, the length of "%s" or "%d": "Ends in %s" with "X" gives
    // "Ends in X".
    text.replace(at, 2, value);
    return true;
}

} // namespace

bool cBonusAction::load(const Engine::iXML& node)
{
    const Engine::iXML* condition = Engine::xmlChild(&node, "condition");
    const Engine::iXML* action = Engine::xmlChild(&node, "action");
    if (condition == nullptr || action == nullptr) {
        Engine::trace("(EE) Sale promotion without \"condition\" or \"action\": not run");
        return false;
    }
    readFloat(condition, L"min_start_delay", m_minStartDelay);
    readFloat(condition, L"max_start_delay", m_maxStartDelay);
    readFloat(action, L"percent", m_percent);
    readFloat(action, L"time", m_time);
    const std::wstring& level = action->getAttribute(L"first_start_after_level");
    if (!level.empty())
        m_firstStartAfterLevel = Engine::xmlValueInt(level);
    // A run or pause that is not above 0 would switch the sale every frame,
    // with a pop-up and a save each time.
    if (!(m_time > 0.0f) || !(m_minStartDelay > 0.0f) || !(m_maxStartDelay >= m_minStartDelay)) {
        Engine::trace("(EE) Sale promotion with a time or delay not above 0, or min above max: not run");
        return false;
    }
    std::wostringstream percent;
    // Default stream formatting: 30 gives "30" and 12.5 gives "12.5".
    percent << m_percent;
    m_percentText = percent.str();
    restore();
    return true;
}

void cBonusAction::restore()
{
    // The value stays -1 when the profile holds no countdown, because readProfileSeconds leaves it
    // untouched then.
    long long finish = -1;
    const bool stored = readProfileSeconds(kCountdownKey, finish);
    m_countdown.setFinishTime(finish);
    m_active = Engine::cProfile::getInt(kActiveKey, 0) != 0;
    // A sale that already ran is not waiting any more: were the flag kept from
    // construction, a restored sale would skip its pause and never be saved.
    m_waitingForFirstStart = !m_active && (!stored || finish == -1);
}

void cBonusAction::update(float dt)
{
    (void)dt;
    // The time step is unused; the countdown follows real time.
    check();
}

void cBonusAction::check()
{
    if (m_active) {
        // An active sale runs until its countdown ends, and then its pause begins.
        if (m_countdown.getRemaining() <= 0.0f)
            stop();
    } else if (m_waitingForFirstStart) {
        if (Engine::cProfile::getInt(kFinishedMissionsKey, 0) >= m_firstStartAfterLevel)
            start();
    } else if (m_countdown.getRemaining() <= 0.0f) {
        start();
    }
}

void cBonusAction::start()
{
    m_waitingForFirstStart = false;
    cBonusActionBase::start();
    m_countdown.start(m_time);
    if (cNotification* board = getNotifications()) {
        cNotificationRequest request;
        request.id = kPopupId;
        request.textFiller = &fillSaleText;
        request.argument = reinterpret_cast<std::intptr_t>(this);
        board->completeAchievement(request);
    }
    announcePromotionEvent(kEventName);
    save();
    reportPromotionStart("bonus30");
}

void cBonusAction::stop()
{
    cBonusActionBase::stop();
    // The pause is random between the two delays; with the defaults, that is 86400 to 518400
    // seconds.
    m_countdown.start(Engine::randomFloat(m_minStartDelay, m_maxStartDelay));
    withdrawPromotionEvent(kEventName);
}

void cBonusAction::save()
{
    // Before the first start nothing is written, so a later restore again finds no countdown and
    // keeps waiting for the level.
    if (m_waitingForFirstStart)
        return;
    Engine::cProfile::setLongLong(kCountdownKey, m_countdown.getFinishTime());
    Engine::cProfile::setInt(kActiveKey, m_active ? 1 : 0);
}

void cBonusAction::formatNotification(guiText* text)
{
    if (text == nullptr)
        return;
    // The template is taken from the text the first time only, so later calls format the original
    // placeholders and not an already filled text.
    if (m_textTemplate.empty())
        m_textTemplate = text->getText();
    std::wstring result = m_textTemplate;
    // The percent is put in only when the time placeholder was found.
    if (replaceFirst(result, L"%s", m_countdown.formatRemaining()))
        replaceFirst(result, L"%d", m_percentText);
    text->setText(result);
}
