#!/usr/bin/env bash
# Starts the game, starts it again on the same display (the second copy must
# hand over with one line on stderr and exit with 0 while the first keeps
# running), then once more on another display (that copy must open its own
# window), then closes the first through its window, confirms in the exit
# dialog and checks that it ends cleanly. Every wait is bounded.
set -u
game=$1
wmclose=$2
probe=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
# Only the X display names the desktop here.
unset WAYLAND_DISPLAY
. "$(dirname "$0")/developer.sh"
. "$(dirname "$0")/window.sh"
developer_settings || fail "no settings file"
first=""
other=""
xserver=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  [ -n "$other" ] && kill -KILL "$other" 2>/dev/null
  [ -n "$xserver" ] && kill -TERM "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"
log="$work/stderr.txt"
"$game" 2>"$log" &
first=$!

window=$(wait_window "$first" 240)
[ -n "$window" ] || fail "the first copy showed no window"

# The same display, however it is spelled: the running copy takes over.
for spelling in "$DISPLAY" "$DISPLAY.0"; do
  DISPLAY=$spelling timeout 240 "$game" 2>"$work/second.txt"
  rc=$?
  [ "$rc" -eq 0 ] || fail "the second copy on $spelling ended with $rc"
  [ "$(wc -l <"$work/second.txt")" -eq 1 ] || fail "the second copy on $spelling said on stderr: $(cat "$work/second.txt")"
  grep -qxF "The game is already running on display $DISPLAY: its window comes to the front, and this copy ends." \
    "$work/second.txt" || fail "the second copy on $spelling said: $(cat "$work/second.txt")"
done
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# Another display is another desktop: a copy there runs beside the first.
mkdir -p "$work/other"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display.txt" 2>/dev/null &
xserver=$!
for _ in $(seq 2400); do
  [ -s "$work/display.txt" ] && break
  sleep 0.1
done
[ -s "$work/display.txt" ] || fail "the second X server did not start"
display2=":$(head -n 1 "$work/display.txt")"
DISPLAY=$display2 XDG_DATA_HOME="$work/other" "$game" 2>"$work/other.txt" &
other=$!
# A start on a busy machine may get little of it: the wait is long, and ends with the window.
window2=$(DISPLAY=$display2 wait_window "$other" 240)
if [ -z "$window2" ]; then
  state=ended
  kill -0 "$other" 2>/dev/null && state="running ($(ps -o stat=,time= -p "$other"))"
  fail "the copy on $display2 showed no window; it is $state; windows there: $(DISPLAY=$display2 timeout 5 xdotool search --name '' 2>&1 | wc -l); its stderr: $(head -c 2000 "$work/other.txt")"
fi
kill -0 "$other" 2>/dev/null || fail "the copy on $display2 ended"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when another display's started"
grep -q "already running" "$work/other.txt" && fail "the copy on $display2 handed over"
kill -KILL "$other" 2>/dev/null
wait "$other" 2>/dev/null
other=""
kill -TERM "$xserver" 2>/dev/null
wait "$xserver" 2>/dev/null
xserver=""

# The splash's images may hold gold where the dialog's button will be: close
# from the main menu (its loading is the second one the program reports).
for _ in $(seq 2400); do
  [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c 'Requested resources has been loaded' "$log")" -ge 2 ] || fail "the main menu never came"

"$wmclose" "$window" || fail "could not ask the window to close"
# The close request asks first: wait for the dialog's left button (gold), then press it.
for _ in $(seq 2400); do
  colour=$("$probe" "$window" 250 340 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:4:2})) -lt 100 ] && break
  sleep 0.1
done
# A press lasts as long as a hand's, so that the frames see it down.
xdotool mousemove --window "$window" 250 340 mousedown 1 sleep 0.1 mouseup 1
for _ in $(seq 2400); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "the first copy is still running after the close request"
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "the first copy ended with $rc"
echo "single instance per display, the hand-over's line and the close request: ok"
