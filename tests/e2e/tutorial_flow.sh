#!/usr/bin/env bash
# A fresh profile's first mission teaches building: a hand carries a ghost
# tower from the towers bar's first slot to a cell beside the first road and
# comes back again. A real tower pulled out of the bar at a shallow angle,
# as a mouse does, and let go where the hand lets go is built there (it costs
# gold) and ends the lesson; the tower built while the mission is paused
# lights the pause button, and playing clears that light. Killed after the
# next wave's start, the game keeps those lessons done. Pixels are read back
# from the window; every wait is bounded.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"
start_game

# Whether the pixel's hex colour has every channel at or above the level (two hex digits).
at_least() {
  local c=$1 level=$((16#$2))
  [ -n "$c" ] && [ $((16#${c:0:2})) -ge "$level" ] && [ $((16#${c:2:2})) -ge "$level" ] && [ $((16#${c:4:2})) -ge "$level" ]
}

# The lesson's hand lets go of the tower at the first rifle-nest cell's
# centre (224, 352 on the 1024 x 768 level, 64-pixel cells; 175, 275 at the
# 800 x 600 window's 50-pixel cells), its white finger just below and right.
drop_x=175
drop_y=275
finger="181 283"
# The top of the pause button's disc, above the hints that hang below the HUD.
pause_top="636 13"
# The first tower slot of the bar; the gold counter.
slot_x=470
slot_y=545
gold="10 8 140 44"

wait_loaded 2
name_first_player tina
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
echo "into mission 0: ok"

# The hand arrives, leaves for the slot and arrives again.
seen=0 away=0 end=$((SECONDS + hang_guard))
while [ "$SECONDS" -lt "$end" ]; do
  c=$(colour $finger)
  if at_least "$c" F0; then
    [ $away = 1 ] && seen=2 && break
    seen=1
  elif [ $seen = 1 ]; then
    away=1
  fi
  sleep 0.1
done
keep_shot lesson
[ $seen = 2 ] || fail "the hand pointer did not come to the drop point twice (last pixel '$c')"
echo "the first mission shows the hand pointer: ok"

# Straight from the slot to the drop point: the first steps already decide
# the gesture, 40 degrees off the horizontal.
money=$(region $gold)
ground=$(region $((drop_x - 20)) $((drop_y - 20)) 40 40)
path=""
for i in 1 2 3 4 5 6 7 8; do
  path="$path mousemove --window $window $((slot_x + (drop_x - slot_x) * i / 8)) $((slot_y + (drop_y - slot_y) * i / 8)) sleep 0.1"
done
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $slot_x $slot_y mousedown 1 sleep 0.2 $path sleep 0.3 mouseup 1
# shellcheck disable=SC2086
wait_for differs "$money" $gold || fail "the tower let go where the hand lets go was not built (no gold paid)"
wait_for differs "$ground" $((drop_x - 20)) $((drop_y - 20)) 40 40 || fail "no tower stands where the hand lets go"
for _ in $(seq 30); do
  at_least "$(colour $finger)" F0 && fail "the hand still shows after the first tower"
  sleep 0.1
done
echo "a tower dropped where the hand drops it is built and ends the lesson: ok"

# Paused with a tower: the pause button glows (its light pulses).
lit() { local c; c=$(colour $pause_top); [ -n "$c" ] && [ $((16#${c:2:2})) -ge $((16#F0)) ]; }
wait_for lit || fail "the pause button did not light up (pixel '$(colour $pause_top)')"
key space
# The light pulses: only a long dark run shows it is off.
dark_run=0 end=$((SECONDS + hang_guard))
while [ "$SECONDS" -lt "$end" ]; do
  c=$(colour $pause_top)
  if [ -n "$c" ] && [ $((16#${c:2:2})) -lt $((16#E8)) ]; then
    dark_run=$((dark_run + 1))
    [ $dark_run -ge 15 ] && break
  else
    dark_run=0
  fi
  sleep 0.1
done
[ $dark_run -ge 15 ] || fail "the pause button stayed lit after playing (pixel '$c')"
echo "pausing shows the light, playing clears it: ok"

# Killed once the next wave's start wrote the mid-mission save, the game has
# the lessons finished before it on disk, and resumes that wave.
key 2
wait_traced ' --- Wave 2 of [0-9]* started'
kill_game
lessons=$(saved tutorial_already_shown)
[ -n "$lessons" ] && [ $((lessons & 5)) = 5 ] || fail "the first-tower and pause lessons are not on disk before the save (tutorial_already_shown '$lessons')"
resume_mission 2
echo "the lessons done before a mid-mission save survive a kill: ok"

"$wmclose" "$window" || fail "could not ask the window to close"
wait_gold 250 340 shown "the exit dialog"
press 250 340
wait_ended
echo "tutorial flow: ok"
