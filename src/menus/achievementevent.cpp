/*
 * Maps achievement names from legacy to current spellings and builds achievement events.
 * buildAchievementNames fills g_achievementAliases from the table; when a profile exists, it moves
 * stored values from legacy names to current names. translateAchievementName builds the aliases on
 * first use. An event built from XML translates its name before looking up the id. Each event
 * loads its reward and progress from the notification item whose name matches. complete grants the
 * reward once and logs two report events.
 */
#include "menus/achievementevent.h"

#include <algorithm>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate.h"
#include "menus/eventdata.h"
#include "reports.h"
#include "textconv.h"
#include "ui/dialog.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

std::map<std::string, std::string> g_achievementAliases;

namespace {

// Written into a legacy entry once its value has moved; entries holding it are skipped, so
// repeated builds do not move a value twice.
constexpr std::uint32_t kMovedValue = 0xFFFFFFFFu;

// Legacy name and current name of every achievement, by id.
constexpr const char* kAliases[][2] = {
    {"STALINGRAD_HERO", "HeroOfStalingrad"},
    {"CRUSADER_HERO", "HeroOfOperationCrusader"},
    {"OVERLORD_HERO", "HeroOfOperationOverlord"},
    {"GREAT_STALINGRAD_HERO", "GreatHeroOfStalingrad"},
    {"GREAT_CRUSADER_HERO", "GreatHeroOfOperationCrusader"},
    {"GREAT_OVERLORD_HERO", "GreatHeroOfOperationOverlord"},
    {"GORI_GORI_CLEAR", "BurnBabyBurn"},
    {"ON_FLIGHT", "LineEmUp"},
    {"SKY_SHIELD", "SkyShield"},
    {"INFANTRY_DISAGREE", "InfantryRush"},
    {"UBREAKABLE_TEAM", "UnbeatableTeam"},
    {"ENEMY_WILL_BE_HELD", "HoldTheLine"},
    {"10000_MONEY", "MoneyCant"},
    {"KNOW_US", "ThatsUs"},
    {"HONORABLE_DEFENDER", "HonorableDefender"},
    {"GREAT_USSR", "GreatBattleOfStalingrad"},
    {"GRAET_ENGLAND", "GreatOperationCrusader"},
    {"GREAT_USA", "GreatOperationOverlord"},
    {"SUPERIORITY", "TotalSupremacy"},
    {"WITH_FRIENDS", "AmongFriends"},
    {"CHIRIK_CHIRIK", "TweetyBird"},
    {"FRONTLINE_MESSENGER", "FrontLineBulletin"},
    {"PIGEON_POST", "SparrowMail"},
    {"MESSENGER", "Messenger"},
    {"LOYAL_DEFENDER", "StaunchDefender"},
    {"NOTIFICATION_DASH_TO_VICTORY", "VictoryRush"},
};

void migrateAchievementValues()
{
    for (const auto& [legacy, current] : g_achievementAliases) {
        // Legacy names with no stored value are skipped before their value is read.
        if (!hasAchievementValue(legacy) || getAchievementValue(legacy) == kMovedValue)
            continue;
        const std::uint32_t value = getAchievementValue(legacy);
        // The current name's value is overwritten, not added to: legacy 3 becomes current 3, and
        // legacy is then marked as moved.
        setAchievementValue(legacy, kMovedValue);
        setAchievementValue(current, value);
    }
}

} // namespace

std::string getAchievementName(std::int32_t id)
{
    if (const auto it = g_achievementNames.find(id); it != g_achievementNames.end())
        return it->second;
    // An unknown id falls back to the first entry's name, and to empty only when the table is
    // empty.
    return g_achievementNames.empty() ? std::string() : g_achievementNames.begin()->second;
}

std::int32_t findAchievementId(const std::string& name)
{
    for (const auto& [id, current] : g_achievementNames)
        if (current == name)
            return id;
    return kNoAchievement;
}

std::string translateAchievementName(const std::string& name)
{
    if (g_achievementAliases.empty())
        buildAchievementNames();
    const auto it = g_achievementAliases.find(name);
    return it != g_achievementAliases.end() ? it->second : name;
}

void buildAchievementNames()
{
    g_achievementAliases.clear();
    for (const auto& alias : kAliases)
        g_achievementAliases[alias[0]] = alias[1];
    // Without a profile the aliases are built but no stored value moves.
    if (Engine::cProfile::s_instance != nullptr)
        migrateAchievementValues();
}

std::uint32_t getAchievementValue(const std::string& name) { return g_achievementValues[name]; }

void setAchievementValue(const std::string& name, std::uint32_t value) { g_achievementValues[name] = value; }

cEventDataNode getNotificationItem(const cAchievementEventInfo& event, const std::string& section)
{
    // An id outside the table has no name and so no item.
    const auto named = g_achievementNames.find(event.getAchievementId());
    if (named == g_achievementNames.end())
        return {};
    const std::wstring name = toWString(named->second);
    // Searches the "items" children for one whose name attribute matches; an empty section yields
    // the item itself, otherwise its named subnode.
    return cEventDataNode(cNotification::kFileName, [&](const Engine::iXML* root) -> Engine::iXML* {
        const Engine::iXML* items = findEventNode(root, "items");
        Engine::iXML* item = nullptr;
        for (size_t i = 0; items != nullptr && items->getChildAt(i, item); ++i) {
            if (item->getAttribute(L"name") == name)
                return section.empty() ? item : findEventNode(item, section);
        }
        return nullptr;
    });
}

cAchievementEventInfo::cAchievementEventInfo(std::int32_t achievementId)
    : cEventInfo(kAchievement, getAchievementName(achievementId)), m_achievementId(achievementId)
{
    loadReward();
    // Events built from an id are marked old after their reward is loaded.
    m_isOld = true;
}

cAchievementEventInfo::cAchievementEventInfo(const Engine::iXML& element) : cEventInfo(element)
{
    // Translating first lets a legacy name in saved XML resolve to its id.
    m_uniqueName = translateAchievementName(m_uniqueName);
    m_achievementId = findAchievementId(m_uniqueName);
    loadReward();
}

void cAchievementEventInfo::loadReward()
{
    const cEventDataNode item = getNotificationItem(*this, std::string());
    if (!item)
        return;
    // Without a matching item, the reward and progress fields keep their defaults.
    m_rewardAmount = Engine::xmlValueInt(item->getAttribute(L"amount"));
    m_rewardType = parseRewardType(item->getAttribute(L"reward_type"));
    // The store answers -1 while it has no value: no progress yet.
    if (const cNotification* board = getNotifications())
        m_progress = std::max(0, board->getAchievementProgress(m_achievementId));
}

void cAchievementEventInfo::complete()
{
    // A second call on a done event gives no reward and logs nothing.
    if (m_isDone)
        return;
    cEventInfo::complete();
    giveReward(m_rewardType, m_rewardAmount);
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string name = getAchievementName(m_achievementId);
        const std::string whereIs = getWhereIs();
        // Each parameter list ends with nullptr.
        reports->logEventWithParams("unlock_award", "award_id", name.c_str(), nullptr);
        reports->logEventWithParams("use_get_free", "item_id", name.c_str(), "whereis", whereIs.c_str(), nullptr);
    }
}
