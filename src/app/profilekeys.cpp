/*
 * Maps profile key indexes to key patterns and fills their "%d" places with numbers. getProfileKey
 * returns the pattern or null for an index out of range. The formatProfileKey helpers fill one,
 * two or three places through format. isProfilesFileMissing tells whether the profile storage has
 * neither a profiles file nor a current user.
 */
#include "app/profilekeys.h"

#include <array>
#include <initializer_list>

#include "profile.h"

namespace {

// The position in this array is the index callers pass, so inserting or reordering entries changes
// which key every index names.
constexpr std::array<const char*, kProfileKeyCount> kKeys = {
    "not_first_time_game_started",
    "world_%d_tower_%d_level_%d_max_sublevel",
    "world_%d_mission_%d_state",
    "world_%d_mission_%d_replay",
    "unlocked_worlds",
    "hero_towers_count",
    "hero_tower_%d_slot",
    "hero_tower_%d_slot_id",
    "hero_towers_additional",
    "shop_last_opened_page",
    "shop_last_opened_tower_upgrade",
    "mission_lives_start",
    "is_tip_%d_shown",
    "enemy_soldiers_died_from_fire",
    "security_strike_used_count",
    "tutorial_already_shown",
    "tutorial_available",
    "world_%d_stars",
    "world_%d_mission_%d_stars",
    "worlds_score_count",
    "world_%d_score",
    "world_%d_missions_count",
    "world_%d_mission_%d_score",
    "is_world_%d_comming_soon",
    "finish_missions_count",
    "buy_stars_count",
    "buy_coins_count",
    "purchase_count",
    "autorepairs",
    "ressurections",
    "securitystrikes",
    "godhands",
    "freeze",
    "level_up_to_max",
    "newby_chest",
    "warrior_chest",
    "veteran_chest",
    "elite_chest",
    "new_packs_already_shown",
    "beginer_dialog_pushed",
    "hero_towers_in_collection",
    "hero_towers_in_collection_%d_slot",
    "hero_towers_in_collection_additional",
    "page_upgrades_locked_state",
    "page_supplies_locked_state",
    "page_collections_locked_state",
    "page_base_upgrades_locked_state",
    "bonus_effective_defence_countdown",
    "is_active_effective_defence_action",
    "prev_mission",
    "prev_world",
    "continuos_defeat_count",
    "is_active_bonus_action",
    "bonus_action_countdown",
    "ads_disabled",
    "upgrades_count",
    "last_played_mission_in_world_%d",
    "v_1_01_compensation_recieved",
};

// An index out of range gives an empty string.
std::string format(int index, std::initializer_list<int> arguments)
{
    const char* key = getProfileKey(index);
    if (key == nullptr)
        return std::string();
    std::string text;
    auto next = arguments.begin();
    for (const char* p = key; *p != '\0'; ++p) {
        // Each "%d" takes the next argument in order. Index 2 with 1 and 3 gives
        // "world_1_mission_3_state". Once the arguments run out, a "%d" is copied as written, and
        // arguments left over are ignored. A '%' at the end of a pattern reads only the
        // terminating '\0'.
        if (p[0] == '%' && p[1] == 'd' && next != arguments.end()) {
            text += std::to_string(*next++);
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

} // namespace

const char* getProfileKey(int index)
{
    // Negative indexes and indexes from kProfileKeyCount up give null.
    return index >= 0 && index < kProfileKeyCount ? kKeys[static_cast<size_t>(index)] : nullptr;
}

std::string formatProfileKey1(int index, int a) { return format(index, {a}); }

std::string formatProfileKey2(int index, int a, int b) { return format(index, {a, b}); }

std::string formatProfileKey3(int index, int a, int b, int c) { return format(index, {a, b, c}); }

// Without a list, the players' own files still name the one who played
// last (see cProfile::readCurrentUser).
bool isProfilesFileMissing()
{
    // True only when there is no profiles file and readCurrentUser returns an empty name.
    return !Engine::cProfile::profilesFileExists() && Engine::cProfile::readCurrentUser().empty();
}
