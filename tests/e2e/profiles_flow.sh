#!/usr/bin/env bash
# Players as a first start meets them, on a fresh per-user folder: the name
# dialog comes without a close button, the typed name shows on the profiles
# button; the profiles dialog makes a second player, and choosing the first
# again puts its name back on the button; the credits open and close. Names
# are told apart by how far the button's caption reaches ("al" is short,
# "maximilian" long), dialogs by their gold rim; every wait is bounded.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"

# Points of the 800 x 600 window: the centred 460 x 380 dialogs' rim, the
# creation's close button (cancellable form only) and OK, the profiles
# dialog's first row, new and OK, the menu's profiles and credits buttons,
# the credits' close button.
rim_x=172
rim_y=300
create_close_x=260
create_ok_x=540
create_y=442
row1_x=380
row1_y=205
read -r new_x list_y <<<"$(at mainmenu/profiles.xml btnnew)"
list_ok_x=$(at mainmenu/profiles.xml btnok | cut -d' ' -f1)
profiles_x=400
profiles_y=380
read -r credits_x credits_y <<<"$(at mainmenu/mainmenu.xml btncredits)"
credits_close_x=400
credits_close_y=450

# Waits until the dialogs' rim is "shown" or "gone".
wait_dialog() { wait_gold "$rim_x" "$rim_y" "$1" "the dialog ($2)"; }

# A press, then time for the dialogs to follow it.
press_settled() { press "$1" "$2"; sleep 0.3; }

start_game
wait_loaded 2
wait_dialog shown "the first start's name dialog"
is_gold "$create_close_x" "$create_y" && fail "the first start's name dialog has a close button"
xdotool type --window "$window" --delay 50 "al"
sleep 0.3
press_settled "$create_ok_x" "$create_y"
wait_dialog gone "after OK"
wait_caption short
echo "the first start asks for a name and shows it on the profiles button: ok"

press_settled "$profiles_x" "$profiles_y"
wait_dialog shown "the profiles"
press_settled "$new_x" "$list_y"
wait_gold "$create_close_x" "$create_y" shown "the close button of the creation from the profiles"
xdotool type --window "$window" --delay 50 "maximilian"
sleep 0.3
press_settled "$create_ok_x" "$create_y"
# The profiles dialog comes back, without a gold button where the creation's close button stood.
wait_gold "$create_close_x" "$create_y" gone "the creation after OK"
press_settled "$list_ok_x" "$list_y"
wait_dialog gone "after the second player"
wait_caption long
echo "a second player from the profiles dialog: ok"

press_settled "$profiles_x" "$profiles_y"
wait_dialog shown "the profiles again"
press_settled "$row1_x" "$row1_y"
press_settled "$list_ok_x" "$list_y"
wait_dialog gone "after switching back"
wait_caption short
echo "switching back to the first player: ok"

press_settled "$credits_x" "$credits_y"
wait_dialog shown "the credits"
# The lines scroll up through the window: the widest ones come after a few seconds.
keep_shot credits
sleep 9
keep_shot credits-later
press_settled "$credits_close_x" "$credits_close_y"
wait_dialog gone "after closing the credits"
echo "the credits open and close: ok"
