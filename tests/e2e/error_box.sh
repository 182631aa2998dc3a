#!/usr/bin/env bash
# A copy of the program without a usable data folder, started as from a
# desktop launcher: the failure shows in a message box with the text stderr
# gets, which names the folder looked at, and closing the box ends the
# program with an error code. The box's text is read by comparing a picture
# of it with one of SDL's own box showing stderr's text: the same code and
# fonts draw both, so the pictures agree only when the texts do.
#   error_box.sh GAME MESSAGEBOX     (MESSAGEBOX: the e2e_messagebox helper)
#   error_box.sh GAME --without-fonts
# The second form runs on an X server with only its built-in fonts, where no
# box can open: stderr must say why and what to install. Every wait is
# bounded, generously (window.sh).
set -u
game=$1
helper=$2
. "$(dirname "$0")/window.sh"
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
# name query reads it. Waits while the program $pid runs: one box at a time.
find_box() {
  local w end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    for w in $(timeout 10 xdotool search --onlyvisible --maxdepth 1 "" 2>/dev/null); do
      [ "$(timeout 10 xdotool getwindowname "$w" 2>/dev/null)" = "Error" ] && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# A picture of window $1 in $2 once it is drawn: two pictures in a row alike,
# with more than the background's colour.
shoot_box() {
  local previous="$work/previous.png" end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.1
    timeout 30 import -window "$1" "$2" 2>/dev/null || continue
    if [ -f "$previous" ] && [ "$(identify -format %k "$2" 2>/dev/null)" -gt 2 ] &&
       [ "$(compare -metric AE "$2" "$previous" null: 2>&1)" = 0 ]; then
      rm -f "$previous"
      return 0
    fi
    cp "$2" "$previous"
  done
  rm -f "$previous"
  return 1
}

# No window manager runs: the box gets the focus by hand, then Return presses
# OK. On a busy machine the box may map before it takes keys, and a focus
# wait can miss its event, so each attempt is bounded and repeated until the
# program $pid ends.
close_box() {
  local end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    timeout 2 xdotool windowfocus --sync "$1" 2>/dev/null
    timeout 10 xdotool key Return 2>/dev/null
    for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || return 0
  done
  return 1
}

mkdir -p "$work/bin"
cp "$game" "$work/bin/game"

if [ "$helper" = "--without-fonts" ]; then
  timeout "$hang_guard" "$work/bin/game" 2>"$work/stderr.txt"
  rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -lt 124 ] || fail "exit code $rc"
  grep -qF "\"$work/bin/data/\"" "$work/stderr.txt" || fail "stderr does not name the folder"
  grep -qF "(WW) The error box could not be shown: SDL's X11 box found no X core font for its text (install the package xfonts-base)" \
    "$work/stderr.txt" || fail "stderr does not say why the box could not be shown"
  echo "without X core fonts: no box, stderr names the folder and the package to install ($rc): ok"
  exit 0
fi

mkdir -p "$work/bin/data"
for folder in "missing" "empty"; do
  [ "$folder" = missing ] && rm -rf "$work/bin/data"
  "$work/bin/game" 2>"$work/stderr.txt" &
  pid=$!
  box=$(find_box) || fail "$folder data folder: no error box"
  grep -qF "\"$work/bin/data/\"" "$work/stderr.txt" || fail "$folder data folder: stderr does not name the folder"
  kill -0 "$pid" 2>/dev/null || fail "$folder data folder: the program did not wait for the box"
  shoot_box "$box" "$work/game_box.png" || fail "$folder data folder: the box was never drawn"
  close_box "$box" || fail "$folder data folder: closing the box did not end the program"
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -ne 0 ] || fail "$folder data folder: exit code 0"

  # The box's title and text went to stderr as "Error: text"; the same box
  # with that text must look the same.
  sed -n '/^Error: /,$p' "$work/stderr.txt" | sed '1s/^Error: //' | grep -v '^(WW) ' >"$work/text.txt"
  truncate -s -1 "$work/text.txt"
  "$helper" Error "$work/text.txt" &
  pid=$!
  reference=$(find_box) || fail "$folder data folder: no reference box"
  shoot_box "$reference" "$work/reference_box.png" || fail "$folder data folder: the reference box was never drawn"
  close_box "$reference" || fail "$folder data folder: the reference box did not close"
  wait "$pid"
  pid=""
  differ=$(compare -metric AE "$work/game_box.png" "$work/reference_box.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$folder data folder: the box does not show stderr's text ($differ pixels differ)"
  echo "$folder data folder: the box shows stderr's text, which names the folder, and closing it ends the program ($rc): ok"
  mkdir -p "$work/bin/data"
done
