#!/usr/bin/env bash
# The application shell as a player meets it. First run: once the main menu
# is up, a close request opens the exit dialog, Escape closes it, Escape in
# the main menu opens it again and its first button ends the program with 0.
# Second run: the first click on play shows the comics, a click there the
# next frame and their skip button leads into the mission, Escape opens its
# menu, which leads to the main menu after a confirmation, and a
# close request answered with the first button ends it with 0. Third run, over
# the profile the second one kept: play leads to the selection, its first
# world to the world's missions, the first mission's button to its start view
# and play there to the mission.
# Screens are followed through the program's stderr and the dialog through
# its left button's pixels; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

# The exit dialog is centred in the 800 x 600 window; this is a point of its left button.
yes_x=250
yes_y=340

# Waits until the left button of the exit dialog is shown ("shown") or gone ("gone").
wait_dialog() {
  local want=$1 colour
  for _ in $(seq 50); do
    colour=$("$probe" "$window" "$yes_x" "$yes_y" 2>/dev/null | cut -d' ' -f3)
    # The button's face is gold: much red and green, little blue.
    if [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:4:2})) -lt 100 ]; then
      [ "$want" = shown ] && return 0
    else
      [ "$want" = gone ] && return 0
    fi
    sleep 0.1
  done
  fail "the exit dialog was not $want (pixel '$colour')"
}

# The comics' frames are centred 24 pixels above the middle; high in the
# picture the first frame's sky is purple (more blue than green), the
# second frame's wall green. The skip button sits at the bottom right.
frame_x=400
frame_y=136
skip_x=710
skip_y=558

# Waits up to the given tenths of a second for the frame.
wait_frame() {
  local want=$1 colour g b
  for _ in $(seq "$2"); do
    colour=$("$probe" "$window" "$frame_x" "$frame_y" 2>/dev/null | cut -d' ' -f3)
    if [ -n "$colour" ]; then
      g=$((16#${colour:2:2}))
      b=$((16#${colour:4:2}))
      [ "$want" = dawn ] && [ "$b" -gt $((g + 15)) ] && return 0
      [ "$want" = radio ] && [ "$g" -gt $((b + 15)) ] && return 0
    fi
    sleep 0.1
  done
  fail "the comics do not show the $want frame (pixel '$colour')"
}

wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the game is still running"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "the game ended with $rc"
}

. "$(dirname "$0")/first_player.sh"
cd "$(dirname "$game")" || fail "no game folder"

start_game 1
wait_loaded 2
name_first_player anna
"$wmclose" "$window" || fail "could not ask the window to close"
wait_dialog shown
xdotool key --window "$window" Escape
wait_dialog gone
kill -0 "$pid" 2>/dev/null || fail "Escape in the exit dialog ended the game"
xdotool key --window "$window" Escape
wait_dialog shown
press "$yes_x" "$yes_y"
wait_exit
echo "exit dialog: ok"

start_game 2
wait_loaded 2
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
wait_frame dawn 50
press 400 276
# Well before the first frame's 3 s run out: the click showed the next one.
wait_frame radio 12
press "$skip_x" "$skip_y"
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
# Escape opens the in-game menu; its left button and the confirmation's (both
# centred 400 x 200 dialogs, the button at (40, 126)) lead to the main menu.
xdotool key --window "$window" Escape
sleep 0.5
[ "$(last_mode)" = 3 ] || fail "Escape in the mission left it instead of opening its menu"
press 310 348
sleep 0.5
press 310 348
wait_loaded 5
[ "$(last_mode)" = 1 ] || fail "the in-game menu did not lead to the main menu"
"$wmclose" "$window" || fail "could not ask the window to close"
wait_dialog shown
press "$yes_x" "$yes_y"
wait_exit
echo "first play through the comics, mission, its menu and main menu: ok"

start_game 3
wait_loaded 2
press 400 300
wait_loaded 3
[ "$(last_mode)" = 2 ] || fail "after a restart, play took the first-play path again"
# Each click waits for the screen it leads to: a slow frame must not take
# the next one for a click on the screen before.
wait_traced ' --- Selection: worlds'
# shellcheck disable=SC2086
click_until ' --- Selection: missions of world 0' $world_0
# shellcheck disable=SC2086
click_until ' --- Mission start view: world 0, mission 0' $mission_0
# shellcheck disable=SC2086
click $start_play
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the world and mission buttons in the selection did not start the mission"
"$wmclose" "$window" || fail "could not ask the window to close"
wait_dialog shown
press "$yes_x" "$yes_y"
wait_exit
echo "the kept profile's play leads to the selection: ok"
