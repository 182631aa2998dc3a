#!/usr/bin/env bash
# A player with two hero towers in the deck (the hero_deck fixture) starts
# mission 0: the towers bar opens its hero panel with both, the rifle nest in
# the first slot and the bunker, which the starting gold does not cover, greyed
# in the second. The rifle nest pulled out of its slot onto a platform is built
# and paid for, and its slot empties: the bunker is then the panel's only hero.
# Screens and waves are followed through the program's stderr, the panel and
# the counters through pixels and digests of window regions; every wait is
# bounded.
set -u
game=$1
probe=$2

. "$(dirname "$0")/session.sh"
profiles="$work/Braxwell/profiles"
mkdir -p "$profiles"
cp "$(dirname "$0")/fixtures/hero_deck/"*.xml "$profiles/" || fail "no profile fixture"
start_game

# 800 x 600: the gold counter; a platform cell beside the first road; a point
# on the first hero slot's plate and one on the second's.
gold="10 8 140 44"
cell="425 225"
first="48 540"
second="124 540"

# True when the pixel is a mid grey: the plate of a hero tower whose price the
# gold does not cover.
is_grey() {
  local c r g b
  c=$(colour "$1" "$2")
  [ -n "$c" ] || return 1
  r=$((16#${c:0:2})); g=$((16#${c:2:2})); b=$((16#${c:4:2}))
  [ $r -gt 60 ] && [ $((r - g)) -lt 8 ] && [ $((g - r)) -lt 8 ] && [ $((r - b)) -lt 8 ] && [ $((b - r)) -lt 8 ]
}
# Waits for the panel before the build (the second plate grey, the first not)
# or after it (the bunker alone, in the first place).
wait_panel() {
  for _ in $(seq 50); do
    if [ "$1" = after ]; then is_grey $first && ! is_grey $second && return 0
    else ! is_grey $first && is_grey $second && return 0; fi
    sleep 0.1
  done
  fail "the hero panel is not as expected (first slot $(colour $first), second $(colour $second))"
}
# Pulls a tower out of the bar's slot at X Y (first upward, the bar's pull
# gesture), carries it to X2 Y2 and drops it there.
drag() {
  local i y0=$(($2 - 48)) path=""
  for i in 1 2 3 4; do path="$path mousemove --window $window $1 $(($2 - 12 * i)) sleep 0.05"; done
  for i in 1 2 3 4 5 6; do
    path="$path mousemove --window $window $(($1 + ($3 - $1) * i / 6)) $((y0 + ($4 - y0) * i / 6)) sleep 0.05"
  done
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2 $path sleep 0.3 mouseup 1 sleep 0.6
}

# The fixture's player is current: the main menu comes without the name dialog.
wait_loaded 2
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
grep -q ' --- Wave 1 of [0-9]* started' "$log" || fail "the first wave did not start"
wait_panel before
echo "the hero panel shows the deck's two heroes: ok"

gold0=$(region $gold)
ground=$(region 405 205 40 40)
# While the mission fades in, a pull may go unseen: it is tried again until
# the gold shows the price paid.
for _ in 1 2 3; do
  drag 48 550 $cell
  [ "$(region $gold)" != "$gold0" ] && break
done
[ "$(region $gold)" != "$gold0" ] || fail "building the hero tower cost nothing"
[ "$(region 405 205 40 40)" != "$ground" ] || fail "no tower stands where the hero was dropped"
wait_panel after
echo "a hero pulled out of its slot is built and its slot empties: ok"
