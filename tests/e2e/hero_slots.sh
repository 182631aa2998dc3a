#!/usr/bin/env bash
# A player with two hero towers in the deck starts mission 0: the towers bar
# opens its hero panel with both, the rifle nest in the first slot and the
# radar post, which the starting gold does not cover, greyed in the second.
# The rifle nest pulled out of its slot onto a platform is built and paid
# for, and its slot empties: the radar post is then the panel's only hero.
# Screens and waves are followed through the program's stderr, the panel and
# the counters through pixels and digests of window regions; every wait is
# bounded.
set -u
. "$(dirname "$0")/session.sh"
# A rifle nest one upgrade up its first branch in slot 1, a radar post at its
# root in slot 2; the first play and its lessons still to come.
make_player --name hero --first-play --lessons --deck "1=0 120 1 0 0 0 0" --deck "2=1 50 0 0 0 0 "
start_game

# 800 x 600: a platform cell beside the first road; a point on the first
# hero slot's plate and one on the second's.
cell="425 225"
first="48 540"
second="124 540"

# Waits for the panel before the build (the second plate grey, the first not)
# or after it (the radar post alone, in the first place).
wait_panel() { wait_for panel_is "$1" || fail "the hero panel is not as expected (first slot $(colour $first), second $(colour $second))"; }
# shellcheck disable=SC2086
panel_is() { if [ "$1" = after ]; then is_grey $first && ! is_grey $second; else ! is_grey $first && is_grey $second; fi; }

# The fixture's player is current: the main menu comes without the name dialog.
wait_loaded 2
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
wait_traced ' --- Wave 1 of [0-9]* started'
wait_panel before
echo "the hero panel shows the deck's two heroes: ok"

ground=$(region 405 205 40 40)
# shellcheck disable=SC2086
build_tower 48 550 $cell
wait_for differs "$ground" 405 205 40 40 || fail "no tower stands where the hero was dropped"
wait_panel after
echo "a hero pulled out of its slot is built and its slot empties: ok"
