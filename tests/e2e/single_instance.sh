#!/usr/bin/env bash
# Starts the game, starts it again (the second copy must hand over and exit
# with 0 while the first keeps running), then closes the first through its
# window and checks that it ends cleanly. Every wait is bounded.
set -u
game=$1
wmclose=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
first=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"
"$game" &
first=$!

window=$(timeout 10 xdotool search --sync --pid "$first" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the first copy showed no window"

timeout 10 "$game"
rc=$?
[ "$rc" -eq 0 ] || fail "the second copy ended with $rc"
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

"$wmclose" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "the first copy is still running after the close request"
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "the first copy ended with $rc"
echo "single instance and close request: ok"
