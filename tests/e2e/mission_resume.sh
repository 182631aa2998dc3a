#!/usr/bin/env bash
# A mission left by a killed program resumes at the wave it was in. A fresh
# profile plays into mission 0 at full speed until its second wave starts
# (that start writes the mid-mission save); the program is then killed. Started
# again, play asks whether to resume, and resuming restores the second wave.
# Screens and waves are followed through the program's stderr; every wait is
# bounded.
set -u
game=$1
probe=$2

fail() { echo "FAIL: $*" >&2; [ -n "${log:-}" ] && grep -v 'Loaded texture' "$log" | tail -n 40 >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
. "$(dirname "$0")/developer.sh"
developer_settings || fail "no settings file"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/first_player.sh"
cd "$(dirname "$game")" || fail "no game folder"

start() {
  log="$work/stderr_$1.txt"
  "$game" 2>"$log" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "the game showed no window"
}
wait_for() {
  for _ in $(seq "$2"); do
    grep -q -- "$1" "$log" && return 0
    sleep 0.1
  done
  fail "never traced: $1"
}
wait_loaded() {
  for _ in $(seq 300); do
    [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "loading $1 never finished"
}
press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }
key() { xdotool keydown --window "$window" "$1" sleep 0.1 keyup --window "$window" "$1"; }

start 1
wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
wait_for ' --- Wave 1 of [0-9]* started' 50
key space
key 2
wait_for ' --- Wave 2 of [0-9]* started' 1200
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "killed in the second wave: ok"

start 2
wait_loaded 2
press 400 300
# The resume confirmation, centred: its left button keeps the save.
sleep 0.5
press 310 348
wait_for ' --- Mission restored at wave 2' 300
grep -q ' --- Mission load: world 0, mission 0' "$log" || fail "another mission was loaded"
echo "play resumes the second wave: ok"
