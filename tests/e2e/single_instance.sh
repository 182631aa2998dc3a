#!/usr/bin/env bash
# Starts the game, starts it again (the second copy must hand over and exit
# with 0 while the first keeps running), then closes the first through its
# window, confirms in the exit dialog and checks that it ends cleanly. Every
# wait is bounded.
set -u
game=$1
wmclose=$2
probe=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
. "$(dirname "$0")/developer.sh"
developer_settings || fail "no settings file"
first=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"
log="$work/stderr.txt"
"$game" 2>"$log" &
first=$!

window=$(timeout 10 xdotool search --sync --pid "$first" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the first copy showed no window"

timeout 10 "$game"
rc=$?
[ "$rc" -eq 0 ] || fail "the second copy ended with $rc"
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# The splash's images may hold gold where the dialog's button will be: close
# from the main menu (its loading is the second one the program reports).
for _ in $(seq 300); do
  [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c 'Requested resources has been loaded' "$log")" -ge 2 ] || fail "the main menu never came"

"$wmclose" "$window" || fail "could not ask the window to close"
# The close request asks first: wait for the dialog's left button (gold), then press it.
for _ in $(seq 200); do
  colour=$("$probe" "$window" 250 340 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:4:2})) -lt 100 ] && break
  sleep 0.1
done
# A press lasts as long as a hand's, so that the frames see it down.
xdotool mousemove --window "$window" 250 340 mousedown 1 sleep 0.1 mouseup 1
for _ in $(seq 200); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "the first copy is still running after the close request"
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "the first copy ended with $rc"
echo "single instance and close request: ok"
