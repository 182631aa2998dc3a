#!/usr/bin/env bash
# Start-up failures inside the engine must end the program with a non-zero
# code and their text on stderr, not a crash: here no usable video driver,
# and a copy of the program without its data folder.
set -u
game=$1
err=$(mktemp)
work=$(mktemp -d)
# The per-user folder goes to a temporary place, never the real home.
export XDG_DATA_HOME="$work"
trap 'rm -f "$err"; rm -rf "$work"' EXIT

# Runs the program given as $1 without a display; fails unless it ends with
# an error code and its stderr holds the text $2. The time limit only guards
# against a hang: a loaded machine may take long over the start.
expect_failure() {
  local program=$1 text=$2
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver \
    timeout 240 "$program" 2>"$err"
  local rc=$?
  if [ "$rc" -eq 0 ] || [ "$rc" -ge 124 ]; then
    echo "FAIL: exit code $rc" >&2; cat "$err" >&2; exit 1
  fi
  grep -qF "$text" "$err" || { echo "FAIL: no text '$text'" >&2; cat "$err" >&2; exit 1; }
}

cd "$(dirname "$game")" || exit 1
expect_failure "$game" "Can't create the main window"

mkdir "$work/bin"
cp "$game" "$work/bin/game"
expect_failure "$work/bin/game" "The data folder \"$work/bin/data/\" was not found."
echo "start failures reported: ok"
