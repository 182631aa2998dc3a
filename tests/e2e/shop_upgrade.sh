#!/usr/bin/env bash
# Stars spent in the shop and what they buy. A player with 4 stars and a kept
# rifle nest (a hero with all the experience of its tower) opens the shop from
# the missions screen: the rifle nest's second rank costs 2 stars, which the
# counter loses and the level's rank row shows; the third rank (3 stars) is
# refused with the counter's red pulse, and nothing is spent. The saved
# profile keeps the rank and the stars through a restart, after which the
# shop still shows it. In the next mission the hero, built from its slot, is
# offered that rank in its panel and takes it. Screens are followed through
# the program's stderr, the shop and the mission through digests of window
# regions, the profile through e2e_player; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

read_shop_layout
# In the mission: the hero slot, a platform cell beside the first road, the
# gold counter, and the tower panel's upgrade button above its tower.
hero_slot="48 550"
cell_x=425
cell_y=225
gold="10 8 140 44"
read -r up_dx up_dy <<<"$(at game/towerinfo.xml gui/btnupgrade_c)" || fail "the tower panel has no upgrade button"
upgrade="$((cell_x + up_dx)) $((cell_y + up_dy))"

make_player --name dora --stars 4 --deck "1=0 400 0 2 0 0 "
start_game
wait_loaded 2
to_missions
shop_from_missions
stars0=$(settled $shop_stars)
ranks0=$(settled $rifle_ranks)
click $shop_buy
wait_traced 'buy_upgrade upgrade_id = 0_0_0_2'
stars1=$(settled_change "$stars0" $shop_stars)
[ "$stars1" != "$stars0" ] || fail "the star counter did not change with the purchase"
ranks1=$(settled_change "$ranks0" $rifle_ranks)
[ "$ranks1" != "$ranks0" ] || fail "the rank row does not show the rank bought"
echo "a rank bought for stars: ok"

# The refusal's pulse lasts 0.7 s of play, longer than that where a loaded
# machine's frames slow the game down; a click is tried again (refused again)
# only when no pulse has shown for several seconds.
# shellcheck disable=SC2086
click_while $shop_buy same_region "$stars1" $shop_stars || fail "a refused purchase did not pulse the star counter"
shows "$stars1" $shop_stars || fail "the star counter changed with a refused purchase"
[ "$(grep -c 'buy_upgrade' "$log")" = 1 ] || fail "a purchase without the stars went through"
echo "too few stars: refused with the counter's pulse: ok"

click $shop_close
wait_traced ' --- The shop closes back to mode 2'
quit_game
expect_saved stars 2
expect_saved world_0_tower_0_level_0_max_sublevel 2
expect_saved upgrades_count 1
echo "the profile keeps the rank and the stars: ok"

start_game
wait_loaded 2
to_missions
shop_from_missions
shows "$ranks1" $rifle_ranks || fail "after a restart the shop does not show the rank bought"
shows "$stars1" $shop_stars || fail "after a restart the star counter differs"
echo "the rank is still bought after a restart: ok"

click $shop_close
wait_traced ' --- The shop closes back to mode 2'
play_mission_0
# shellcheck disable=SC2086
build_tower $hero_slot $cell_x $cell_y
gold1=$(settled $gold)
tower1=$(region $((cell_x - 30)) $((cell_y - 30)) 60 60)
click $cell_x $cell_y
read -r upgrade_x upgrade_y <<<"$upgrade"
wait_gold $((upgrade_x - 20)) "$upgrade_y" shown "the panel's upgrade button"
click $upgrade_x $upgrade_y
gold2=$(settled_change "$gold1" $gold)
[ "$gold2" != "$gold1" ] || fail "the upgrade cost nothing"
wait_for differs "$tower1" $((cell_x - 30)) $((cell_y - 30)) 60 60 || fail "the tower does not show its new rank"
echo "the rank bought is offered in the next mission's tower panel and built: ok"
