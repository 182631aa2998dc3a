#!/usr/bin/env bash
# A hero used in a won mission is kept by dragging it back into a slot. A
# player who has won mission 0 keeps a rifle nest as a hero in deck slot 1
# and plays mission 0 again: the hero is built from its slot, which empties,
# two rifle nests from the towers bar beside it, and the battle runs at the
# speed-up until it is won. While the heroes are arranged, the banner says
# that a tower dragged into a slot is kept and a destroyed hero lost; done
# with nothing dragged asks whether to keep the deck as it is, saying that a
# hero built has left the deck. No goes back to the arrangement; the hero
# dragged from the field into slot 1 settles it, done shows the result at
# once, and the saved profile holds the hero in deck slot 1 again. Screens
# are followed through the program's stderr, the slots and dialogs through
# pixels and digests of window regions, the profile through e2e_player;
# every wait is bounded. With a folder as the first argument the banner and
# the confirmation are kept there as shots.
set -u
shots=${1:-}
quiet='Loaded texture\|bullet damage\|exp to tower'
. "$(dirname "$0")/session.sh"

hero="0 400 0 2 0 0 "
# 800 x 600: the hero slot of the bar, the rifle nest of the folded towers
# panel beside it and of that panel open (it opens once a tower came from
# it); the platform cells the towers are built on (the hero's first); the
# arrangement's first hero slot and its done button; the centred
# confirmation's yes and no buttons; the result's next button.
hero_slot="48 550"
nest_folded="752 548"
nest_open="472 546"
cells=("425 225" "175 275" "525 325")
deck_x=48
deck_y=550
done_button="400 430"
yes="310 348"
no="490 348"
next="490 418"

# shellcheck disable=SC2086
no_result() {
  button_gold $yes && fail "done asked again after the hero was dragged back"
  ! button_gold $next
}

make_player --name ida --mission 0:0:4 --deck "1=$hero"
start_game
wait_loaded 2
to_missions
play_mission_0
# shellcheck disable=SC2086
build_tower $hero_slot ${cells[0]}
# shellcheck disable=SC2086
build_tower $nest_folded ${cells[1]}
# shellcheck disable=SC2086
build_tower $nest_open ${cells[2]}
echo "the hero and two rifle nests built: ok"

win_mission "mission 0"
# The banners: "mission over", then the one that tells how heroes are kept.
sleep 5
keep_shot hero_victory_banner
# The first hero slot of the arrangement is empty: the hero left it when it was built.
deck_empty=$(settled $((deck_x - 32)) $((deck_y - 32)) 64 64)

# Done with nothing dragged: the deck is to be confirmed. The first presses
# fade the banners; the next lands on done.
# shellcheck disable=SC2086
click_interval=3 click_while $done_button not button_gold $yes || fail "done did not ask to keep the deck"
sleep 0.3
keep_shot hero_victory_confirmation
echo "done asks to keep the deck, the hero having left it: ok"
# shellcheck disable=SC2086
click $no
# shellcheck disable=SC2086
wait_for not button_gold $yes || fail "no did not go back to the arrangement"

# The hero dragged from the field into the first slot fills it.
for _ in 1 2 3; do
  # shellcheck disable=SC2086
  drag_slot ${cells[0]} $deck_x $deck_y
  within 20 differs "$deck_empty" $((deck_x - 32)) $((deck_y - 32)) 64 64 && break
done
[ "$(settled $((deck_x - 32)) $((deck_y - 32)) 64 64)" != "$deck_empty" ] || fail "the hero dragged into the first slot does not show there"
echo "the hero dragged back into its slot: ok"

# Done again: the deck is settled, the result shows without a question.
# shellcheck disable=SC2086
click_interval=5 click_while $done_button no_result || fail "the result did not show"
expect_saved hero_tower_0_slot_id 1
kept=$(saved hero_tower_0_slot)
[ "${kept%% *}" = 0 ] || fail "deck slot 1 holds '$kept', not the rifle nest"
echo "the profile holds the hero in deck slot 1: ok"
expect_no_warnings
echo "hero victory: ok"
