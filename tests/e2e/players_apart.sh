#!/usr/bin/env bash
# Each player's progress is that player's alone, within one run of the game.
# Ann, who has won mission 0 before, wins it again with three rifle nests,
# drags one of them into the first hero slot to keep it, and takes the
# result's "next", which loads mission 1 below the shop; the shop's close
# leads to the selection and back leads to the main menu. There a second
# player, Maximilian, is made: his saved deck and collection are empty, his
# first play runs the comics into mission 0 with a new player's towers bar,
# whose first lesson's hand shows and whose first tower slot builds where the
# hand lets go. Back in the main menu Ann is chosen again: her saved deck
# holds the kept rifle nest, and her next mission 0 shows it in the hero
# slot, from which it is built. Screens are followed through the program's
# stderr, the dialogs, the bar and the gold through pixels and digests of
# window regions, the players' files through e2e_player; every wait is
# bounded. With a folder as the first argument the second player's lesson
# and Ann's hero are kept there as shots.
set -u
shots=${1:-}
quiet='Loaded texture\|bullet damage\|exp to tower\|type - '
. "$(dirname "$0")/session.sh"

# 800 x 600: the rifle nest's slot of the open towers panel; three platform
# cells of mission 0 beside the first road; the arrangement's first hero
# slot, which is also the folded bar's hero slot, and its done button; the
# centred confirmations' yes (also the in-game menu's main menu button) and
# the result's next; the in-game menu's first button.
nest_slot="472 546"
cells=("425 225" "175 275" "525 325")
hero_slot="48 550"
done_button="400 430"
yes="310 348"
next="490 418"
menu_first="310 238"
# The first lesson: the tower slot the hand takes a tower from, the cell it
# lets go over and a point of its white finger there.
first_slot="470 545"
drop="175 275"
finger="181 283"
# The main menu's profiles button; the centred dialogs' gold rim; the
# creation's close button (the cancellable form's own) and OK; the profiles
# dialog's first row, new and OK.
profiles_button="400 380"
rim_x=172
rim_y=300
create_close="260 442"
create_ok="540 442"
row1="380 205"
read -r new_x list_y <<<"$(at mainmenu/profiles.xml btnnew)"
list_ok_x=$(at mainmenu/profiles.xml btnok | cut -d' ' -f1)

# True while the players dialog's gold rim shows.
dialog_open() { is_gold $rim_x $rim_y; }
# Fails unless the saved deck slot (from 0) holds no hero, or holds the tower type.
expect_slot() {
  local record
  record=$(saved "hero_tower_$1_slot")
  if [ "$2" = none ]; then
    [ -z "$record" ] || [ "${record%% *}" = -1 ] || fail "$3: deck slot $1 holds '$record'"
  else
    [ "${record%% *}" = "$2" ] || fail "$3: deck slot $1 holds '$record', not tower $2"
  fi
}
# Back from the missions to the worlds, then to the main menu, each Escape
# once the one before was seen, so that none reaches the menu, where it
# would ask to quit.
back_to_menu() {
  local worlds menus
  worlds=$(($(count ' --- Selection: worlds') + 1))
  menus=$(($(count ' --- Precaching resources for mode: 1') + 1))
  key_while Escape untraced ' --- Selection: worlds' "$worlds" || fail "back never led to the worlds"
  key_while Escape untraced ' --- Precaching resources for mode: 1' "$menus" || fail "back never led to the main menu"
  wait_loaded_more
}
# Waits until as many screens finished loading as were asked for.
wait_loaded_more() { wait_loaded "$(count ' --- Precaching resources for mode: ')"; }
# The profiles dialog from the main menu.
open_profiles() {
  # shellcheck disable=SC2086
  click_while $profiles_button not dialog_open || fail "the players dialog did not open from the menu"
}
# The players dialog's OK, until the dialog has gone; WHAT names the moment.
close_profiles() {
  click_while "$list_ok_x" "$list_y" dialog_open || fail "the players dialog did not close $1"
}

# ---- Ann wins mission 0 and keeps a rifle nest in her first hero slot.
make_player --name ann --mission 0:0:4
start_game
wait_loaded 2
to_missions
play_mission_0
for cell in "${cells[@]}"; do
  # shellcheck disable=SC2086
  build_tower $nest_slot $cell
done
win_mission "Ann's mission 0"
# A tower dropped on a hero slot is saved at once; before the banners are
# over the field ignores the drag, so it is repeated until the file holds it.
not_kept() { [ "$(saved hero_tower_0_slot | cut -d' ' -f1)" != 0 ]; }
end=$((SECONDS + hang_guard))
while not_kept && [ "$SECONDS" -lt "$end" ]; do
  # shellcheck disable=SC2086
  drag_slot ${cells[0]} $hero_slot
  within 5 not not_kept && break
done
expect_slot 0 0 "the rifle nest dragged into Ann's first hero slot"
# Done ends the arrangement (asking to keep the deck only when nothing was
# dragged); the result's next answers once its counters have run and loads
# mission 1 below the shop. Every click first makes sure the shop is not
# coming, whose buttons lie elsewhere.
shop_coming() { [ "$(count ' --- Precaching resources for mode: 4')" -ge 1 ]; }
end=$((SECONDS + hang_guard))
while [ "$SECONDS" -lt "$end" ]; do
  shop_coming && break
  # shellcheck disable=SC2086
  click $done_button
  shop_coming && break
  # shellcheck disable=SC2086
  button_gold $yes && click $yes
  shop_coming && break
  # shellcheck disable=SC2086
  click $next
  sleep 0.3
done
shop_coming || fail "done and next did not lead to the shop"
wait_traced ' --- Mission 1 of the world 0 loaded'
wait_traced 'show_shop tab = towers'
wait_loaded_more
echo "Ann won mission 0, kept a rifle nest and has mission 1 loaded below the shop: ok"

read_shop_layout
# shellcheck disable=SC2086
click_until ' --- Precaching resources for mode: 2' $shop_close
wait_loaded_more
expect_slot 0 0 "Ann's deck after the shop"
back_to_menu
echo "the shop's close and back lead Ann to the main menu: ok"

# ---- A second player: nothing of Ann's.
open_profiles
creating() { is_gold $create_close; }
click_while "$new_x" "$list_y" not creating || fail "the creation did not open from the players dialog"
xdotool type --window "$window" --delay 50 "maximilian"
# shellcheck disable=SC2086
click_until ' --- Profile has been loaded.' $create_ok
close_profiles "after the second player"
wait_caption long
[ "$(saved not_first_time_game_started)" != 1 ] || fail "the second player counts as having played"
expect_saved hero_towers_count 0
expect_saved hero_towers_in_collection 0
expect_slot 0 none "the new player's deck"
echo "the second player's deck and collection are empty: ok"

# shellcheck disable=SC2086
click_until ' --- Precaching resources for mode: 6' $menu_play
wait_loaded_more
click_until ' --- Precaching resources for mode: 3' 710 558
wait_traced ' --- Mission 0 of the world 0 loaded' 2
wait_traced ' --- Wave 1 of 3 started' 2
wait_loaded_more
expect_slot 0 none "the second player's deck in his first mission"
# The first lesson's hand comes to the cell where it lets go of the tower.
white() {
  local c
  c=$(colour "$1" "$2")
  [ -n "$c" ] && [ $((16#${c:0:2})) -ge 240 ] && [ $((16#${c:2:2})) -ge 240 ] && [ $((16#${c:4:2})) -ge 240 ]
}
# shellcheck disable=SC2086
wait_for white $finger || fail "the second player's first mission shows no lesson hand (last pixel '$(colour $finger)')"
keep_shot players_second_lesson
# shellcheck disable=SC2086
build_tower $first_slot $drop
echo "the second player's first mission: a new player's bar and its first lesson: ok"

# ---- Back to Ann: her hero is hers.
# shellcheck disable=SC2086
key_while Escape not button_gold $menu_first || fail "Escape did not open the in-game menu"
# shellcheck disable=SC2086
click_until ' --- Precaching resources for mode: 1' $yes
wait_loaded_more
# Ann's row is the first (names in byte order); a press the list missed
# leaves the second player current, and the choice is made again.
for _ in 1 2 3; do
  open_profiles
  # shellcheck disable=SC2086
  click $row1
  close_profiles "after choosing Ann"
  [ "$(saved not_first_time_game_started)" = 1 ] && break
done
wait_caption short
expect_saved not_first_time_game_started 1
expect_saved hero_tower_0_slot_id 1
expect_slot 0 0 "Ann's deck after the second player"
echo "Ann chosen again holds her kept rifle nest: ok"

# The arrangement is final: Ann's play leads to the selection, not to a
# resumed mission 1.
to_missions
play_mission_0
wait_traced ' --- Wave 1 of 3 started' 3
wait_loaded_more
keep_shot players_first_hero
# shellcheck disable=SC2086
build_tower $hero_slot ${cells[0]}
echo "Ann's next mission offers her hero from its slot: ok"
expect_no_warnings
echo "players apart: ok"
