#!/usr/bin/env bash
# The shop from a running mission's menu spends stars too. A player with 5
# stars plays mission 0, opens the shop from the pause menu and buys the rifle
# nest's second rank for 2 stars: the counter drops and the rank row shows it;
# the shop closes back to the same mission, and the profile saved when the
# game ends holds the rank and 3 stars. Screens are followed through the
# program's stderr, the shop through digests of window regions, the profile
# through e2e_player; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

# 800 x 600, from the layouts: the pause menu's shop and continue buttons.
menu=game/in_game_menu.xml
menu_shop=$(at $menu btnshop) || fail "the pause menu has no shop button"
menu_continue=$(at $menu btnright) || fail "the pause menu has no continue button"
read_shop_layout

make_player --name emil --stars 5
start_game
wait_loaded 2
to_missions
play_mission_0
open_mission_menu
# shellcheck disable=SC2086
click_to_mode 4 $menu_shop
wait_traced 'show_shop tab = towers'
sleep 0.3
stars0=$(settled $shop_stars)
ranks0=$(settled $rifle_ranks)
click $shop_buy
wait_traced 'buy_upgrade upgrade_id = 0_0_0_2'
[ "$(settled_change "$stars0" $shop_stars)" != "$stars0" ] || fail "the star counter did not change with the purchase"
[ "$(settled_change "$ranks0" $rifle_ranks)" != "$ranks0" ] || fail "the rank row does not show the rank bought"
echo "a rank bought in the shop over the mission: ok"

click $shop_close
wait_traced ' --- The shop closes back to mode 3'
[ "$(grep -c ' --- Mission load:' "$log")" = 1 ] || fail "the mission was started again"
wait_gold 260 238 shown "the mission's menu after the shop"
# shellcheck disable=SC2086
click_while $menu_continue is_gold 260 238 || fail "Continue did not close the mission's menu"
quit_game
expect_saved stars 3
expect_saved world_0_tower_0_level_0_max_sublevel 2
echo "the profile keeps the rank and the stars: ok"
