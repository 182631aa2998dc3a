#!/usr/bin/env bash
# Peak memory (VmHWM) of the game in a mission: the real game under a virtual
# X server with Mesa's software GL, a player with every world and mission
# open, from the main menu through the world row, the mission grid and the
# start view into the mission, which then runs at the higher speed for a
# while; beside SuperTux's peak at its title when SuperTux is installed
# (/usr/games/supertux2), the two alternated run by run. Five runs each,
# min/median/max, and the ratio of the medians.
#
#   bench/mission_rss.sh [GAME] [W:M] [SECONDS]
#
# GAME: build/src/game by default; W:M the world and mission, 1:1 by default
# (the heaviest of the data set: the second world's large map and its units);
# SECONDS of battle, 20 by default. Needs the targets game, e2e_windowprobe,
# e2e_player and e2e_wmclose. Run it in a private network namespace when
# other copies of the game run for this user:
#   unshare -n bash -c 'ip link set lo up; bench/mission_rss.sh'
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/src/game}")
mission=${2:-1:1}
seconds=${3:-20}
runs=${RUNS:-5}
tools=$(dirname "$game")/../tests/e2e
[ -x "$game" ] || { echo "no game at $game (build the target 'game' first)" >&2; exit 2; }
for tool in e2e_windowprobe e2e_player e2e_wmclose; do
  [ -x "$tools/$tool" ] || { echo "no $tool beside the game's build (build the target '$tool' first)" >&2; exit 2; }
done
if [ -z "${BRAX_UNDER_XVFB:-}" ]; then
  exec env BRAX_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-noreset -screen 0 800x600x24" "$0" "$game" "$mission" "$seconds"
fi
export BRAX_E2E_GAME=$game BRAX_E2E_PROBE=$tools/e2e_windowprobe BRAX_E2E_PLAYER=$tools/e2e_player BRAX_E2E_WMCLOSE=$tools/e2e_wmclose
. "$here/../tests/e2e/session.sh"
. "$here/supertux.sh"

world=${mission%:*} number=${mission#*:}
# Every mission of both worlds open, so that any of them can be chosen.
open=(--name hero --stars 100 --unlocked 2)
for m in 0 1 2 3; do open+=(--mission "0:$m:2:3"); done
for m in 0 1 2; do open+=(--mission "1:$m:2:3"); done

peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

game_run() {
  rm -rf "${XDG_DATA_HOME:?}/Braxwell"
  make_player "${open[@]}"
  start_game
  wait_loaded 2
  # shellcheck disable=SC2086
  click_until ' --- Precaching resources for mode: 2' $menu_play
  wait_traced ' --- Selection: worlds'
  # The world icons stand left and right of the centre; the mission grid's
  # buttons in rows of four from its top-left cell.
  click_until " --- Selection: missions of world $world" $((240 + 320 * world)) 300
  click_until " --- Mission start view: world $world, mission $number" $((220 + 120 * (number % 4))) $((240 + 78 * (number / 4)))
  sleep 0.5
  # shellcheck disable=SC2086
  click_until ' --- Precaching resources for mode: 3' $start_play
  wait_traced ' --- Wave 1 of [0-9]* started'
  key space
  key 2
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || fail "the game ended in the mission"
  game_kb+=("$(peak_kb "$pid")")
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

game_kb=() peer_kb=()
for _ in $(seq "$runs"); do
  game_run
  if [ -x "$supertux" ]; then
    supertux_title || fail "SuperTux's title did not show"
    peer_kb+=("$supertux_kb")
  fi
done
summary "game: peak memory in mission $mission, kB" "${game_kb[@]}"
if [ -x "$supertux" ]; then
  summary "SuperTux: peak memory at its title, kB" "${peer_kb[@]}"
  awk -v a="$(median "${game_kb[@]}")" -v b="$(median "${peer_kb[@]}")" 'BEGIN { printf "memory ratio game/SuperTux (medians): %.2f\n", a / b }'
else
  echo "SuperTux is not installed ($supertux): no comparison"
fi
