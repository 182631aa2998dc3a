#!/usr/bin/env bash
# Players as a first start meets them, on a fresh per-user folder: the name
# dialog comes without a close button, the typed name shows on the profiles
# button; the profiles dialog makes a second player, and choosing the first
# again puts its name back on the button; the credits open and close. Names
# are told apart by how far the button's caption reaches ("al" is short,
# "maximilian" long), dialogs by their gold rim; every wait is bounded.
set -u
game=$1
probe=$2

fail() { echo "FAIL: $*" >&2; [ -n "${log:-}" ] && cat "$log" >&2; exit 1; }

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Points of the 800 x 600 window: the centred 460 x 380 dialogs' rim, the
# creation's close button (cancellable form only) and OK, the profiles
# dialog's first row, new and OK, the menu's profiles and credits buttons,
# the credits' close button.
rim_x=172
rim_y=300
create_close_x=260
create_ok_x=540
create_y=442
row1_x=380
row1_y=205
new_x=252
list_ok_x=548
list_y=444
profiles_x=400
profiles_y=380
credits_x=578
credits_y=538
credits_close_x=400
credits_close_y=450

start_game() {
  log="$work/stderr.txt"
  "$game" 2>"$log" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "the game showed no window"
}

wait_loaded() {
  for _ in $(seq 300); do
    [ "$(grep -c 'Requested resources has been loaded' "$log")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "loading $1 never finished"
}

is_gold() {
  local colour
  colour=$("$probe" "$window" "$1" "$2" 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:2:2})) -gt 100 ] && [ $((16#${colour:4:2})) -lt 100 ]
}

# Waits until the dialogs' rim is "shown" or "gone".
wait_dialog() {
  for _ in $(seq 50); do
    if is_gold "$rim_x" "$rim_y"; then [ "$1" = shown ] && return 0; else [ "$1" = gone ] && return 0; fi
    sleep 0.1
  done
  fail "no dialog was $1 ($2)"
}

press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.3; }

# The caption's rows on the profiles button are plain left and right of the
# text, so a stretch of them matches an empty stretch at the button's right
# end unless text covers it: the middle stretch holds any name, the left one
# only a long one.
digest() { "$probe" "$window" "$1" 364 20 22 2>/dev/null | cut -d' ' -f3; }

# Waits until the caption is short (the middle covered, the left not) or long.
wait_caption() {
  local empty middle left
  for _ in $(seq 10); do
    empty=$(digest 476)
    middle=$(digest 398)
    left=$(digest 346)
    [ "$1" = short ] && [ "$middle" != "$empty" ] && [ "$left" = "$empty" ] && return 0
    [ "$1" = long ] && [ "$left" != "$empty" ] && return 0
    sleep 0.2
  done
  fail "the profiles button's caption is not $1 ($empty $middle $left)"
}

cd "$(dirname "$game")" || fail "no game folder"

start_game
wait_loaded 2
wait_dialog shown "the first start's name dialog"
is_gold "$create_close_x" "$create_y" && fail "the first start's name dialog has a close button"
xdotool type --window "$window" --delay 50 "al"
sleep 0.3
press "$create_ok_x" "$create_y"
wait_dialog gone "after OK"
wait_caption short
echo "the first start asks for a name and shows it on the profiles button: ok"

press "$profiles_x" "$profiles_y"
wait_dialog shown "the profiles"
press "$new_x" "$list_y"
for _ in $(seq 30); do is_gold "$create_close_x" "$create_y" && break; sleep 0.1; done
is_gold "$create_close_x" "$create_y" || fail "the creation from the profiles has no close button"
xdotool type --window "$window" --delay 50 "maximilian"
sleep 0.3
press "$create_ok_x" "$create_y"
press "$list_ok_x" "$list_y"
wait_dialog gone "after the second player"
wait_caption long
echo "a second player from the profiles dialog: ok"

press "$profiles_x" "$profiles_y"
wait_dialog shown "the profiles again"
press "$row1_x" "$row1_y"
press "$list_ok_x" "$list_y"
wait_dialog gone "after switching back"
wait_caption short
echo "switching back to the first player: ok"

press "$credits_x" "$credits_y"
wait_dialog shown "the credits"
press "$credits_close_x" "$credits_close_y"
wait_dialog gone "after closing the credits"
echo "the credits open and close: ok"
