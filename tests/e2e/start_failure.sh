#!/usr/bin/env bash
# A start-up failure inside the engine (here: no usable video driver) must end
# the program with a non-zero code and its text on stderr, not a crash.
set -u
game=$1
err=$(mktemp)
work=$(mktemp -d)
# The per-user folder goes to a temporary place, never the real home.
export XDG_DATA_HOME="$work"
trap 'rm -f "$err"; rm -rf "$work"' EXIT
cd "$(dirname "$game")" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver \
  timeout 20 "$game" 2>"$err"
rc=$?
if [ "$rc" -eq 0 ] || [ "$rc" -ge 124 ]; then
  echo "FAIL: exit code $rc" >&2; cat "$err" >&2; exit 1
fi
grep -q "Can't create the main window" "$err" || { echo "FAIL: no error text" >&2; cat "$err" >&2; exit 1; }
echo "start failure reported: ok"
