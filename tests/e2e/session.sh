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
