#!/usr/bin/env bash
# Starts two copies on one display at once and 0.1 and 0.3 s apart, ten
# times each: exactly one must run and the other hand over every time. Then
# starts the game, starts it again on the same display (the second copy must
# hand over with one line on stderr and exit with 0 while the first keeps
# running), then once more on another display (that copy must open its own
# window), then closes the first through its window, confirms in the exit
# dialog and checks that it ends cleanly. Last, with the name taken by a
# listener that never accepts (another account's where the test runs as
# root), the game must still reach its main menu and say so once on stderr.
# Every wait is bounded.
set -u
game=$1
wmclose=$2
probe=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
# The user's own runtime folder, as a desktop session has one: the running
# copy listens on a socket file there.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The name a copy on this display listens under.
name="braxwell_$(basename "$game" | tr '[:upper:]' '[:lower:]').$(id -u)@$DISPLAY"
# Only the X display names the desktop here.
unset WAYLAND_DISPLAY
. "$(dirname "$0")/developer.sh"
. "$(dirname "$0")/window.sh"
developer_settings || fail "no settings file"
first=""
other=""
xserver=""
holder=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
  [ -n "$other" ] && kill -KILL "$other" 2>/dev/null
  [ -n "$xserver" ] && kill -TERM "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$(dirname "$game")" || fail "no game folder"

# Two copies started together: whichever takes the name runs, the other
# hands over to it and ends, however close their starts. The one that runs is
# then killed, so that the next pair also finds the socket file it left.
race() {
  local gap=$1 a b ended survivor said rc
  "$game" 2>"$work/race_a.txt" &
  a=$!
  sleep "$gap"
  "$game" 2>"$work/race_b.txt" &
  b=$!
  one_ended() { ! kill -0 "$a" 2>/dev/null || ! kill -0 "$b" 2>/dev/null; }
  if ! wait_for one_ended; then
    kill -KILL "$a" "$b" 2>/dev/null
    fail "two copies started $gap s apart both run"
  fi
  if ! kill -0 "$a" 2>/dev/null; then
    ended=$a survivor=$b said="$work/race_a.txt"
  else
    ended=$b survivor=$a said="$work/race_b.txt"
  fi
  wait "$ended"
  rc=$?
  kill -0 "$survivor" 2>/dev/null || fail "of two copies started $gap s apart, neither runs: $(cat "$work/race_a.txt" "$work/race_b.txt" | head -c 2000)"
  [ "$rc" -eq 0 ] || fail "the copy that ended beside another started $gap s apart ended with $rc: $(head -c 2000 "$said")"
  grep -q "already running" "$said" || fail "the copy that ended did not hand over: $(head -c 2000 "$said")"
  kill -KILL "$survivor" 2>/dev/null
  wait "$survivor" 2>/dev/null
}
for gap in 0 0.1 0.3; do
  for round in 1 2 3 4 5 6 7 8 9 10; do
    race "$gap"
  done
done
echo "two copies started 0, 0.1 and 0.3 s apart, ten times each: one ran, the other handed over, every time"

log="$work/stderr.txt"
"$game" 2>"$log" &
first=$!

window=$(wait_window "$first")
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
[ -S "$XDG_RUNTIME_DIR/$name" ] || fail "the first copy listens elsewhere; the runtime folder holds: $(ls -A "$XDG_RUNTIME_DIR")"

# Another display is another desktop: a copy there runs beside the first.
mkdir -p "$work/other"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display.txt" 2>/dev/null &
xserver=$!
wait_for test -s "$work/display.txt" || fail "the second X server did not start"
display2=":$(head -n 1 "$work/display.txt")"
DISPLAY=$display2 XDG_DATA_HOME="$work/other" "$game" 2>"$work/other.txt" &
other=$!
# A start on a busy machine may get little of it: the wait is long, and ends with the window.
window2=$(DISPLAY=$display2 wait_window "$other")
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
menu_loaded() { [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge 2 ]; }
wait_for menu_loaded || fail "the main menu never came"

"$wmclose" "$window" || fail "could not ask the window to close"
# The close request asks first: wait for the dialog's left button (gold), then press it.
gold_button() {
  local colour
  colour=$("$probe" "$window" 250 340 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:4:2})) -lt 100 ]
}
wait_for gold_button
# A press lasts as long as a hand's, so that the frames see it down.
xdotool mousemove --window "$window" 250 340 mousedown 1 sleep 0.1 mouseup 1
first_ended() { ! kill -0 "$first" 2>/dev/null; }
wait_for first_ended || fail "the first copy is still running after the close request"
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "the first copy ended with $rc"
[ -e "$XDG_RUNTIME_DIR/$name" ] && fail "the first copy left its socket file behind"

# Without a runtime folder the name is abstract, and anyone may take it
# first: here a listener that never accepts, its queue full, as `nobody`
# when the test may become it. The start once hung in connect for good.
unset XDG_RUNTIME_DIR
python3 -c '
import os, pwd, signal, socket, sys
if os.getuid() == 0:
    nobody = pwd.getpwnam("nobody")
    os.setgroups([])
    os.setgid(nobody.pw_gid)
    os.setuid(nobody.pw_uid)
address = "\0" + sys.argv[1]
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(address)
listener.listen(0)
held = []
while len(held) < 64:
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.setblocking(False)
    try:
        client.connect(address)
    except BlockingIOError:
        break
    held.append(client)
print("held by uid", os.getuid(), flush=True)
signal.pause()
' "$name" >"$work/holder.txt" 2>&1 &
holder=$!
held_or_gone() { grep -q "^held" "$work/holder.txt" || ! kill -0 "$holder" 2>/dev/null; }
wait_for held_or_gone
grep -q "^held" "$work/holder.txt" || fail "the name could not be taken: $(cat "$work/holder.txt")"

log="$work/held.txt"
began=$(date +%s%N)
"$game" 2>"$log" &
first=$!
# A start takes a few seconds; the bound only ends a hang.
menu_or_ended() {
  kill -0 "$first" 2>/dev/null || fail "the copy beside the held name ended: $(head -c 2000 "$log")"
  menu_loaded
}
wait_for menu_or_ended
menu_loaded ||
  fail "the copy beside the held name never reached its main menu ($(ps -o stat=,wchan= -p "$first")): $(head -c 2000 "$log")"
echo "beside the held name the main menu came $(( ($(date +%s%N) - began) / 1000000 )) ms after the start"
said=$(grep -cxF "(WW) The game's single-instance name on display $DISPLAY is held by something that takes no requests: this copy starts anyway." "$log")
[ "$said" -eq 1 ] || fail "the copy beside the held name said it $said times; its stderr: $(head -c 2000 "$log")"
grep -q "already running" "$log" && fail "the copy beside the held name handed over"
kill -KILL "$first" "$holder" 2>/dev/null
wait "$first" "$holder" 2>/dev/null
first=""
holder=""
echo "single instance per display, the hand-over's line, the close request and a held name: ok"
