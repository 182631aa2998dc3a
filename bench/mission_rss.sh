#!/usr/bin/env bash
# Peak memory (VmHWM) of the game in a mission, and the time its frames take
# while the battle runs: the real game under a virtual X server with Mesa's
# software GL, a player with every world and mission open, from the main menu
# through the world row, the mission grid and the start view into the
# mission, which is then played through the game's input as a player does:
# two towers are built before Space starts the battle at its normal speed, and
# more are pulled out of the towers bar onto the build cells beside the roads
# while it runs, as the gold allows, until the fourth wave has started (three
# waves fought with towers) and then for a while longer. Beside it SuperTux's
# peak at its title when SuperTux is installed (/usr/games/supertux2), the two
# alternated run by run. Five runs each, min/median/max, and the ratio of the
# medians.
#
#   bench/mission_rss.sh [GAME] [W:M] [SECONDS]
#
# GAME: build/src/game by default; W:M the world and mission, 1:1 by default
# (the heaviest of the data set: the second world's large map and its units;
# the build cells below are that map's); SECONDS of battle after the fourth
# wave has started, 20 by default. Needs the targets game, e2e_windowprobe,
# e2e_player, e2e_wmclose and bench_frameclock. Run it in a private network
# namespace when other copies of the game run for this user:
#   unshare -n bash -c 'ip link set lo up; bench/mission_rss.sh'
#
# The frame times come from the frame clock (bench/frameclock.cpp), loaded
# into the game: of every frame drawn from the start of the second wave to the
# end of the run, the time the frame took less the frame timer's pacing sleep
# ("busy"), and the CPU time of the whole process (the rasteriser's threads
# included) and of the drawing thread; per run the median frame, then
# min/median/max over the runs. With KEEP_FRAMES=PREFIX each run's frame
# clock is kept as PREFIX.1, PREFIX.2 ...; EXTRA_PRELOAD=LIBRARY loads one more
# library into the game beside the frame clock (a heap profiler's, say, with
# its own variables in the environment).
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/src/game}")
mission=${2:-1:1}
seconds=${3:-20}
runs=${RUNS:-5}
tools=$(dirname "$game")/../tests/e2e
frameclock=$(dirname "$game")/../bench/libbench_frameclock.so
[ -x "$game" ] || { echo "no game at $game (build the target 'game' first)" >&2; exit 2; }
for tool in e2e_windowprobe e2e_player e2e_wmclose; do
  [ -x "$tools/$tool" ] || { echo "no $tool beside the game's build (build the target '$tool' first)" >&2; exit 2; }
done
[ -f "$frameclock" ] || { echo "no frame clock beside the game's build (build the target 'bench_frameclock' first)" >&2; exit 2; }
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

# The towers bar's slots (800 x 600): the field gun and the mortar pit.
gun="648 546"
mortar="736 546"
# Build cells of the second world's map where its mask takes a big platform,
# as the window shows them at the start zoom: beside the road to the base
# below the crossroad, and around the crossroad, where every wave passes.
first_cells=("376 420" "280 516")
cells=("376 468" "328 276" "232 516" "424 372" "280 372" "424 228" "520 324" "184 516")
# Longest a run may take to see the fourth wave start.
battle_bound=400

peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
# Where the resident memory of process $1 lies, in MB: the GL driver's
# libraries (Mesa and the LLVM it compiles with), the other mapped files (the
# game, the C++, SDL and X libraries), the heap, the anonymous mappings (the
# heap's mapped blocks, a texture's pixels among them, and the threads'
# stacks and arenas) and shared memory (the window's image).
where_kb() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {
         n = $6
         if (n == "" || n ~ /^\[/ && n != "[heap]") k = "anon"
         else if (n == "[heap]") k = "heap"
         else if (n ~ /^\/SYSV/) k = "shm"
         else if (n ~ /(libLLVM|\/dri\/|libgallium|libglapi|libGLX_mesa|libz3|libdrm|libxshmfence|libsensors|libelf)/) k = "driver"
         else k = "files"
         next
       }
       /^Rss:/ { r[k] += $2 }
       END { printf "driver libraries %.1f, other files %.1f, heap %.1f, anonymous %.1f, shared %.1f MB",
             r["driver"] / 1000, r["files"] / 1000, r["heap"] / 1000, r["anon"] / 1000, r["shm"] / 1000 }' "/proc/$1/smaps"
}
waves_started() { grep -c -- ' --- Wave [0-9]* of [0-9]* started' "$log"; }
mission_lost() { grep -q -- ' --- Mission lost' "$log"; }

# The game with the frame clock loaded; as start_game otherwise.
start_clocked_game() {
  [ -f "$XDG_DATA_HOME/Braxwell/sys/settings.xml" ] || developer_settings || fail "no settings file"
  cd "$(dirname "$game")" || fail "no game folder"
  : >"$clock"
  env LD_PRELOAD="$frameclock${EXTRA_PRELOAD:+:$EXTRA_PRELOAD}" BRAX_FRAME_CLOCK="$clock" "$game" 2>"$log" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "the game showed no window"
}

# Pulls the next tower of the rotation (mortar pit, field gun) onto the next
# cell; a cell taken already, a ruin or too little gold leave it unbuilt.
tries=0
build_next() {
  local towers=("$mortar" "$gun")
  # shellcheck disable=SC2086
  pull_tower ${towers[$((tries % 2))]} ${cells[$((tries % ${#cells[@]}))]}
  tries=$((tries + 1))
}

# Median of column COLUMN (µs) of the frame clock's lines stamped from FROM
# (ns) on, in milliseconds.
frame_median() {
  awk -v from="$2" -v c="$1" '$1 >= from { print $c / 1000 }' "$clock" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", v[int((NR + 1) / 2)]; else print "nan" }'
}

game_run() {
  rm -rf "${XDG_DATA_HOME:?}/Braxwell"
  make_player "${open[@]}"
  start_clocked_game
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
  sleep 0.5
  local cell second="" start end
  for cell in "${first_cells[@]}"; do
    # shellcheck disable=SC2086
    pull_tower $gun $cell
  done
  key space
  tries=0
  start=$(date +%s)
  while [ "$(waves_started)" -lt 4 ]; do
    mission_lost && fail "the mission was lost in wave $(waves_started) (run $run)"
    [ $(($(date +%s) - start)) -lt "$battle_bound" ] || fail "the fourth wave did not start within $battle_bound s (run $run)"
    [ -z "$second" ] && [ "$(waves_started)" -ge 2 ] && second=$(date +%s%N)
    build_next
  done
  end=$(($(date +%s) + seconds))
  while [ "$(date +%s)" -lt "$end" ]; do
    build_next
  done
  kill -0 "$pid" 2>/dev/null || fail "the game ended in the mission"
  game_kb+=("$(peak_kb "$pid")")
  where=$(where_kb "$pid")
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  [ -n "${KEEP_FRAMES:-}" ] && cp "$clock" "$KEEP_FRAMES.$run"
  busy_ms+=("$(frame_median 3 "$second")")
  cpu_ms+=("$(frame_median 4 "$second")")
  main_ms+=("$(frame_median 5 "$second")")
  echo "run $run: peak ${game_kb[-1]} kB; waves started $(waves_started); per frame from wave 2: busy ${busy_ms[-1]} ms," \
    "CPU ${cpu_ms[-1]} ms (drawing thread ${main_ms[-1]} ms) over $(awk -v from="$second" '$1 >= from' "$clock" | wc -l) frames"
  echo "  resident at the end: $where"
}

clock="$work/frames.txt"
game_kb=() peer_kb=() busy_ms=() cpu_ms=() main_ms=()
for run in $(seq "$runs"); do
  game_run
  if [ -x "$supertux" ]; then
    supertux_title || fail "SuperTux's title did not show"
    peer_kb+=("$supertux_kb")
  fi
done
summary "game: peak memory in mission $mission, kB" "${game_kb[@]}"
summary "game: frame busy time from wave 2 (run medians), ms" "${busy_ms[@]}"
summary "game: frame CPU time, all threads (run medians), ms" "${cpu_ms[@]}"
summary "game: frame CPU time, drawing thread (run medians), ms" "${main_ms[@]}"
if [ -x "$supertux" ]; then
  summary "SuperTux: peak memory at its title, kB" "${peer_kb[@]}"
  awk -v a="$(median "${game_kb[@]}")" -v b="$(median "${peer_kb[@]}")" 'BEGIN { printf "memory ratio game/SuperTux (medians): %.2f\n", a / b }'
else
  echo "SuperTux is not installed ($supertux): no comparison"
fi
