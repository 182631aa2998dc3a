/*
 * Fills the global id-to-name achievement map from a fixed list of 26 names.
 */
#include "app/achievementnames.h"

std::map<std::int32_t, std::string> g_achievementNames;

void loadAchievementNames()
{
    static const char* const kNames[] = {
        "HeroOfStalingrad",
        "HeroOfOperationCrusader",
        "HeroOfOperationOverlord",
        "GreatHeroOfStalingrad",
        "GreatHeroOfOperationCrusader",
        "GreatHeroOfOperationOverlord",
        "BurnBabyBurn",
        "LineEmUp",
        "SkyShield",
        "InfantryRush",
        "UnbeatableTeam",
        "HoldTheLine",
        "MoneyCant",
        "ThatsUs",
        "HonorableDefender",
        "GreatBattleOfStalingrad",
        "GreatOperationCrusader",
        "GreatOperationOverlord",
        "TotalSupremacy",
        "AmongFriends",
        "TweetyBird",
        "FrontLineBulletin",
        "SparrowMail",
        "Messenger",
        "StaunchDefender",
        "VictoryRush",
    };
    // Cleared first, so running it again rebuilds the same table; ids follow the list order, from
    // 0 for the first name to 25 for the last.
    g_achievementNames.clear();
    std::int32_t id = 0;
    for (const char* name : kNames)
        g_achievementNames[id++] = name;
}
