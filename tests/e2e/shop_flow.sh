#!/usr/bin/env bash
# The shop from a running mission: the in-game menu's Shop button opens it
# over the mission (the towers column first), the base upgrades tab shows its
# locked overlay, and "close" returns to the same mission without loading it
# again; its menu's Continue and Space let the battle run on. Screens are
# followed through the program's stderr, the shop's panel through pixels.
# With a folder as the third argument each column is kept there as a shot.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"
start_game

road="140 195 200 45"
# A steel, blue-grey pixel: red and green below blue.
is_steel() { local c=$1; [ -n "$c" ] && [ $((16#${c:4:2})) -gt $((16#${c:0:2})) ] && [ $((16#${c:4:2})) -lt 120 ]; }
# An olive pixel: red above green, and well above blue.
is_olive() { local c=$1; [ -n "$c" ] && [ $((16#${c:0:2})) -gt 60 ] && [ $((16#${c:0:2})) -gt $((16#${c:2:2})) ] && [ $((16#${c:0:2})) -gt $((16#${c:4:2}+20)) ]; }

wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics did not lead into the mission"

# The in-game menu is a centred 400 x 420 dialog; Shop stands at (40, 181).
open_mission_menu
click_to_mode 4 310 293
wait_loaded 5
[ "$(last_mode)" = 4 ] || fail "the in-game menu's Shop did not open the shop"
steel() { is_steel "$(colour 60 420)"; }
wait_for steel || fail "the shop's panel is not drawn (pixel $(colour 60 420))"
grep -q 'show_shop tab = towers' "$log" || fail "the shop did not open on its towers column"
sleep 0.5
keep_shot shop-towers
echo "the shop opens over the mission: ok"

# The heroes tab (second, at panel x 204). A chosen tab turns gold; its left
# part is probed, clear of the caption.
click 314 130
wait_gold 246 130 shown "the heroes tab"
keep_shot shop-heroes

# The base upgrades tab (third, at panel x 388) is locked for this visit: a
# padlock on its overlay. The heroes page shows a padlock at the same place,
# so the base page is told by its own tab and by its emblem (the olive house
# at panel (60, 170)), dimmed by the veil where the heroes page is dark.
click 498 130
wait_gold 430 130 shown "the base upgrades tab"
is_gold 246 130 && fail "the heroes tab is still chosen"
is_olive "$(colour 130 240)" || fail "the base upgrades column is not drawn (emblem pixel $(colour 130 240))"
c=$(colour 400 370)
[ -n "$c" ] && [ $((16#${c:0:2})) -gt 150 ] && [ $((16#${c:4:2})) -gt 100 ] || fail "the base upgrades column shows no lock (pixel $c)"
keep_shot shop-base
echo "a locked column shows its overlay: ok"

loads=$(grep -c 'Requested resources has been loaded' "$log")
press 744 65
wait_traced ' --- The shop closes back to mode 3'
sleep 0.5
[ "$(grep -c 'Requested resources has been loaded' "$log")" = "$loads" ] || fail "the mission was loaded again"
[ "$(grep -c ' --- Mission load:' "$log")" = 1 ] || fail "the mission was started again"
echo "close returns to the same mission: ok"

# The in-game menu is still open: its Continue (220, 236) closes it; Space runs the battle.
wait_gold 260 238 shown "the mission's menu after the shop"
click_while 490 348 is_gold 260 238 || fail "Continue did not close the mission's menu"
before=$(settled $road)
key space
# The first troopers reach the road by the bridge after a few seconds of
# play, later where a loaded machine draws few frames.
# shellcheck disable=SC2086
wait_for differs "$before" $road || fail "the battle did not go on after the shop"
echo "the mission continues: ok"
