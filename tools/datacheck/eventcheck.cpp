/*
 * Checks the event data: the default events' achievements, free-money offers and share settings,
 * the free page's offer rewards, the achievement rewards in the notification layout, and a few
 * message layouts. checkEventData does nothing when neither the defaults nor the free page is
 * indexed. When only one is indexed, it reports only which is missing. Otherwise a cEventChecker
 * reads the three XML files and builds an event manager once, then runs its checks in order. Each
 * check adds "path: reason" lines to one list, which checkMessageData extends.
 */
#include "eventcheck.h"

#include <charconv>
#include <set>

#include "app/achievementnames.h"
#include "filemanager.h"
#include "menus/achievementevent.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "textconv.h"
#include "ui/notification.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kDefaults = cEventManager::kDefaultEventsFile;
constexpr const char* kFreePage = cFreeMoneyEventInfo::kFreePageFile;

// The whole attribute is one number (an absent one reads as `absent`).
bool readNumber(const iXML& node, const wchar_t* name, double& out, double absent)
{
    const std::string text = toString(node.getAttribute(name));
    if (text.empty()) {
        out = absent;
        return true;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

class cEventChecker {
public:
    cEventChecker() : m_defaults(kDefaults), m_freePage(kFreePage), m_notifications(cNotification::kFileName) {}

    void checkDefaults()
    {
        // Names are loaded before the aliases are cleared. A name that findAchievementId does not
        // know is reported, and marked legacy when translateAchievementName maps it to a different
        // name.
        loadAchievementNames();
        g_achievementAliases.clear();
        iXML* entry = nullptr;
        const iXML* achievements = xmlChild(&m_defaults, "achievements");
        // A missing section gives no iterations.
        for (size_t i = 0; achievements != nullptr && achievements->getChildAt(i, entry); ++i) {
            const std::string name = toString(entry->getAttribute(L"name"));
            const cEventInfo event(cEventInfo::kAchievement, name);
            if (findAchievementId(name) == kNoAchievement)
                problem(kDefaults, "achievement \"" + name + "\" is no current achievement name" +
                                       (translateAchievementName(name) != name ? " (a legacy one)" : ""));
            else if (!m_manager.isEventAvailable(&event))
                problem(kDefaults, "achievement \"" + name + "\" is filtered out and never tracked");
        }
        const iXML* offers = xmlChild(&m_defaults, "free_money");
        for (size_t i = 0; offers != nullptr && offers->getChildAt(i, entry); ++i) {
            const std::string name = toString(entry->getAttribute(L"name"));
            const cEventInfo event(cEventInfo::kFreeMoney, name);
            // An offer needs a non-empty name that the event manager accepts and, through
            // requireDescribed, a matching child of "free_actions".
            if (name.empty() || !m_manager.isEventAvailable(&event))
                problem(kDefaults, "free-money offer \"" + name + "\" is refused by the event manager");
            requireDescribed(name);
        }
        checkShare();
    }

    void checkFreePage()
    {
        const iXML* actions = xmlChild(&m_freePage, "free_actions");
        if (actions == nullptr) {
            problem(kFreePage, "no \"free_actions\": every free-money offer would grant nothing");
            return;
        }
        iXML* entry = nullptr;
        std::string name;
        // Each free action is named by its tag. "coldown" may be absent (read as 0) but not
        // negative. "amount" only has to be a number, so negative amounts pass here.
        for (size_t i = 0; actions->getChildAt(i, entry, &name); ++i) {
            double value = 0.0;
            if (!readNumber(*entry, L"coldown", value, 0.0) || value < 0.0)
                problem(kFreePage, "\"" + name + "\" needs a \"coldown\" of 0 or more hours");
            if (!readNumber(*entry, L"amount", value, 0.0))
                problem(kFreePage, "\"" + name + "\" has an \"amount\" that is no number");
            checkRewardType(kFreePage, name, *entry);
        }
    }

    void checkAchievementRewards()
    {
        const iXML* items = xmlChild(&m_notifications, "items");
        iXML* item = nullptr;
        for (size_t i = 0; items != nullptr && items->getChildAt(i, item); ++i) {
            const std::string name = toString(item->getAttribute(L"name"));
            // Items whose name is no achievement are skipped. Each achievement reward needs a
            // non-negative amount, a known reward type and only known row children.
            if (findAchievementId(name) == kNoAchievement)
                continue;
            double amount = 0.0;
            if (!readNumber(*item, L"amount", amount, 0.0) || amount < 0.0)
                problem(cNotification::kFileName, "\"" + name + "\" needs an \"amount\" of 0 or more");
            checkRewardType(cNotification::kFileName, name, *item);
            checkRow(name, Engine::xmlChild(item, "menu_notifications"));
        }
    }

    std::vector<std::string> m_problems;

private:
    void checkShare()
    {
        // Share settings are optional. When present, "hours" must be 0 or more and each child's
        // name must be a described free-money offer.
        const iXML* share = xmlChild(&m_defaults, "share_with_friends");
        if (share == nullptr)
            return;
        double hours = 0.0;
        if (!readNumber(*share, L"hours", hours, 0.0) || hours < 0.0)
            problem(kDefaults, "\"share_with_friends\" needs \"hours\" of 0 or more");
        iXML* entry = nullptr;
        for (size_t i = 0; share->getChildAt(i, entry); ++i)
            requireDescribed(toString(entry->getAttribute(L"name")));
    }

    // The achievements dialog drives these children of a row by their tags; any other would be a typing slip.
    void checkRow(const std::string& name, const iXML* row)
    {
        static const std::set<std::string> known = {"icon", "title", "amount", "get", "progress", "complited_icon", "not_complited",
                                                    "not_complited_with_progress", "percent_text", "check_box"};
        iXML* widget = nullptr;
        std::string type;
        for (size_t i = 0; row != nullptr && row->getChildAt(i, widget, &type); ++i) {
            const std::string text = toString(widget->getAttribute(L"tag"));
            // The first word of the tag attribute names the child, so "progress bar" checks
            // "progress"; without a tag, the element's own name is used.
            const std::string tag = text.empty() ? type : text.substr(0, text.find(' '));
            if (known.count(tag) == 0)
                problem(cNotification::kFileName, "the row of \"" + name + "\" has the unknown child \"" + tag + "\"");
        }
    }

    void requireDescribed(const std::string& name)
    {
        // The offer is looked up as a child element named after it under "free_actions"; an empty
        // name is refused without a lookup.
        if (name.empty() || xmlChild(xmlChild(&m_freePage, "free_actions"), name) == nullptr)
            problem(kDefaults, "free-money offer \"" + name + "\" has no entry in " + kFreePage + " \"free_actions\"");
    }

    void checkRewardType(const std::string& path, const std::string& name, const iXML& entry)
    {
        // An absent type reads as none.
        static const std::set<std::wstring> known = {L"", L"stars", L"coins", L"none"};
        // Matching is exact, so "Stars" is reported as unknown.
        const std::wstring& type = entry.getAttribute(L"reward_type");
        if (known.count(type) == 0)
            problem(path, "\"" + name + "\" has the unknown \"reward_type\" \"" + toString(type) + "\"");
    }

    void problem(const std::string& path, const std::string& reason) { m_problems.push_back(path + ": " + reason); }

    const Engine::cXML m_defaults;
    const Engine::cXML m_freePage;
    const Engine::cXML m_notifications;
    // Built once with the checker and used for every isEventAvailable query.
    const cEventManager m_manager;
};

/** A layout, when present, whose element (the root when empty) must hold a child tagged "close". */
void requireClose(Engine::iFileManager& files, const char* path, const char* element, std::vector<std::string>& problems)
{
    if (!files.isIndexed(path))
        return;
    const Engine::cXML document(path);
    // Only direct children of the element are searched, and the first one tagged "close" ends the
    // search. A missing element counts as having no close child.
    const iXML* layout = *element != '\0' ? Engine::xmlChild(&document, element) : &document;
    iXML* widget = nullptr;
    for (size_t i = 0; layout != nullptr && layout->getChildAt(i, widget); ++i)
        if (toString(widget->getAttribute(L"tag")) == "close")
            return;
    problems.push_back(std::string(path) + ": no child tagged \"close\": the dialog could never be closed");
}

void checkMessageData(Engine::iFileManager& files, std::vector<std::string>& problems)
{
    requireClose(files, "bank/share_with_friends.xml", "", problems);
    requireClose(files, "message_center/message_center.xml", "center", problems);
    const char* messages = "common/messages.xml";
    // The messages file is optional; when present it needs "starsevent0" through "starsevent3",
    // the four keys the loop builds.
    if (!files.isIndexed(messages))
        return;
    const Engine::cXML document(messages);
    for (int digit = 0; digit < 4; ++digit) {
        const std::string key = "starsevent" + std::to_string(digit);
        if (Engine::xmlChild(&document, key) == nullptr)
            problems.push_back(std::string(messages) + ": no \"" + key + "\" for the stars reminder");
    }
}

} // namespace

std::vector<std::string> checkEventData(Engine::iFileManager& files)
{
    const bool hasDefaults = files.isIndexed(kDefaults);
    const bool hasFreePage = files.isIndexed(kFreePage);
    // Files without any event data are not checked.
    if (!hasDefaults && !hasFreePage)
        return {};
    std::vector<std::string> problems;
    for (const char* name : {kDefaults, kFreePage})
        if (!files.isIndexed(name))
            problems.push_back(std::string(name) + ": missing");
    // Stops before building the checker, which reads both files.
    if (!problems.empty())
        return problems;
    cEventChecker checker;
    checker.checkDefaults();
    checker.checkFreePage();
    // Achievement rewards are checked only when the notification layout is indexed.
    if (files.isIndexed(cNotification::kFileName))
        checker.checkAchievementRewards();
    checkMessageData(files, checker.m_problems);
    return checker.m_problems;
}

} // namespace DataCheck
