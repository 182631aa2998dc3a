#!/usr/bin/env bash
# A fresh profile's way into mission 0 and through its first waves. The
# comics are skipped; the mission loads paused (the battle stands still),
# Space runs it and enemies walk in from the left road; at the speed-up (key
# 2) the first ones reach the base and the lives counter changes. Escape
# opens the in-game menu, whose Main menu button and the confirmation's yes
# lead to the main menu. Screens and the mission's waves are followed through the
# program's stderr, the battle and the counters through digests of window
# regions; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"
start_game

# A stretch of the first road from its bridge on, and the lives counter. The
# road's entry is left out: the wave's markers fly there and stand and blink
# beside it even while paused, and in their flight they cross the road up to
# x 175. The stretch also stays above the cell where the first lesson's hand
# sets its tower down.
road="190 200 150 45"
lives="180 8 150 44"

wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
grep -q ' --- Mission load: world 0, mission 0' "$log" || fail "no mission load traced"
wait_traced ' --- Wave 1 of [0-9]* started'
echo "into mission 0: ok"

# Paused: once the screen has come up whole (a busy machine draws the first
# frames late), the road stays as it is.
before=$(settled $road)
sleep 1.5
[ "$(region $road)" = "$before" ] || fail "the battle moved while the mission was paused"
echo "the mission starts paused: ok"

# The first troopers reach this stretch after a few seconds of play, later
# where a loaded machine draws few frames.
key space
# shellcheck disable=SC2086
wait_for differs "$before" $road || fail "no enemy came along the road after Space"
echo "Space runs the battle, enemies walk: ok"

start_lives=$(region $lives)
key 2
# shellcheck disable=SC2086
wait_for differs "$start_lives" $lives || fail "the lives counter never changed"
echo "enemies reach the base, the lives fall: ok"

leave_mission
wait_loaded 5
[ "$(last_mode)" = 1 ] || fail "leaving the mission did not lead to the main menu"
echo "the in-game menu leaves for the main menu: ok"

"$wmclose" "$window" || fail "could not ask the window to close"
wait_gold 250 340 shown "the exit dialog"
press 250 340
wait_ended
echo "mission flow: ok"
