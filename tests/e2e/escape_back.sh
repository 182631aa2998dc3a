#!/usr/bin/env bash
# Types Escape into the game's window and checks that the game's character
# handler saw the back request (the game reports it on stderr when asked),
# then closes the window. Every wait is bounded.
set -u
game=$1
wmclose=$2

fail() { echo "FAIL: $*" >&2; [ -f "$err" ] && cat "$err" >&2; exit 1; }

work=$(mktemp -d)
err="$work/stderr"
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"
BRAX_REPORT_BACK_REQUEST=1 "$game" 2>"$err" &
pid=$!

window=$(timeout 10 xdotool search --sync --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the game showed no window"

seen=""
for _ in $(seq 50); do
  # Without a window manager nothing gives the window the focus but us.
  xdotool windowfocus "$window" 2>/dev/null
  sleep 0.1
  xdotool key Escape
  if grep -q "^back request 27$" "$err"; then seen=1; break; fi
  sleep 0.1
done
[ -n "$seen" ] || fail "Escape did not reach the game's character handler"

"$wmclose" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game is still running after the close request"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "Escape raised the back request: ok"
