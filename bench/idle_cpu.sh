#!/usr/bin/env bash
# CPU the idle main menu uses: the real game under a virtual X server with
# Mesa's software GL (no GPU driver, the slowest ordinary desktop), a player
# already named so that the menu opens without the first start's dialog,
# nothing pressed. After the menu has loaded and settled, the game's CPU time
# (all its threads, the rasteriser's included) is read from /proc over a fixed
# interval; five runs, min/median/max in cores.
#
#   bench/idle_cpu.sh [GAME] [SECONDS]   (GAME: build/src/game by default)
#
# Run it in a private network namespace when other copies of the game run
# for this user (one copy per user): unshare -n bash -c 'ip link set lo up; bench/idle_cpu.sh'
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/src/game}")
interval=${2:-5}
runs=${RUNS:-5}
[ -x "$game" ] || { echo "no game at $game (build the target 'game' first)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ] || [ -z "${BRAX_UNDER_XVFB:-}" ]; then
  exec env BRAX_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-noreset -screen 0 800x600x24" "$0" "$game" "$interval"
fi
. "$here/benchlib.sh"

results=()
for run in $(seq "$runs"); do
  start_named_player "$game"
  wait_menu 600 || { stop_game; echo "the main menu did not load" >&2; exit 1; }
  sleep 2 # the menu's entrance animations
  before=$(cpu_ticks "$pid")
  sleep "$interval"
  after=$(cpu_ticks "$pid")
  stop_game
  results+=("$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$interval" 'BEGIN { printf "%.3f", t / hz / s }')")
  echo "run $run: ${results[-1]} cores"
done
summary "idle main menu, cores" "${results[@]}"
