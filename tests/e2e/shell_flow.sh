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
# its left button's pixels; every wait is bounded. The comics' frames are held
# for ten minutes here (their timing shadowed from the per-user folder), so
# that only the click moves the story on, however slowly the machine draws.
set -u
. "$(dirname "$0")/session.sh"

mkdir -p "$work/Braxwell/comics"
sed 's/frame_duration="[0-9.]*"/frame_duration="600"/' "$data/comics/comics.xml" >"$work/Braxwell/comics/comics.xml"
grep -q 'frame_duration="600"' "$work/Braxwell/comics/comics.xml" || fail "the comics' timing could not be shadowed"

# The exit dialog is centred in the 800 x 600 window; this is a point of its left button.
yes_x=250
yes_y=340

# Waits until the left button of the exit dialog is shown ("shown") or gone ("gone").
wait_dialog() { wait_gold "$yes_x" "$yes_y" "$1" "the exit dialog"; }

# The comics' frames are centred 24 pixels above the middle; high in the
# picture the first frame's sky is purple (more blue than green), the
# second frame's wall green. The skip button sits at the bottom right.
frame_x=400
frame_y=136
skip_x=710
skip_y=558

# True while the frame shows.
shows_frame() {
  local colour g b
  colour=$(colour "$frame_x" "$frame_y")
  [ -n "$colour" ] || return 1
  g=$((16#${colour:2:2}))
  b=$((16#${colour:4:2}))
  { [ "$1" = dawn ] && [ "$b" -gt $((g + 15)) ]; } || { [ "$1" = radio ] && [ "$g" -gt $((b + 15)) ]; }
}
wait_frame() { wait_for shows_frame "$1" || fail "the comics do not show the $1 frame (pixel '$(colour "$frame_x" "$frame_y")')"; }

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
wait_ended
echo "exit dialog: ok"

start_game 2
wait_loaded 2
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
wait_frame dawn
press 400 276
# The frame is held for ten minutes: only the click can have shown the next one.
wait_frame radio
press "$skip_x" "$skip_y"
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
# Escape opens the in-game menu; its Main menu button and the confirmation's
# yes lead to the main menu.
leave_mission
wait_loaded 5
[ "$(last_mode)" = 1 ] || fail "the in-game menu did not lead to the main menu"
"$wmclose" "$window" || fail "could not ask the window to close"
wait_dialog shown
press "$yes_x" "$yes_y"
wait_ended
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
click_to_mode 3 $start_play
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the world and mission buttons in the selection did not start the mission"
"$wmclose" "$window" || fail "could not ask the window to close"
wait_dialog shown
press "$yes_x" "$yes_y"
wait_ended
echo "the kept profile's play leads to the selection: ok"
