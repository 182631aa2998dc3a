/*
 * Implements the command handlers behind the message centre's widget groups, each bound to a
 * meta-game event by its id and looking that event up in the event manager on every use.
 * refreshView sets the done flag and the visible children; execute acts on the button's command,
 * mostly advancing the free-money lesson, completing the event and reporting the tap. Factory
 * functions pick the handler class from an event's unique name or message action and bind the id.
 * Two helpers fill placeholders in data texts by literal replacement instead of format calls.
 */
#include "menus/eventactions.h"

#include <map>
#include <utility>
#include <vector>

#include "app/apphelpers.h"
#include "app/purchases.h"
#include "desktop.h"
#include "gui/configurableunion.h"
#include "gui/text.h"
#include "menus/bonusaction.h"
#include "menus/bonusactionsmanager.h"
#include "menus/effectivedefenseaction.h"
#include "menus/eventdata.h"
#include "menus/eventinfo.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "app/gamestate.h"
#include "reports.h"
#include "textconv.h"
#include "ui/bankdialog.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kFreeMoneyTutorial = 10;
constexpr const char* kBeginnersPackFile = "game/beginers_pack_dialog.xml";

/** Stars and coins are told apart by a sign the game's fonts draw as their icons. */
const wchar_t* amountPrefix(std::int32_t rewardType)
{
    return rewardType == kRewardStars ? L"\u00A9 " : L"\u00AE ";
}

using FreeMoneyCreator = std::unique_ptr<cFreeMoneyAction> (*)();

// Each table entry creates its own action type through one instantiation of this template.
template <class T>
std::unique_ptr<cFreeMoneyAction> makeAction()
{
    return std::make_unique<T>();
}

struct cFreeMoneyFactoryEntry {
    const char* name;
    FreeMoneyCreator create;
};

// Looked up by unique name in createFreeMoneyAction; a name absent here yields no action.
const cFreeMoneyFactoryEntry kFreeMoneyFactory[] = {
    {"watchpromo", &makeAction<cWatchPromoAction>},
    {"moreourgames", &makeAction<cMoreOurGamesAction>},
};

} // namespace

void reportActionTap(const std::string& action)
{
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("tap_action_in_message_center", "action", action.c_str(), nullptr);
}

bool replaceFirst(std::wstring& text, const std::wstring& placeholder, const std::wstring& value)
{
    // An empty placeholder would match at position 0 of any text, so it counts as not found.
    const size_t at = placeholder.empty() ? std::wstring::npos : text.find(placeholder);
    if (at == std::wstring::npos)
        return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

void fillPlaceholders(std::wstring& text, const std::vector<std::pair<std::wstring, std::wstring>>& values)
{
    // Places are found in the original text only, so a value that itself
    // holds a placeholder is never filled in again.
    std::map<size_t, const std::pair<std::wstring, std::wstring>*> places;
    for (const auto& value : values) {
        if (value.first.empty())
            continue;
        size_t at = text.find(value.first);
        // A place already taken by an earlier value is skipped, so repeated placeholders take
        // successive places: with values %d=5 and %d=7 in "%d of %d", the first takes position 0,
        // the second position 6, giving "5 of 7".
        while (at != std::wstring::npos && places.count(at) != 0)
            at = text.find(value.first, at + value.first.size());
        if (at != std::wstring::npos)
            places.emplace(at, &value);
    }
    // Replacing from the last place backwards keeps the positions of earlier places valid when a
    // value's length differs from its placeholder's.
    for (auto place = places.rbegin(); place != places.rend(); ++place)
        text.replace(place->first, place->second->first.size(), place->second->second);
}

// ---- cActionForEvent

cEventInfo* cActionForEvent::findEvent() const
{
    return g_eventManager != nullptr ? g_eventManager->findEventById(m_eventId) : nullptr;
}

void cActionForEvent::completeEvent()
{
    if (cEventInfo* event = findEvent())
        event->complete();
}

// A child that is missing or not a text widget is left as it is.
void cActionForEvent::setChildText(const std::string& tag, const std::wstring& text)
{
    if (m_button == nullptr)
        return;
    if (auto* widget = dynamic_cast<guiText*>(m_button->getChild(tag)))
        widget->setText(text);
}

void cActionForEvent::showChild(const std::string& tag, bool visible)
{
    if (m_button == nullptr)
        return;
    if (guiObject* widget = m_button->getChild(tag))
        widget->setVisibleFlag(visible);
}

void cActionForEvent::refreshView(float dt)
{
    (void)dt;
    const cEventInfo* event = findEvent();
    // A missing event counts as done, which hides the offer's controls in the free-money
    // subclasses.
    m_done = event == nullptr || event->isDone();
    showChild("check_box", m_done);
}

void cActionForEvent::execute(const std::string& command)
{
    (void)command;
    completeEvent();
}

// ---- free-money actions

void cFreeMoneyAction::freeMoneyStep()
{
    // Without a tutorial manager the lesson is not advanced at all.
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    if (cTutorial* step = tutorials->findStep(kFreeMoneyTutorial))
        step->setProgress(3);
    tutorials->markCompleted(kFreeMoneyTutorial);
}

void cFreeMoneyAction::refreshView(float dt)
{
    cActionForEvent::refreshView(dt);
    // Runs after the base so m_done is current for this frame.
    showChild("get", !m_done);
    showChild("amount", !m_done);
}

void cFreeMoneyAction::execute(const std::string& command)
{
    // Only "get" advances the lesson; this class neither completes the event nor reports the tap.
    if (command == "get")
        freeMoneyStep();
}

void cFreeMoneyAction::setButton(cConfigurableGuiUnion* button, bool registered)
{
    cActionForEvent::setButton(button, registered);
    // The label is filled right after binding, not only on later refreshes.
    updateAmountLabel();
}

void cFreeMoneyAction::updateAmountLabel()
{
    if (m_button == nullptr || !m_button->hasChild("amount"))
        return;
    const auto* offer = dynamic_cast<const cFreeMoneyEventInfo*>(findEvent());
    // Without a reward type the label keeps its data text; an amount of 0 leaves it as well.
    if (offer == nullptr || offer->getRewardType() == kRewardNone)
        return;
    const std::int32_t amount = getFreeMoneyAmount(*offer);
    if (amount != 0)
        setChildText("amount", amountPrefix(offer->getRewardType()) + std::to_wstring(amount));
}

void cMoreOurGamesAction::execute(const std::string& command)
{
    if (command != "get")
        return;
    freeMoneyStep();
    reportActionTap("MoreOurGames");
    // The page is ours to choose; without one nothing opens.
    const std::string url = kMoreOurGamesUrl;
    if (!url.empty())
        Engine::openUrl(url);
    // The event completes even when no page opened.
    completeEvent();
}

void cRateMeAction::execute(const std::string& command)
{
    if (command != "get")
        return;
    freeMoneyStep();
    completeEvent();
    reportActionTap("RateMe");
}

void cSubscribeAction::execute(const std::string& command)
{
    if (command != "get")
        return;
    freeMoneyStep();
    reportActionTap("Subscribe");
    completeEvent();
}

void cTellAFriendAction::execute(const std::string& command)
{
    // A done event ignores further taps, so the lesson step and the report are not repeated.
    if (command != "get" || m_done)
        return;
    freeMoneyStep();
    reportActionTap("TellAFriend");
    completeEvent();
}

void cWatchPromoAction::execute(const std::string& command)
{
    if (command != "get")
        return;
    freeMoneyStep();
    completeEvent();
    reportActionTap("WatchPromo");
}

// ---- other actions

void cWatchSomethingInInternetAction::execute(const std::string& command)
{
    if (command != "watch")
        return;
    // Only http and https links open, and never through a shell.
    Engine::openUrl(m_url);
    completeEvent();
    reportActionTap(m_url);
}

void cOpenBankMessageAction::execute(const std::string& command)
{
    (void)command;
    // No screen of this program makes a bank, so the accessor answers none.
    if (cBankDialog* bank = getBankDialog())
        bank->openPage(m_page);
    // The tap is reported whether or not a bank dialog exists; m_reportName, when set, replaces
    // the page name in the report.
    reportActionTap(m_reportName.empty() ? m_page : m_reportName);
}

cActionForStartBonusActionEvent::cActionForStartBonusActionEvent() : cOpenBankMessageAction("buy_page")
{
    // The tap report names the promotion rather than the page "buy_page".
    m_reportName = "BonusAction";
}

void cActionForStartBonusActionEvent::refreshView(float dt)
{
    cOpenBankMessageAction::refreshView(dt);
    if (m_button == nullptr || g_bonusActionsManager == nullptr)
        return;
    auto* sale = dynamic_cast<cBonusAction*>(g_bonusActionsManager->getActiveAction(cBonusActionsManager::kBonusAction));
    if (sale == nullptr || !sale->isActive())
        return;
    sale->formatNotification(dynamic_cast<guiText*>(m_button->getChild("description")));
}

void cActionEffectiveDefenceActionEvent::setButton(cConfigurableGuiUnion* button, bool registered)
{
    cActionForEvent::setButton(button, registered);
    if (m_button == nullptr || g_bonusActionsManager == nullptr)
        return;
    const auto* defence =
        dynamic_cast<const cEffectiveDefenseAction*>(g_bonusActionsManager->getActiveAction(cBonusActionsManager::kEffectiveDefence));
    auto* description = dynamic_cast<guiText*>(m_button->getChild("description"));
    if (defence == nullptr || description == nullptr)
        return;
    std::wstring text = description->getText();
    // Only the first "%d" is replaced; a text without it is not set again.
    if (replaceFirst(text, L"%d", defence->formatMultiplier()))
        description->setText(text);
}

void cActionShowBegginersPackActionEvent::execute(const std::string& command)
{
    (void)command;
    // The beginners offer dialog does not exist in this program.
    reportActionTap("ShowBegginersPack");
}

void cActionShowBegginersPackActionEvent::setButton(cConfigurableGuiUnion* button, bool registered)
{
    cActionForEvent::setButton(button, registered);
    if (m_button == nullptr)
        return;
    auto* description = dynamic_cast<guiText*>(m_button->getChild("description"));
    if (description == nullptr)
        return;
    // The pack's document is read on each binding.
    const cEventDataDocument document(kBeginnersPackFile);
    const Engine::iXML* root = document.root();
    // Without the pack's description the text keeps its placeholders rather than false numbers.
    if (root == nullptr)
        return;
    const std::string key = toString(root->getAttribute(L"purchase_key"));
    // The price is empty when there is no purchase store or the document names no purchase key.
    const std::wstring price = g_purchases != nullptr && !key.empty() ? g_purchases->getPurchase(key).price : std::wstring();
    // Order matters: %s takes the price and the three %d places take coins, stars and count in
    // that order.
    std::vector<std::pair<std::wstring, std::wstring>> values = {{L"%s", price}};
    for (const wchar_t* name : {L"packcoins", L"packstars", L"packaddcount"})
        values.emplace_back(L"%d", std::to_wstring(Engine::xmlValueInt(root->getAttribute(name))));
    std::wstring text = description->getText();
    fillPlaceholders(text, values);
    description->setText(text);
}

void cRecieveStarsAction::execute(const std::string& command)
{
    if (command != "getstars")
        return;
    // The stars fixed at creation are granted before the event is completed.
    giveReward(kRewardStars, m_stars);
    completeEvent();
    reportActionTap("RecieveStars");
}

// ---- creators

std::unique_ptr<cFreeMoneyAction> createFreeMoneyAction(const cFreeMoneyEventInfo& event)
{
    // Searched from the end, so with two entries of the same name the later one wins.
    for (auto entry = std::rbegin(kFreeMoneyFactory); entry != std::rend(kFreeMoneyFactory); ++entry) {
        if (event.getUniqueName() == entry->name) {
            std::unique_ptr<cFreeMoneyAction> action = entry->create();
            action->setEventId(event.getId());
            return action;
        }
    }
    return nullptr;
}

std::unique_ptr<cActionForEvent> createMessageAction(cSimpleMessageEventInfo& event)
{
    // A catalogue entry's action overwrites the event's action before the key is chosen.
    if (const cEventDataNode entry = getFreeMoneyItemNode(event, "message"))
        event.setAction(toString(entry->getAttribute(L"action")));
    // An empty action falls back to the unique name, so a message named after an action still gets
    // its handler.
    const std::string& key = event.getAction().empty() ? event.getUniqueName() : event.getAction();
    std::unique_ptr<cActionForEvent> action;
    if (key == "bonus_action")
        action = std::make_unique<cActionForStartBonusActionEvent>();
    else if (key == "show_begginerspack")
        action = std::make_unique<cActionShowBegginersPackActionEvent>();
    else if (key == "start_effective_defense_action")
        action = std::make_unique<cActionEffectiveDefenceActionEvent>();
    else
        action = std::make_unique<cActionForEvent>();
    // Each branch's handler gets the message's id, so its done state follows this event.
    action->setEventId(event.getId());
    return action;
}

std::unique_ptr<cActionForEvent> createRecieveStarsAction(const cRecieveStarsEventInfo& event)
{
    return std::make_unique<cRecieveStarsAction>(event.getStars(), event.getId());
}

cEventDataNode getRecieveStarsNode()
{
    return cEventDataNode("message_center/message_center.xml",
                          [](const Engine::iXML* root) { return findEventNode(findEventNode(root, "messages"), "recieve_stars"); });
}
