#!/usr/bin/env bash
# A copy of the program without a usable data folder, started as from a
# desktop launcher: the failure shows in a message box with the text stderr
# gets and the folder looked at, and closing the box ends the program with
# an error code. Every wait is bounded.
set -u
game=$1
work=$(mktemp -d)
export XDG_DATA_HOME="$work/xdg"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/stderr.txt" >&2; exit 1; }

# The box's title is stored as UTF-8, which xdotool's name search skips; its
# name query reads it.
find_box() {
  local w
  for _ in $(seq 150); do
    for w in $(timeout 2 xdotool search --onlyvisible --maxdepth 1 "" 2>/dev/null); do
      [ "$(timeout 2 xdotool getwindowname "$w" 2>/dev/null)" = "Error" ] && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/bin/data"
cp "$game" "$work/bin/game"
for folder in "missing" "empty"; do
  [ "$folder" = missing ] && rm -rf "$work/bin/data"
  "$work/bin/game" 2>"$work/stderr.txt" &
  pid=$!
  box=$(find_box) || fail "$folder data folder: no error box"
  grep -qF "\"$work/bin/data/\"" "$work/stderr.txt" || fail "$folder data folder: stderr does not name the folder"
  kill -0 "$pid" 2>/dev/null || fail "$folder data folder: the program did not wait for the box"
  # No window manager runs: the box gets the focus by hand, then Return presses
  # OK. On a busy machine the box may map before it takes keys, and a focus
  # wait can miss its event, so each attempt is bounded and repeated until
  # the program ends.
  for _ in $(seq 20); do
    timeout 2 xdotool windowfocus --sync "$box" 2>/dev/null
    timeout 2 xdotool key Return 2>/dev/null
    for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  kill -0 "$pid" 2>/dev/null && fail "$folder data folder: closing the box did not end the program"
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -ne 0 ] || fail "$folder data folder: exit code 0"
  echo "$folder data folder: the box names the folder and closing it ends the program ($rc): ok"
  mkdir -p "$work/bin/data"
done
