#!/usr/bin/env bash
# The shop from a running mission's menu spends stars too. A player with 5
# stars plays mission 0, opens the shop from the pause menu and buys the rifle
# nest's second rank for 2 stars: the counter drops and the rank row shows it;
# the shop closes back to the same mission, and the profile saved when the
# game ends holds the rank and 3 stars. Screens are followed through the
# program's stderr, the shop through digests of window regions, the profile
# through e2e_player; every wait is bounded.
set -u
game=$1
probe=$2
player=$3
wmclose=$4

. "$(dirname "$0")/session.sh"

# 800 x 600, from the layouts: the pause menu's shop and continue buttons;
# the shop's rifle nest level with its rank row, its buy and close buttons
# and the star counter's plate.
menu=game/in_game_menu.xml
menu_shop=$(at $menu btnshop) || fail "the pause menu has no shop button"
menu_continue=$(at $menu btnright) || fail "the pause menu has no continue button"
shop=shop_extended/shop_extended_view.xml
towers=".//shop_column[@type='towers']/worlds/world[@world_number='0']"
read -r rifle_x rifle_y <<<"$(at $shop "$towers//perk_rifle_nest")" || fail "the shop has no rifle nest"
buy=$(at $shop "$towers/page_towers/btn_buy_tower") || fail "the shop has no buy button"
close=$(at $shop "shop_back/button_ex[@tag='close']") || fail "the shop has no close button"
read -r plate_x plate_y <<<"$(at $shop "shop_back/image[@tag='stars_back']")" || fail "the shop has no star counter"
ranks="$((rifle_x - 30)) $((rifle_y - 28)) 70 80"
counter="$((plate_x - 70)) $((plate_y - 12)) 140 24"

make_player --name emil --stars 5
start_game
wait_loaded 2
to_missions
play_mission_0
key Escape
sleep 0.5
click_until ' --- Precaching resources for mode: 4' $menu_shop
wait_traced 'show_shop tab = towers'
sleep 0.3
stars0=$(settled $counter)
ranks0=$(settled $ranks)
click $buy
wait_traced 'buy_upgrade upgrade_id = 0_0_0_2'
[ "$(settled $counter)" != "$stars0" ] || fail "the star counter did not change with the purchase"
[ "$(settled $ranks)" != "$ranks0" ] || fail "the rank row does not show the rank bought"
echo "a rank bought in the shop over the mission: ok"

click $close
wait_traced ' --- The shop closes back to mode 3'
[ "$(grep -c ' --- Mission load:' "$log")" = 1 ] || fail "the mission was started again"
click $menu_continue
sleep 0.3
quit_game
expect_saved stars 3
expect_saved world_0_tower_0_level_0_max_sublevel 2
echo "the profile keeps the rank and the stars: ok"
