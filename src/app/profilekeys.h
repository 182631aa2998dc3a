#pragma once

#include <string>

/**
 * @file
 * The game's vocabulary of profile values: one table of 58 key texts, some of
 * them formats with world (W), mission (M), tower (T), level (L) or entry
 * numbers, and the fixed names outside the table.
 */

/** Indexes into the key table. */
enum eProfileKey : int {
    kKeyNotFirstTimeGameStarted = 0,   // "not_first_time_game_started"
    kKeyWorldTowerLevelMaxSublevel,    // "world_%d_tower_%d_level_%d_max_sublevel"
    kKeyWorldMissionState,             // "world_%d_mission_%d_state"
    kKeyWorldMissionReplay,            // "world_%d_mission_%d_replay"
    kKeyUnlockedWorlds,                // "unlocked_worlds"
    kKeyHeroTowersCount,               // "hero_towers_count"
    kKeyHeroTowerSlot,                 // "hero_tower_%d_slot"
    kKeyHeroTowerSlotId,               // "hero_tower_%d_slot_id"
    kKeyHeroTowersAdditional,          // "hero_towers_additional"
    kKeyShopLastOpenedPage,            // "shop_last_opened_page"
    kKeyShopLastOpenedTowerUpgrade,    // "shop_last_opened_tower_upgrade"
    kKeyMissionLivesStart,             // "mission_lives_start"
    kKeyIsTipShown,                    // "is_tip_%d_shown"
    kKeyEnemySoldiersDiedFromFire,     // "enemy_soldiers_died_from_fire"
    kKeySecurityStrikeUsedCount,       // "security_strike_used_count"
    kKeyTutorialAlreadyShown,          // "tutorial_already_shown"
    kKeyTutorialAvailable,             // "tutorial_available"
    kKeyWorldStars,                    // "world_%d_stars"
    kKeyWorldMissionStars,             // "world_%d_mission_%d_stars"
    kKeyWorldsScoreCount,              // "worlds_score_count"
    kKeyWorldScore,                    // "world_%d_score"
    kKeyWorldMissionsCount,            // "world_%d_missions_count"
    kKeyWorldMissionScore,             // "world_%d_mission_%d_score"
    kKeyIsWorldCommingSoon,            // "is_world_%d_comming_soon"
    kKeyFinishMissionsCount,           // "finish_missions_count"
    kKeyBuyStarsCount,                 // "buy_stars_count"
    kKeyBuyCoinsCount,                 // "buy_coins_count"
    kKeyPurchaseCount,                 // "purchase_count"
    kKeyAutorepairs,                   // "autorepairs" (item type 0; items 0 to 9 are 28 + type)
    kKeyRessurections,                 // "ressurections"
    kKeySecurityStrikes,               // "securitystrikes"
    kKeyGodHands,                      // "godhands"
    kKeyFreeze,                        // "freeze"
    kKeyLevelUpToMax,                  // "level_up_to_max"
    kKeyNewbyChest,                    // "newby_chest"
    kKeyWarriorChest,                  // "warrior_chest"
    kKeyVeteranChest,                  // "veteran_chest"
    kKeyEliteChest,                    // "elite_chest"
    kKeyNewPacksAlreadyShown,          // "new_packs_already_shown"
    kKeyBeginerDialogPushed,           // "beginer_dialog_pushed"
    kKeyHeroTowersInCollection,        // "hero_towers_in_collection"
    kKeyHeroTowersInCollectionSlot,    // "hero_towers_in_collection_%d_slot"
    kKeyHeroTowersInCollectionAdditional, // "hero_towers_in_collection_additional"
    kKeyPageUpgradesLockedState,       // "page_upgrades_locked_state"
    kKeyPageSuppliesLockedState,       // "page_supplies_locked_state"
    kKeyPageCollectionsLockedState,    // "page_collections_locked_state"
    kKeyPageBaseUpgradesLockedState,   // "page_base_upgrades_locked_state"
    kKeyBonusEffectiveDefenceCountdown, // "bonus_effective_defence_countdown"
    kKeyIsActiveEffectiveDefenceAction, // "is_active_effective_defence_action"
    kKeyPrevMission,                   // "prev_mission"
    kKeyPrevWorld,                     // "prev_world"
    kKeyContinuosDefeatCount,          // "continuos_defeat_count"
    kKeyIsActiveBonusAction,           // "is_active_bonus_action"
    kKeyBonusActionCountdown,          // "bonus_action_countdown"
    kKeyAdsDisabled,                   // "ads_disabled"
    kKeyUpgradesCount,                 // "upgrades_count"
    kKeyLastPlayedMissionInWorld,      // "last_played_mission_in_world_%d"
    kKeyCompensationRecieved,          // "v_1_01_compensation_recieved"
    kProfileKeyCount
};

/** The key text of an index 0 to 57; null for any other index. */
const char* getProfileKey(int index);

/**
 * The key text of the index with each "%d", in turn, replaced by the next
 * argument in decimal; a "%d" without an argument stays as it is. Each call
 * returns its own text. Empty for an index outside the table.
 */
std::string formatProfileKey1(int index, int a);
std::string formatProfileKey2(int index, int a, int b);
std::string formatProfileKey3(int index, int a, int b, int c);

/** Fixed names outside the table. */
inline constexpr const char* kProfileStars = "stars";
inline constexpr const char* kProfileCoins = "coins";
inline constexpr const char* kProfileLastWorld = "last_world";
inline constexpr const char* kProfileLastMission = "last_mission";
inline constexpr const char* kProfileComplexity = "complexity";
inline constexpr const char* kProfileMusic = "Music";
inline constexpr const char* kProfileSound = "Sound";
/** Default of the two volumes. */
inline constexpr float kDefaultVolume = 0.7f;

/** True on a first start: no player list, nor a player's files to make one from. */
bool isProfilesFileMissing();
