#!/usr/bin/env bash
# A kept hero arranged on the shop's Heroes page and taken into a mission. A
# player keeps a rifle nest (a hero with all the experience of its tower) in
# the hero collection and has an empty deck. In the shop opened from the
# missions screen the hero is dragged into the deck's first slot, dragged back
# into the collection, and put into the deck again with the page's move
# button; the profile saved when the game ends holds it in deck slot 1 and
# an empty collection. Started again, mission 0 shows it in the towers bar's
# hero slot; pulled out onto a platform it is built for its hero price
# (68 gold of 160, which leaves the 90-gold mortar pit affordable and the
# 110-gold radar post not, where the rifle nest's own 45 would leave both).
# Screens are followed through the program's stderr, the lists and the bar
# through digests and pixels of window regions, the profile through
# e2e_player; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

read_shop_layout
kept="$((kept_x - 32)) $((kept_y - 32)) 64 64"
deck="$((deck_x - 32)) $((deck_y - 32)) 64 64"
# In the mission: the hero slot, a platform cell beside the first road, the
# towers panel's opening button and the price plates of its radar post (110
# gold) and mortar pit (90 gold).
hero_slot="48 550"
cell="425 225"
towers_button="688 550"
radar_plate="540 580"
mortar_plate="716 580"

make_player --name fynn --collection "0 400 0 2 0 0 "
start_game
wait_loaded 2
to_missions
shop_from_missions
open_heroes_page
kept0=$(settled $kept)
deck0=$(settled $deck)
drag_slot $kept_x $kept_y $deck_x $deck_y
deck1=$(settled_change "$deck0" $deck)
[ "$deck1" != "$deck0" ] || fail "the hero dragged into the deck does not show there"
[ "$(settled_change "$kept0" $kept)" != "$kept0" ] || fail "the hero dragged into the deck still shows in the collection"
echo "collection to deck: ok"

drag_slot $deck_x $deck_y $kept_x $kept_y
shows "$kept0" $kept || fail "the hero dragged back does not show in the collection"
shows "$deck0" $deck || fail "the deck slot did not empty"
echo "deck back to collection: ok"

click $kept_x $kept_y
sleep 0.3
click $move_x $move_y
shows "$deck1" $deck || fail "the move button did not put the hero into the deck"
echo "the move button puts it into the deck again: ok"

click $shop_close
wait_traced ' --- The shop closes back to mode 2'
quit_game
expect_saved hero_tower_0_slot_id 1
expect_saved hero_tower_0_slot "0 400 0 2 0 0 "
expect_saved hero_towers_in_collection 0
echo "the profile holds the hero in deck slot 1: ok"

start_game
wait_loaded 2
to_missions
play_mission_0
# shellcheck disable=SC2086
is_grey $hero_slot && fail "the hero's slot is greyed at the mission's start"
ground=$(region 405 205 40 40)
# shellcheck disable=SC2086
build_tower $hero_slot $cell
wait_for differs "$ground" 405 205 40 40 || fail "no tower stands where the hero was dropped"
click $towers_button
# shellcheck disable=SC2086
wait_for is_grey $radar_plate || fail "the radar post is still affordable: the hero cost less than its price"
# shellcheck disable=SC2086
is_grey $mortar_plate && fail "the mortar pit is not affordable: the hero cost more than its price"
echo "the hero in the next mission's slot, built for its hero price: ok"
