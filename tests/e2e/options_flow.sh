#!/usr/bin/env bash
# The options as a player meets them. First run: the main menu's options
# button opens them over the menu, their full-screen box makes the window
# fill the display, and a close request answered with the exit dialog's first
# button ends the program with 0. Second run with the same
# per-user folder: the window comes up full screen and the options show the
# box ticked. Screens are followed through stderr, the window through its size
# and pixels; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

# The virtual screen keeps its 600 lines: in full screen it is scaled by the
# display's height and widened to the display's shape. Sets sx, sy, the
# window pixel of the virtual point (x, y) centred horizontally by its offset
# from the middle.
to_window() {
  local w h
  read -r w h <<<"$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH|HEIGHT/ {print $2}' | tr '\n' ' ')"
  sx=$((w / 2 + $1 * h / 600))
  sy=$(($2 * h / 600))
}

# The options' box: 188 and 190 from the middle of its 480 x 340 panel, which
# is centred on the virtual screen.
box_x=-52
box_y=$((130 + 190))

# Waits for the box's tick (green) or its empty face (pale).
wait_box() {
  local want=$1 colour g end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    to_window "$box_x" "$box_y"
    colour=$("$probe" "$window" "$sx" "$sy" 2>/dev/null | cut -d' ' -f3)
    if [ -n "$colour" ]; then
      g=$((16#${colour:2:2}))
      if [ "$want" = ticked ] && [ "$g" -gt $((16#${colour:0:2} + 40)) ]; then return 0; fi
      if [ "$want" = empty ] && [ $((16#${colour:0:2})) -gt 200 ] && [ "$g" -gt 200 ]; then return 0; fi
    fi
    sleep 0.1
  done
  fail "the full-screen box is not $want (pixel '$colour')"
}

open_options() {
  local loads=$(( $(grep -c 'Requested resources has been loaded' "$log") + 1 ))
  to_window 0 $((600 - 58))
  press "$sx" "$sy"
  wait_loaded "$loads"
  [ "$(last_mode)" = 5 ] || fail "the main menu's options button did not open the options"
}

# The exit dialog's first button sits 90 left of the middle and at 348; its
# face is gold (much red and green, little blue).
quit_game() {
  "$wmclose" "$window" || fail "could not ask the window to close"
  to_window -90 348
  wait_gold "$sx" "$sy" shown "the exit dialog"
  press "$sx" "$sy"
  wait_ended
}

. "$(dirname "$0")/first_player.sh"
cd "$(dirname "$game")" || fail "no game folder"
screen=$(xdotool getdisplaygeometry)

start_game 1
report=$(wait_for_size "800 600")
[ "${report% *}" = "800 600" ] || fail "the first start is not an 800 x 600 window: '$report'"
wait_loaded 2
name_first_player anna
open_options
wait_box empty
to_window "$box_x" "$box_y"
press "$sx" "$sy"
report=$(wait_for_size "$screen")
[ "${report% *}" = "$screen" ] || fail "the box did not make the window full screen ($screen): '$report'"
wait_box ticked
quit_game
echo "full screen through the options: ok"

start_game 2
report=$(wait_for_size "$screen")
[ "${report% *}" = "$screen" ] || fail "the restart did not keep full screen: '$report'"
wait_loaded 2
open_options
wait_box ticked
quit_game
echo "full screen kept on restart: ok"
