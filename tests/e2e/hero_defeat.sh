#!/usr/bin/env bash
# A kept hero outlives a lost mission and a killed program. A player has won
# mission 1 and keeps a rifle nest as a hero in deck slot 1. Mission 2's start
# view shows it in the deck; in the mission it is built from the hero slot,
# a rifle nest from the towers bar beside it, and the battle runs at the
# speed-up until the lives run out. The player plays at the hard level: at
# the normal one the two towers hold the waves back to the last life or so,
# and the battle's frames decide whether the mission is lost. While the
# Defeat panel shows, the program is killed. The saved profile must still
# hold the hero in deck slot 1, and started again, mission 2's start view
# and hero slot show it as before.
# Screens are followed through the program's stderr, the deck through digests
# of window regions and the profile through e2e_player; every wait is bounded.
# With a folder as the first argument the screens are kept there.
set -u
shots=${1:-}
quiet='Loaded texture\|bullet damage\|exp to tower'
. "$(dirname "$0")/session.sh"

hero="0 400 0 2 0 0 "
# 800 x 600: mission 2's button; the start view's first deck slot and the
# mission's hero slot (64 x 64 regions); the rifle nest of the folded
# towers bar; a platform cell for each tower; the Defeat panel's
# gold restart button.
mission_1="340 240"
strip="60 372 64 64"
hero_slot="48 550"
bar="16 518 64 64"
nest_slot="752 548"
cells=("425 225" "525 325")
restart_button="311 418"

# From the missions screen into mission 2's start view.
to_start_view() {
  # shellcheck disable=SC2086
  click_until ' --- Mission start view: world 0, mission 1' $mission_1
  sleep 0.5
}
# From the start view into the mission, until its first wave has started.
into_mission() {
  # shellcheck disable=SC2086
  click_to_mode 3 $start_play
  wait_traced ' --- Wave 1 of [0-9]* started'
}
gold_pixel() { local c; c=$(colour "$1" "$2"); [ -n "$c" ] && [ $((16#${c:0:2})) -gt 150 ] && [ $((16#${c:2:2})) -gt 110 ] && [ $((16#${c:4:2})) -lt 110 ]; }

make_player --name ida --hard --mission 0:0:4 --mission 0:1:1 --deck "1=$hero"
start_game
wait_loaded 2
to_missions
to_start_view
# shellcheck disable=SC2086
deck_shown=$(settled $strip)
keep_shot hero_defeat_start_view
into_mission
# shellcheck disable=SC2086
slot_shown=$(settled $bar)
# shellcheck disable=SC2086
build_tower $hero_slot ${cells[0]}
# shellcheck disable=SC2086
build_tower $nest_slot ${cells[1]}
echo "the hero and a rifle nest built: ok"

key space
sleep 0.3
key 2
within "$battle_guard" in_log ' --- Mission lost\| --- Mission won'
grep -q ' --- Mission lost' "$log" || fail "mission 2 was not lost"
# shellcheck disable=SC2086
wait_for gold_pixel $restart_button || fail "the Defeat panel did not show"
sleep 0.5
keep_shot hero_defeat_panel
kill_game
echo "killed while the Defeat panel shows: ok"

expect_saved hero_tower_0_slot_id 1
expect_saved hero_tower_0_slot "$hero"
echo "the profile holds the hero in deck slot 1: ok"

start_game
wait_loaded 2
to_missions
to_start_view
# shellcheck disable=SC2086
shows "$deck_shown" $strip || fail "the start view's deck does not show the hero again"
into_mission
# shellcheck disable=SC2086
shows "$slot_shown" $bar || fail "the mission's hero slot does not show the hero again"
echo "started again, the start view and the hero slot show the hero: ok"
