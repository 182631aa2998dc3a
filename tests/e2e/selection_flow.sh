#!/usr/bin/env bash
# The way from the main menu through the selection screen into a mission. A
# fresh profile plays its first mission through the comics and leaves it for
# the main menu; play then opens the world row, a tap on the first world its
# missions, back returns to the worlds and back again to the main menu. Play
# leads to the worlds once more, the first mission's button opens its start
# view, whose back button closes it and whose play starts mission 0. Screens are followed through the program's stderr; every wait is
# bounded. With a folder as the first argument the world row, the mission
# grid and the start view are saved there as shots.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"
start_game

# Through the first mission back to the main menu, as a returning player.
wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics did not lead into the mission"
key Escape
sleep 0.5
press 310 348
sleep 0.5
press 310 348
wait_loaded 5
[ "$(last_mode)" = 1 ] || fail "the in-game menu did not lead to the main menu"

press 400 300
wait_loaded 6
[ "$(last_mode)" = 2 ] || fail "play did not open the selection"
wait_traced ' --- Selection: worlds' 1
sleep 0.5
keep_shot worlds
echo "play opens the world row: ok"

# The first world's icon stands left of the centre.
press 240 300
wait_traced ' --- Selection: missions of world 0' 1
sleep 0.5
keep_shot missions
echo "a tap on a world shows its missions: ok"

key Escape
wait_traced ' --- Selection: worlds' 2
key Escape
wait_loaded 7
[ "$(last_mode)" = 1 ] || fail "back on the world row did not lead to the main menu"
echo "back leads from the missions to the worlds to the main menu: ok"

press 400 300
wait_loaded 8
wait_traced ' --- Selection: worlds' 3
press 240 300
wait_traced ' --- Selection: missions of world 0' 2
sleep 0.3
# The first mission's button: the grid's top-left cell, at (220, 240). Its
# start view's back button closes it; play there starts the mission.
press 220 240
wait_traced ' --- Mission start view: world 0, mission 0' 1
sleep 0.5
keep_shot startview
press 124 536
sleep 0.5
[ "$(last_mode)" = 2 ] || fail "the start view's back button left the selection"
press 220 240
wait_traced ' --- Mission start view: world 0, mission 0' 2
sleep 0.3
press 676 536
wait_loaded 9
[ "$(last_mode)" = 3 ] || fail "play in the start view did not start the mission"
in_log ' --- Mission load: world 0, mission 0' 2 || fail "mission 0 of world 0 was not loaded"
echo "a mission button opens its start view, and play there starts the mission: ok"

"$wmclose" "$window" || fail "could not ask the window to close"
sleep 0.5
press 250 340
wait_for ended || fail "the game is still running"
pid=""
expect_no_warnings
echo "the screens, a start view and a mission warn of nothing: ok"
echo "selection flow: ok"
