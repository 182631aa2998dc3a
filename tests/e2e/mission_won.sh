#!/usr/bin/env bash
# A fresh profile wins mission 0. Escape's menu restarts the mission (after
# its confirmation) at wave 1. A rifle nest dragged out of the towers bar is
# sold through the sale confirmation: "no" keeps it and the money, "yes"
# takes it away and pays for it. Three rifle nests then hold the road at
# the speed-up (key 2, which also ends the pauses of the lessons); the
# victory's banners run, "btndone" asks to keep the heroes, yes shows the
# result, whose "next" loads mission 1; the profile counts the finished
# mission. Screens and missions are followed through the program's stderr,
# the money and the panels through digests and pixels of window regions;
# every wait is bounded. With a folder as the third argument the tower panel
# and the victory's result are kept there as shots.
set -u
shots=${1:-}

quiet='Loaded texture\|bullet damage\|exp to tower'
. "$(dirname "$0")/session.sh"
start_game

press() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.1 mouseup 1; sleep 0.3; }
wait_button_not_gold() { wait_gold "$(($1 - 50))" "$2" gone "the gold button at $1 $2"; }
# The tower panel shows its sell button (a gold disc) below and right of the
# tower at X Y.
sell_shown() { is_gold $(($1 + 35)) $(($2 + 33)); }

# 800 x 600: the gold counter (it counts to a new value over half a second,
# longer on a busy machine: it is read once it has settled); the rifle
# nest's slot; the centred 400 x 200 confirmations' yes and no buttons; the
# menu's restart button.
gold="10 8 140 44"
slot="472 546"
yes="310 348"
no="490 348"
# Cells (64 px of the level, 50 px of the window) where the level's mask
# takes a platform, beside the first road: left of the river, above the road
# past the bridge, at the crossroad.
nest_a="175 275"
nest_b="425 225"
nest_c="525 325"

wait_traced 'Requested resources has been loaded' 2
name_first_player anna
press 400 300
wait_traced 'Requested resources has been loaded' 3
press 710 558
wait_traced 'Requested resources has been loaded' 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
wait_traced ' --- Wave 1 of 3 started' 1
echo "into mission 0: ok"

# The menu (400 x 420, centred): restart, then the confirmation's yes.
key Escape
wait_button_gold 310 238
press 310 238
# The confirmation takes the menu's place: its yes button where the menu's
# "Main menu" stood.
wait_button_not_gold 310 238
wait_button_gold $yes
press $yes
wait_traced ' --- Mission 0 restarted' 1
wait_traced ' --- Wave 1 of 3 started' 2
echo "the menu restarts the mission at wave 1: ok"

sleep 0.5
money0=$(settled $gold)
ground=$(region 405 205 40 40)
# shellcheck disable=SC2086
build_tower $slot $nest_b
money1=$(settled $gold)
[ "$money1" != "$money0" ] || fail "placing a tower cost nothing"
wait_for differs "$ground" 405 205 40 40 || fail "no tower stands where it was dropped"
# The panel's sell button stands below and right of its tower.
press $nest_b
wait_for sell_shown $nest_b || fail "the tower's panel did not show"
keep_shot tower-panel
press 470 263
wait_button_gold $no
press $no
wait_button_not_gold $no
[ "$(settled $gold)" = "$money1" ] || fail "a declined sale changed the money"
press $nest_b
wait_for sell_shown $nest_b || fail "the tower's panel did not show again"
press 470 263
wait_button_gold $yes
press $yes
money2=$(settled_change "$money1" $gold)
[ "$money2" != "$money1" ] || fail "the sale paid nothing"
[ "$money2" != "$money0" ] || fail "the sale paid the whole price back"
press 700 420
shows "$ground" 405 205 40 40 || fail "the sold tower still stands"
echo "place, sell through the confirmation: ok"

for cell in "$nest_a" "$nest_b" "$nest_c"; do
  # shellcheck disable=SC2086
  build_tower $slot $cell
done
echo "three rifle nests: ok"

# Key 2 runs the battle at the speed-up, also after a lesson paused it.
win_mission "the mission"
echo "mission 0 won: ok"

# The banners (a press fades the one shown and drops the rest), then the
# hero arrangement's done button (at 400 430) asks to keep the heroes.
end=$((SECONDS + hang_guard))
while ! button_gold $yes && [ "$SECONDS" -lt "$end" ]; do
  press 400 430
  sleep 0.3
done
wait_button_gold $yes
press $yes
# The result: "next" at the right of its lower panel.
wait_button_gold 490 418
sleep 2
keep_shot victory
wait_traced 'Backup Missions: 1,'
echo "banners, done, the result, the profile's count: ok"
# The panel's buttons answer once its counters have run.
click_until ' --- Mission 1 of the world 0 loaded' 490 418
wait_traced ' --- Wave 1 of 4 started' 1
echo "next leads to mission 1: ok"
expect_no_warnings
echo "a start and a whole mission warn of nothing: ok"
echo "mission won: ok"
