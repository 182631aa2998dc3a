#!/usr/bin/env bash
# Starts the game, checks that its window carries the data set's icon for
# the desktop, that it shows a frame at the configured 800 x 600 (a corner:
# black, or the main menu's dark background), then that Alt+Enter switches
# to full screen (the whole virtual display) and back. Every wait is bounded.
set -u
game=$1
probe=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/window.sh"

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"
"$game" &
pid=$!

window=$(wait_window "$pid")
[ -n "$window" ] || fail "the game showed no window"

# The icon is set before the window shows: it is there once the window is.
convert "$(dirname "$game")/data/sys/icon.png" -depth 8 "rgba:$work/icon.rgba" || fail "the data set's icon does not convert"
icon=$("$probe" --icon "$window" "$work/icon.rgba")
[ "$icon" = "64 64 same" ] || fail "the window's icon is not the data set's 64 x 64 icon: '$icon'"

# The corner is black while the splash shows; a loaded machine may read it
# only once the main menu's background, dark there too, is drawn.
is_dark() { local c=$1; [ ${#c} = 6 ] && [ $((16#${c:0:2})) -lt 48 ] && [ $((16#${c:2:2})) -lt 48 ] && [ $((16#${c:4:2})) -lt 64 ]; }
report=$(wait_for_size "800 600")
[ "${report% *}" = "800 600" ] && is_dark "${report##* }" || fail "expected a dark frame at 800 x 600, got '$report'"

screen=$(xdotool getdisplaygeometry)
xdotool key --window "$window" alt+Return
report=$(wait_for_size "$screen")
[ "${report% *}" = "$screen" ] || fail "Alt+Enter did not switch to full screen ($screen): '$report'"

xdotool key --window "$window" alt+Return
report=$(wait_for_size "800 600")
[ "${report% *}" = "800 600" ] || fail "Alt+Enter did not return to the 800 x 600 window: '$report'"

kill -TERM "$pid" 2>/dev/null
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
echo "cleared frame and full-screen switch: ok"
