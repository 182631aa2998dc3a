#!/usr/bin/env bash
# Launch to an interactive main menu, without a click, and the peak memory
# (VmHWM) of the game at that point; beside SuperTux's launch to its title
# when SuperTux is installed (/usr/games/supertux2). Both run under one
# virtual X server with Mesa's software GL, alternated run by run; five runs
# each: every pair with its ratio, then min/median/max of each figure and of
# the pairs' ratios.
#
#   bench/startup.sh [GAME]   (GAME: build/src/game by default)
#
# Both programs are timed alike: one probe, a single X client started once
# (build/bench/startup_probe, which the normal build makes), watches a pixel
# of the 800 x 600 screen every 20 ms from the moment a program is launched
# until it is no longer black: for the game its main menu's sky in the top
# left corner, which the splash before it leaves black; for SuperTux its
# title's first menu item as the title starts to fade in. Run it in a private
# network namespace when other copies of the game run for this user:
#   unshare -n bash -c 'ip link set lo up; bench/startup.sh'
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/src/game}")
probe=$here/../build/bench/startup_probe
runs=${RUNS:-5}
peer=/usr/games/supertux2
[ -x "$game" ] || { echo "no game at $game (build the target 'game' first)" >&2; exit 2; }
[ -x "$probe" ] || { echo "no probe at build/bench/startup_probe (build the target 'startup_probe' first)" >&2; exit 2; }
if [ -z "${BRAX_UNDER_XVFB:-}" ]; then
  exec env BRAX_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-noreset -screen 0 800x600x24" "$0" "$game"
fi
. "$here/benchlib.sh"

peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

coproc PROBE { exec "$probe"; }
# Sets shown_ms to the milliseconds from START_US until the probe sees pixel
# X Y no longer black; false when it did not within a minute. (The probe's
# pipes are this shell's alone: not called in a subshell.)
shown_after() {
  local start=$1 state at
  echo "wait $2 $3 60 60000" >&"${PROBE[1]}"
  read -r state at <&"${PROBE[0]}" || return 1
  [ "$state" = ready ] || return 1
  shown_ms=$(((at - start) / 1000))
}

game_run() {
  local start
  prepare_named_player
  # The wall clock in microseconds, the probe's clock, read without starting a process.
  start=${EPOCHREALTIME//[!0-9]/}
  launch_game "$game"
  shown_after "$start" 100 100 || { stop_game; echo "the main menu did not show" >&2; exit 1; }
  game_ms+=("$shown_ms")
  game_kb+=("$(peak_kb "$pid")")
  stop_game
}

peer_run() {
  local start
  rm -rf "$work/peer"
  mkdir -p "$work/peer"
  start=${EPOCHREALTIME//[!0-9]/}
  HOME="$work/peer" XDG_DATA_HOME="$work/peer" XDG_CONFIG_HOME="$work/peer" "$peer" >/dev/null 2>&1 &
  pid=$!
  shown_after "$start" 400 262 || { stop_game; echo "SuperTux's title did not show" >&2; exit 1; }
  peer_ms+=("$shown_ms")
  peer_kb+=("$(peak_kb "$pid")")
  stop_game
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

game_ms=() game_kb=() peer_ms=() peer_kb=() launch_ratios=() memory_ratios=()
for i in $(seq "$runs"); do
  game_run
  if [ -x "$peer" ]; then
    peer_run
    launch_ratios+=("$(ratio "${game_ms[-1]}" "${peer_ms[-1]}")")
    memory_ratios+=("$(ratio "${game_kb[-1]}" "${peer_kb[-1]}")")
    echo "run $i: game ${game_ms[-1]} ms, SuperTux ${peer_ms[-1]} ms, launch ratio ${launch_ratios[-1]};" \
      "memory ${game_kb[-1]} kB / ${peer_kb[-1]} kB, ratio ${memory_ratios[-1]}"
  else
    echo "run $i: game ${game_ms[-1]} ms, ${game_kb[-1]} kB"
  fi
done
summary "game: launch to main menu, ms" "${game_ms[@]}"
summary "game: peak memory at the main menu, kB" "${game_kb[@]}"
if [ -x "$peer" ]; then
  summary "SuperTux: launch to title, ms" "${peer_ms[@]}"
  summary "SuperTux: peak memory at its title, kB" "${peer_kb[@]}"
  summary "launch ratio game/SuperTux, pair by pair" "${launch_ratios[@]}"
  summary "memory ratio game/SuperTux, pair by pair" "${memory_ratios[@]}"
else
  echo "SuperTux is not installed (/usr/games/supertux2): no comparison"
fi
