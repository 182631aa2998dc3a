#!/usr/bin/env bash
# The main menu as a player meets it: the splash leads to it (a screenshot
# is kept), its options button opens the options and Escape brings the menu
# back, its achievements button opens the list of the player's achievements
# (a screenshot is kept) and the list's close button takes it away, its exit
# button shows the exit confirmation, whose first button ends
# the program with 0. A second start's play leaves the menu for the first
# play's comics. Screens are followed through the program's stderr, buttons
# through their pixels; every wait is bounded.
set -u
game=$1
probe=$2
shot=$3

fail() { echo "FAIL: $*" >&2; [ -n "${log:-}" ] && cat "$log" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Points of the 800 x 600 window: the play button's face beside its caption, the options button, the
# exit button (top right) and the exit confirmation's first button.
play_x=290
play_y=320
options_x=400
options_y=542
exit_x=754
exit_y=46
yes_x=250
yes_y=340
# The achievements button; the dialog's gold rim, its first row's medal and
# its close button.
achievements_x=400
achievements_y=446
rim_x=172
rim_y=300
medal_x=214
medal_y=300
close_x=400
close_y=450

start_game() {
  log="$work/stderr-$1.txt"
  "$game" 2>"$log" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "the game showed no window"
}

wait_loaded() {
  local n=$1
  for _ in $(seq 300); do
    [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "loading $n never finished"
}

last_mode() { grep -o 'Precaching resources for mode: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$'; }

# Waits until the pixel is gold (much red and green, little blue): "shown" or "gone".
wait_gold() {
  local x=$1 y=$2 want=$3 what=$4 colour
  for _ in $(seq 50); do
    colour=$("$probe" "$window" "$x" "$y" 2>/dev/null | cut -d' ' -f3)
    if [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:2:2})) -gt 100 ] && [ $((16#${colour:4:2})) -lt 100 ]; then
      [ "$want" = shown ] && return 0
    else
      [ "$want" = gone ] && return 0
    fi
    sleep 0.1
  done
  fail "$what was not $want (pixel '$colour')"
}

press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }

. "$(dirname "$0")/first_player.sh"
cd "$(dirname "$game")" || fail "no game folder"

start_game 1
wait_loaded 2
name_first_player anna
[ "$(last_mode)" = 1 ] || fail "the splash did not lead to the main menu"
wait_gold "$play_x" "$play_y" shown "the play button"
import -window root "$shot" || fail "no screenshot"
echo "the splash leads to the main menu (screenshot $shot): ok"

press "$options_x" "$options_y"
wait_loaded 3
[ "$(last_mode)" = 5 ] || fail "the options button did not open the options"
xdotool key --window "$window" Escape
wait_gold "$play_x" "$play_y" shown "the play button after the options"
echo "options and back: ok"

press "$achievements_x" "$achievements_y"
wait_gold "$rim_x" "$rim_y" shown "the achievements dialog"
wait_gold "$medal_x" "$medal_y" shown "the first achievement's medal"
import -window root "${shot%.png}-achievements.png" || fail "no screenshot of the achievements"
press "$close_x" "$close_y"
wait_gold "$rim_x" "$rim_y" gone "the achievements dialog after its close button"
wait_gold "$play_x" "$play_y" shown "the play button after the achievements"
echo "achievements: the list, then closed: ok"

press "$exit_x" "$exit_y"
wait_gold "$yes_x" "$yes_y" shown "the exit confirmation"
press "$yes_x" "$yes_y"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game is still running"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "the exit button's confirmation ends the game: ok"

start_game 2
wait_loaded 2
press "$play_x" "$play_y"
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "play did not leave the main menu for the first play's comics"
echo "play leaves the main menu: ok"
