/*
 * Builds the achievements dialog's list of rows, one per achievement event, and keeps it in step
 * with the event manager. The constructor registers the dialog as a listener. From then on,
 * onEvent adds a row for an added achievement event, removes the matching row when one is removed,
 * and refreshes the matching row through its command handler on any other change. Each row is a
 * configurable union loaded from the achievement's "menu_notifications" item, with widgets made by
 * cGuiFactoryForAchievements. cAchievementCommandHandler::updateItem sets its reward text, "get"
 * button, radial bar and completion icons.
 */
#include "menus/achievementsdialog.h"

#include <memory>

#include "gui/buttonex.h"
#include "gui/configurableunion.h"
#include "gui/list.h"
#include "gui/text.h"
#include "menus/achievementevent.h"
#include "trace.h"
#include "ui/radialprogressbar.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

const Engine::iXML* childNode(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

// The prefix put before the reward amount: one glyph for stars, another for coins, and empty for
// any other reward type.
std::wstring rewardSign(std::int32_t rewardType)
{
    if (rewardType == kRewardStars)
        return L"\u00A9 ";
    if (rewardType == kRewardCoins)
        return L"\u00AE ";
    return std::wstring();
}

} // namespace

// ---- the rows' factory and handler

guiObject* cGuiFactoryForAchievements::create(std::int32_t id, const Engine::iXML* node, const std::string& typeName)
{
    // The standard kinds are tried first, so "progress" becomes a radial bar only when the union's
    // factory makes nothing for it and a node is given; any other unknown kind gives null.
    if (guiObject* standard = cGuiFactoryForUnion::create(id, node, typeName))
        return standard;
    if (typeName == "progress" && node != nullptr)
        return new cRadialProgressBar(id, *node);
    return nullptr;
}

cAchievementCommandHandler::cAchievementCommandHandler(cConfigurableGuiUnion* row, const cAchievementEventInfo& event)
{
    // The row is bound before the fill because updateItem leaves the row untouched while m_button
    // is null.
    setButton(row, true);
    updateItem(event);
}

void cAchievementCommandHandler::execute(const std::string& command)
{
    // Only "get" reaches the base action; every other command is ignored.
    if (command == "get")
        cActionForEvent::execute(command);
}

void cAchievementCommandHandler::updateItem(const cAchievementEventInfo& event)
{
    // The ids are recorded before the early returns, so onEvent can still match this row by
    // achievement id even when the row cannot be filled.
    m_achievementId = event.getAchievementId();
    m_eventId = event.getId();
    if (m_button == nullptr)
        return;
    const cEventDataNode entry = getNotificationItem(event, std::string());
    if (!entry)
        return;
    cConfigurableGuiUnion& row = *m_button;
    const std::int32_t percent = event.getProgress();
    const bool done = event.isDone();
    // Complete means 100 percent or more; done is the event's own flag, which complete() sets once
    // the reward is granted.
    const bool complete = percent >= 100;
    setChildText("amount", rewardSign(event.getRewardType()) + std::to_wstring(event.getRewardAmount()));
    if (guiObject* get = row.getChild("get")) {
        const bool reward = event.getRewardAmount() != 0;
        // Example: at 100 percent with an amount of 50 and not done, the button is enabled and
        // shown. At 40 percent it is disabled, and it is shown only if the row has an "amount"
        // child. Once done, or with amount 0, it is hidden.
        const bool enabled = complete && reward && !done;
        get->setEnabledFlag(enabled);
        get->setVisibleFlag(reward && !done && (enabled || row.hasChild("amount")));
        if (auto* button = dynamic_cast<guiButtonEx*>(get))
            button->updateImage();
    }
    // A missing or zero "show_progress" attribute counts as no progress display.
    const bool showProgress = Engine::xmlValueInt(entry->getAttribute(L"show_progress")) != 0;
    if (auto* bar = dynamic_cast<cRadialProgressBar*>(row.getChild("progress")); bar != nullptr && showProgress) {
        // Example: 40 percent gives 0.4 and the bar stays visible; at 100 percent the bar is
        // hidden.
        bar->setProgress(static_cast<float>(percent) / 100.0f);
        bar->setVisibleFlag(!complete);
    }
    // Exactly one of the three icons is shown: the complete icon, the progress variant when the
    // item shows progress, or the plain incomplete icon otherwise.
    showChild("complited_icon", complete);
    showChild("not_complited_with_progress", !complete && showProgress);
    showChild("not_complited", !complete && !showProgress);
    setChildText("percent_text", std::to_wstring(percent));
    showChild("percent_text", !complete && showProgress);
}

// ---- the dialog

cAchievements::cAchievements()
{
    // The layout stays open for the dialog's life; the destructor closes it only when it was
    // opened.
    m_layout = openLayout(kFileName);
    if (m_layout != nullptr) {
        load(*m_layout);
        if (const Engine::iXML* list = childNode(*m_layout, "list")) {
            m_list = new guiList(0, *list);
            addObject(m_list);
            // The text item goes into the list before any row, so rows follow it.
            m_list->addItem(new guiText(0, m_layout, "text"));
        }
    }
    // The replay of the existing events builds the rows.
    if (g_eventManager != nullptr)
        g_eventManager->addListener(this);
}

cAchievements::~cAchievements()
{
    // Listening stops first, so no event reaches a dialog being torn down. Clearing m_rows drops
    // pointers only, because the list owns the rows.
    if (g_eventManager != nullptr)
        g_eventManager->removeListener(this);
    m_rows.clear();
    releaseManager();
    if (m_layout != nullptr)
        closeLayout(kFileName);
}

void cAchievements::onEvent(cEventInfo* event, std::int32_t kind)
{
    auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
    // Both the dynamic type and the event type must agree, or the event is ignored.
    if (achievement == nullptr || event->getEventType() != cEventInfo::kAchievement)
        return;
    // Finds the first row whose handler carries the same achievement id; row ends at m_rows.end()
    // when none does.
    auto row = m_rows.begin();
    for (; row != m_rows.end(); ++row) {
        const auto* handler = dynamic_cast<const cAchievementCommandHandler*>((*row)->getCommandHandler());
        if (handler != nullptr && handler->getAchievementId() == achievement->getAchievementId())
            break;
    }
    if (kind == cEventManager::kChangeAdded) {
        addRow(*achievement);
    } else if (kind == cEventManager::kChangeRemoved) {
        if (row != m_rows.end()) {
            cConfigurableGuiUnion* gone = *row;
            m_rows.erase(row);
            // The list takes the row away; a row held without a list is deleted here.
            if (m_list != nullptr)
                m_list->removeItem(gone);
            else
                delete gone;
        }
    } else if (row != m_rows.end()) {
        if (auto* handler = dynamic_cast<cAchievementCommandHandler*>((*row)->getCommandHandler()))
            handler->updateItem(*achievement);
    }
}

void cAchievements::addRow(const cAchievementEventInfo& event)
{
    // With no "menu_notifications" item for the achievement, no row is made.
    const cEventDataNode layout = getNotificationItem(event, "menu_notifications");
    if (!layout)
        return;
    // The id is the row count plus one, so the third row added gets 3.
    const auto id = static_cast<std::int32_t>(m_rows.size()) + 1;
    auto row = std::make_unique<cConfigurableGuiUnion>(id, nullptr, std::make_unique<cGuiFactoryForAchievements>());
    row->load(layout.get());
    // The handler is made after load so that its first fill finds the row's children.
    row->setCommandHandler(std::make_unique<cAchievementCommandHandler>(row.get(), event));
    m_rows.push_back(row.get());
    if (m_list != nullptr) {
        // The list takes ownership through release, while m_rows keeps only the raw pointer.
        m_list->addItem(row.release());
    } else {
        // Without a list nothing shows the rows; they are kept out of the way.
        m_rows.pop_back();
    }
}
