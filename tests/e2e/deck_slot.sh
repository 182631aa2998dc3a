#!/usr/bin/env bash
# The first extra hero deck slot bought in both places that sell it, by two
# players alike (100 stars, three slots of their own): one in the shop's
# Heroes page, opened from the missions screen, the other in the towers bar's
# hero slots, offered while the heroes are arranged after a won mission
# (three rifle nests hold mission 0 at the speed-up). Each time the stars go
# down and the slot's button turns into an ordinary empty deck slot; the
# profiles saved when the games end must tell of the same price and the same
# slot. Screens are followed through the program's stderr, the lists and the
# bar through digests and pixels of window regions, the profiles through
# e2e_player; every wait is bounded.
set -u
quiet='Loaded texture\|bullet damage\|exp to tower'
. "$(dirname "$0")/session.sh"

# 800 x 600, from the shop's layout: the deck's second item and its first
# to buy, after the slots the deck has of its own.
read_shop_layout
deck=".//hero_deck/worlds/world[@world_number='0']"
own=$(at shop_extended/shop_extended_view.xml "$deck/slots_settings" @slots_in_use) || fail "the deck has no slot settings"
read -r second_x second_y <<<"$(at shop_extended/shop_extended_view.xml "$deck" 1)" || fail "the shop has no deck"
read -r extra_x extra_y <<<"$(at shop_extended/shop_extended_view.xml "$deck" "$own")" || fail "the shop has no deck"
# The towers bar after a won mission: the hero slots stand icons_delta apart
# from the first at the bar's left; the fourth is the first to buy, its star
# high on its face. The buy-by-stars dialog's buy button, from its layout.
bar_second_x=124
bar_extra_x=276
bar_slot_y=544
bar_star_y=531
bar_buy=$(at game/confirmation_buy_hero_deck_slot_by_stars.xml "button_ex[@tag='buy_btn']") || fail "the slot dialog has no buy button"
# The mission: the gold counter, the rifle nest's slot in the bar, three
# platform cells beside the first road, a spot of empty field.
gold="10 8 140 44"
nest_slot="472 546"
cells=("175 275" "425 225" "525 325")
field="300 100"

# The first entry set in an extra slots text ("0 1 0 " gives 1); empty for none.
first_bought() { local flags=${1// /}; [[ $flags == *1* ]] && { flags=${flags%%1*}; echo ${#flags}; }; }

# ---- In the shop.
make_player --name gus --stars 100
start_game
wait_loaded 2
to_missions
shop_from_missions
open_heroes_page
button=$(settled $((extra_x - 32)) $((extra_y - 32)) 64 64)
click $extra_x $extra_y
wait_alike $extra_x $extra_y $second_x $second_y "the slot bought in the shop is no empty deck slot"
[ "$(slot_region $extra_x $extra_y)" != "$button" ] || fail "the shop's extra slot was not bought"
click $shop_close
wait_traced ' --- The shop closes back to mode 2'
quit_game
shop_stars=$(saved stars)
shop_slot=$(first_bought "$(saved hero_towers_additional)")
[ -n "$shop_slot" ] || fail "the profile holds no slot bought in the shop"
echo "the shop sells the first extra slot for $((100 - shop_stars)) stars: ok"

# ---- In the towers bar, by a player alike.
rm -rf "${work:?}/Braxwell"
make_player --name gus --stars 100 --first-play
start_game
wait_loaded 2
click_to_mode 6 $menu_play
wait_loaded 3
click_to_mode 3 710 558
wait_traced ' --- Wave 1 of 3 started'
sleep 0.5
for cell in "${cells[@]}"; do
  # shellcheck disable=SC2086
  build_tower $nest_slot $cell
done
# Key 2 runs the battle at the speed-up.
win_mission "mission 0"
# A press fades the banner shown and drops the rest; the hero slots follow.
star_offered() {
  local star
  star=$(colour $bar_extra_x $bar_star_y)
  [ -n "$star" ] && [ $((16#${star:0:2})) -gt 200 ] && [ $((16#${star:2:2})) -gt 180 ]
}
# shellcheck disable=SC2086
click_interval=3 click_while $field not star_offered || fail "the hero slots offer no extra slot after the victory"
button=$(settled $((bar_extra_x - 32)) $((bar_slot_y - 32)) 64 64)
click $bar_extra_x $bar_slot_y
read -r buy_x buy_y <<<"$bar_buy"
wait_gold $((buy_x - 50)) "$buy_y" shown "the buy-by-stars dialog"
click "$buy_x" "$buy_y"
wait_gold $((buy_x - 50)) "$buy_y" gone "the buy-by-stars dialog"
wait_alike $bar_extra_x $bar_slot_y $bar_second_x $bar_slot_y "the slot bought in the bar is no empty hero slot"
[ "$(slot_region $bar_extra_x $bar_slot_y)" != "$button" ] || fail "the bar's extra slot was not bought"
quit_game
# The victory paid its stars before the purchase.
bar_price=$((100 + $(saved world_0_mission_0_stars) - $(saved stars)))
bar_slot=$(first_bought "$(saved hero_towers_additional)")
[ -n "$bar_slot" ] || fail "the profile holds no slot bought in the bar"
echo "the towers bar sells the first extra slot for $bar_price stars: ok"

shop_price=$((100 - shop_stars))
[ "$bar_price" = "$shop_price" ] || fail "the first extra slot costs $shop_price stars in the shop, $bar_price in the bar"
[ "$bar_slot" = "$shop_slot" ] || fail "the first extra slot is entry $shop_slot in the shop, $bar_slot in the bar"
[ "$shop_price" -gt 0 ] || fail "the first extra slot cost nothing"
echo "the same price and the same slot in both: ok"
