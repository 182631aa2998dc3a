#!/usr/bin/env bash
# Launch to an interactive main menu, without a click, and the peak memory
# (VmHWM) of the game at that point; beside SuperTux's launch to its title
# when SuperTux is installed (/usr/games/supertux2). Each program runs under
# its own virtual X server with Mesa's software GL, the two alternated run by
# run; five runs each, min/median/max, and the ratios of the medians.
#
#   bench/startup.sh [GAME]   (GAME: build/src/game by default)
#
# The game counts as ready when its stderr says the main menu's resources are
# loaded; SuperTux when its title starts to show (a pixel of its menu on the
# 800 x 600 screen, read with the end-to-end tests' probe, which the build's
# tests make). Run it in a private network namespace when
# other copies of the game run for this user:
#   unshare -n bash -c 'ip link set lo up; bench/startup.sh'
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/src/game}")
runs=${RUNS:-5}
peer=/usr/games/supertux2
[ -x "$game" ] || { echo "no game at $game (build the target 'game' first)" >&2; exit 2; }
if [ -x "$peer" ] && [ ! -x "$here/../build/tests/e2e/e2e_windowprobe" ]; then
  echo "no probe at build/tests/e2e/e2e_windowprobe (build the target 'e2e_windowprobe' first)" >&2
  exit 2
fi
if [ -z "${BRAX_UNDER_XVFB:-}" ]; then
  exec env BRAX_UNDER_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-noreset -screen 0 800x600x24" "$0" "$game"
fi
. "$here/benchlib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# The colour of the screen's pixel X Y as "R G B", read by the end-to-end
# tests' probe (a quick X client; ImageMagick's import is far too slow to
# poll a busy server with).
probe=$here/../build/tests/e2e/e2e_windowprobe
root=$(xwininfo -root 2>/dev/null | awk '/Window id/ { print $4 }')
pixel() {
  local c
  c=$("$probe" "$root" "$1" "$2" 2>/dev/null | cut -d' ' -f3)
  [ -n "$c" ] && echo "$((16#${c:0:2})) $((16#${c:2:2})) $((16#${c:4:2}))"
}

game_run() {
  local start
  start=$(now_ms)
  start_named_player "$game"
  wait_menu 600 || { stop_game; echo "the main menu did not load" >&2; exit 1; }
  game_ms+=("$(($(now_ms) - start))")
  game_kb+=("$(peak_kb "$pid")")
  stop_game
}

# SuperTux's title as it starts to fade in: its menu's first item, highlighted
# near white once shown, is no longer black.
peer_ready() {
  local a
  read -r -a a <<<"$(pixel 400 262)"
  [ "${#a[@]}" -eq 3 ] && [ $((a[0] + a[1] + a[2])) -gt 60 ]
}

peer_run() {
  local start
  rm -rf "$work/peer"
  mkdir -p "$work/peer"
  start=$(now_ms)
  HOME="$work/peer" XDG_DATA_HOME="$work/peer" XDG_CONFIG_HOME="$work/peer" "$peer" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    peer_ready && break
    sleep 0.02
  done
  peer_ready || { stop_game; echo "SuperTux's title did not show" >&2; exit 1; }
  peer_ms+=("$(($(now_ms) - start))")
  peer_kb+=("$(peak_kb "$pid")")
  stop_game
}

game_ms=() game_kb=() peer_ms=() peer_kb=()
for _ in $(seq "$runs"); do
  game_run
  [ -x "$peer" ] && peer_run
done
summary "game: launch to main menu, ms" "${game_ms[@]}"
summary "game: peak memory at the main menu, kB" "${game_kb[@]}"
if [ -x "$peer" ]; then
  summary "SuperTux: launch to title, ms" "${peer_ms[@]}"
  summary "SuperTux: peak memory at its title, kB" "${peer_kb[@]}"
  median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  awk -v a="$(median "${game_ms[@]}")" -v b="$(median "${peer_ms[@]}")" 'BEGIN { printf "launch ratio game/SuperTux (medians): %.2f\n", a / b }'
  awk -v a="$(median "${game_kb[@]}")" -v b="$(median "${peer_kb[@]}")" 'BEGIN { printf "memory ratio game/SuperTux (medians): %.2f\n", a / b }'
else
  echo "SuperTux is not installed (/usr/games/supertux2): no comparison"
fi
