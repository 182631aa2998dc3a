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
shot=$1

. "$(dirname "$0")/session.sh"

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

start_game
wait_loaded 2
name_first_player anna
[ "$(last_mode)" = 1 ] || fail "the splash did not lead to the main menu"
wait_gold "$play_x" "$play_y" shown "the play button"
import -window "$window" "$shot" || fail "no screenshot"
echo "the splash leads to the main menu (screenshot $shot): ok"

press "$options_x" "$options_y"
wait_loaded 3
[ "$(last_mode)" = 5 ] || fail "the options button did not open the options"
sleep 0.5
import -window "$window" "${shot%.png}-options.png" || fail "no screenshot of the options"
xdotool key --window "$window" Escape
wait_gold "$play_x" "$play_y" shown "the play button after the options"
echo "options and back: ok"

press "$achievements_x" "$achievements_y"
wait_gold "$rim_x" "$rim_y" shown "the achievements dialog"
wait_gold "$medal_x" "$medal_y" shown "the first achievement's medal"
import -window "$window" "${shot%.png}-achievements.png" || fail "no screenshot of the achievements"
press "$close_x" "$close_y"
wait_gold "$rim_x" "$rim_y" gone "the achievements dialog after its close button"
wait_gold "$play_x" "$play_y" shown "the play button after the achievements"
echo "achievements: the list, then closed: ok"

press "$exit_x" "$exit_y"
wait_gold "$yes_x" "$yes_y" shown "the exit confirmation"
press "$yes_x" "$yes_y"
wait_ended
echo "the exit button's confirmation ends the game: ok"

# The second start writes a log of its own.
log="$work/stderr-2.txt"
start_game
wait_loaded 2
press "$play_x" "$play_y"
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "play did not leave the main menu for the first play's comics"
echo "play leaves the main menu: ok"
expect_no_warnings
echo "two starts to the main menu warn of nothing: ok"
