# Sourced by the flows that drive one game on a fresh per-user folder: a
# temporary XDG_DATA_HOME removed at exit, the program's stderr in $log, the
# game started by start_game in its own folder, and the input and pixel
# helpers every flow uses. Needs $game and $probe from the flow; a flow that
# wants other lines left out of a failure's log tail sets $quiet first.

fail() {
  echo "FAIL: $*" >&2
  [ -n "${log:-}" ] && grep -v "${quiet:-Loaded texture}" "$log" | tail -n 40 >&2
  exit 1
}

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

log="$work/stderr.txt"
. "$(dirname "${BASH_SOURCE[0]}")/first_player.sh"
. "$(dirname "${BASH_SOURCE[0]}")/developer.sh"
developer_settings || fail "no settings file"

# Starts the game and waits for its window.
start_game() {
  cd "$(dirname "$game")" || fail "no game folder"
  "$game" 2>"$log" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "the game showed no window"
}

wait_loaded() {
  for _ in $(seq 300); do
    [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "loading $1 never finished"
}
last_mode() { grep -o 'Precaching resources for mode: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$'; }
press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }
key() { xdotool keydown --window "$window" "$1" sleep 0.1 keyup --window "$window" "$1"; }
# A digest of the window's rectangle X Y W H.
region() { "$probe" "$window" "$1" "$2" "$3" "$4" 2>/dev/null | cut -d' ' -f3; }
# The colour of one pixel, RRGGBB.
colour() { "$probe" "$window" "$1" "$2" 2>/dev/null | cut -d' ' -f3; }
# Gold (much red and green, little blue): the dialogs' rims and the buttons' faces.
is_gold_colour() { local c=$1; [ -n "$c" ] && [ $((16#${c:0:2})) -gt 150 ] && [ $((16#${c:2:2})) -gt 100 ] && [ $((16#${c:4:2})) -lt 100 ]; }
is_gold() { is_gold_colour "$(colour "$1" "$2")"; }
# Waits until the pixel at X Y is gold ("shown") or not ("gone"), at most
# BOUND tenths of a second (50 by default); a failure names WHAT.
wait_gold() {
  local x=$1 y=$2 want=$3 what=$4 c=""
  for _ in $(seq "${5:-50}"); do
    c=$(colour "$x" "$y")
    if is_gold_colour "$c"; then [ "$want" = shown ] && return 0; else [ "$want" = gone ] && return 0; fi
    sleep 0.1
  done
  fail "$what was not $want (pixel '$c')"
}
