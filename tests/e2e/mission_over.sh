#!/usr/bin/env bash
# Mission 0 played without towers at the speed-up: Space runs it, key 2
# speeds it up, the enemies walk through and the lives run out. The defeat is
# followed through the program's stderr; the result panel through the pixels
# of the window's middle, where the panel's parchment and its medals lie.
# With a folder as the third argument the defeat's panel is kept there.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"
start_game

wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
grep -q ' --- Mission load: world 0, mission 0' "$log" || fail "no mission load traced"
echo "into mission 0: ok"

# The pause box's face (top right) is lit gold while the game is paused: the
# first mission's anti-tank lesson pauses it when the tank comes, and a pause
# ends the speed-up. Like a player, the run goes on with Space and key 2.
gold() { local c; c=$(colour "$1" "$2"); [ -n "$c" ] && [ $((16#${c:0:2})) -gt 150 ] && [ $((16#${c:2:2})) -gt 110 ] && [ $((16#${c:4:2})) -lt 110 ]; }
paused() { gold 622 22; }
running() { ! paused; }
lost="" end=$((SECONDS + battle_guard))
while [ "$SECONDS" -lt "$end" ]; do
  if paused; then
    key space
    # Space again before the box shows the run would pause the game again.
    within 20 running
    key 2
  fi
  sleep 0.1
  grep -q ' --- Mission lost' "$log" && lost=1 && break
done
[ -n "$lost" ] || fail "the mission was never lost"
echo "the lives run out at the speed-up: ok"

# The 400 x 320 panel centred in the 800 x 600 window: its origin at
# (200, 140), its left gold button's middle at (311, 418), its olive body
# between the heart and the first medal at (240, 225).
wait_for gold 311 418 || fail "the result panel did not show (pixel $(colour 311 418))"
sleep 1
keep_shot defeat
body=$(colour 240 225)
[ $((16#${body:2:2})) -gt $((16#${body:4:2})) ] || fail "no olive panel body at its place (pixel $body)"
echo "the result panel shows: ok"

# "next" at the right of the lower panel; the buttons answer once the
# panel's counters have run.
click_until ' --- Mission 1 of the world 0 loaded' 490 418
echo "a defeat opens mission 1: ok"
echo "mission over: ok"
