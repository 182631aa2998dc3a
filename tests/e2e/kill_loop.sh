#!/usr/bin/env bash
# The game killed (SIGKILL) inside the file writes of what a player does:
# the very first player's creation on a fresh per-user folder, a creation
# from the profiles dialog, a switch of player, a deletion (of another player
# and of the one playing), an option change (the options screen saves the
# player's music volume when it closes) and the mid-mission saves at the
# start of a mission's second and third waves.
#
# Each action is done from a prepared folder again and again: the preloaded
# killpoint library (BRAX_E2E_KILLPOINT) stops the game before its Nth change
# in the per-user folder (a rename, a removal, a temporary file made, a
# folder made), N from 0 up through every change the action makes, and once
# more when the action is done and its writes are over; the game is killed
# there. After each kill the game is started again and reaches its main
# menu, and from outside:
# - every player there was keeps its progress (a marker: its stars) and no
#   file of the folder is gone, the deleted player's own files excepted;
# - a name is asked only when no player file lies in the folder: a kill in
#   the very first creation leaves that player, current and whole, or nothing;
# - the player being created, when there, reads whole; a deleted player is
#   either there with its progress or gone with its files;
# - the option is as it was or as changed; the mission resumes at the wave
#   of the last save the game finished, or not at all when none was.
# The actions run in two passes, the second from other players and other
# targets, among them a player whose files the list does not name. A line
# per kind of action tells its kills; there must be at least 150 in all.
# BRAX_KILL_KINDS (words of first create switch delete delete-current
# options mission) runs only those kinds, without the minimum. With a folder
# as the argument, a failure leaves the disk and the traces there.
set -u
keep=${1:-}

. "$(dirname "$0")/session.sh"
shim=${BRAX_E2E_KILLPOINT:?the killpoint library}
user="$work/Braxwell"
profiles="$user/profiles"
trace="$work/trace.txt"
arm="$work/arm"
export BRAX_KILL_FOLDER="$user" BRAX_KILL_TRACE="$trace" BRAX_KILL_ARM="$arm"
kinds=${BRAX_KILL_KINDS:-first create switch delete delete-current options mission}
minimum_kills=150

# What a failure tells besides its reason: the round, the changes of the
# killed run, the folder's files before, at the kill and after, the players.
round_info=""
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$round_info" ]; then
    echo "round: $round_info" >&2
    for f in trace.killed files.before files.killed files.after players.txt; do
      [ -f "$work/$f" ] && { echo "--- $f" >&2; sed "s#$user/##g" "$work/$f" >&2; }
    done
  fi
  [ -n "${log:-}" ] && grep -v "Loaded texture\|Decoded texture" "$log" | tail -n 30 >&2
  if [ -n "$keep" ]; then
    rm -rf "$keep" && mkdir -p "$keep" && cp -a "$work/." "$keep/" && echo "kept in $keep" >&2
  fi
  exit 1
}

# ---- Points of the 800 x 600 window.
profiles_button="400 380"
# The profiles dialog (centred, 460 x 380, its rim gold), its rows 44 apart.
rim="172 300"
row_y() { echo $((205 + 44 * ($1 - 1))); }
read -r new_x list_y <<<"$(at mainmenu/profiles.xml btnnew)"
delete_x=$(at mainmenu/profiles.xml btndelete | cut -d' ' -f1)
list_ok_x=$(at mainmenu/profiles.xml btnok | cut -d' ' -f1)
read -r delete_yes_x delete_yes_y <<<"$(at mainmenu/profiles.xml delete_confirmation/btnleft)"
# The creation dialog: its OK, its Hard box and, opened from the profiles,
# its close button.
create_ok="540 442"
create_hard=$(at mainmenu/profile_create.xml btnhard)
create_close="260 442"
# The options: the main menu's button, Back, and the music slider, whose
# 280-pixel track begins 170 into the centred 480 x 340 panel, at y 94.
options_button="400 542"
options_back=$(at options/options.xml btnleft)
music_track_x=$(((800 - 480) / 2 + 170))
music_y=$(((600 - 340) / 2 + 94))
# The question whether to resume (centred, its left button's gold face).
resume_gold="260 348"
resume_yes="310 348"

# ---- The killpoint library's trace.
# The changes traced (indexed: made after the count started).
changes() { grep -c '^[0-9]' "$trace" 2>/dev/null; }
stopped() { grep -qx "stop $1" "$trace" 2>/dev/null; }
# True once the game drew its frames for a while after its last change.
quiet() { [ "$(tail -n 1 "$trace" 2>/dev/null)" = quiet ]; }
# True when nothing changed in the folder since the start, or the changes are over.
settled_disk() { ! grep -qs '^[-0-9]' "$trace" || quiet; }

# The files of the per-user folder, the temporary files of unfinished
# writes (named with a leading dot) left out.
files_of() { (cd "$user" && find . -type f ! -name '.*' | sed 's#^\./##' | sort); }
# The player files of the id (eight digits) among a list of files.
files_of_id() { grep "^profiles/${1}[._]" "$2"; }

# Starts the game with the library preloaded, stopping before change $1 (-1: never).
start_killable() {
  rm -f "$trace"
  game_env=(LD_PRELOAD="$shim" BRAX_KILL_AT="$1")
  start_game
  game_env=()
  wait_loaded 2
}

# The main menu after a start: "dialog" when it asks for a first player's
# name, "menu" when its profiles button shows a player's name (every name
# here is short). Under the name dialog the caption's stretches look alike.
menu_state() {
  local end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    # shellcheck disable=SC2086
    if is_gold $rim; then echo dialog; return 0; fi
    if caption_is short; then echo menu; return 0; fi
    sleep 0.2
  done
  echo none
}

# ---- Prepared folders. Every player's stars are its marker.
marker() { case $1 in al) echo 11 ;; bo) echo 22 ;; cy) echo 33 ;; dz) echo 44 ;; esac; }
prepare_folders() {
  rm -rf "$user"
  developer_settings || fail "no settings file"
  # A first start on the settings alone: it asks for a name, and measures
  # the machine once, which it keeps in the settings.
  start_killable -1
  [ "$(menu_state)" = dialog ] || fail "the first start did not ask for a name"
  wait_for grep -qs 'sys/settings.xml$' "$trace" || fail "the first start did not write its settings"
  wait_for quiet || fail "the first start's writes never ended"
  kill_game
  [ -d "$profiles" ] && fail "a first start without a name made the players' folder"
  cp -a "$user" "$work/base-fresh"
  # Pass 1: al playing, bo and cy.
  make_player --name cy --stars 33
  make_player --name bo --stars 22
  make_player --name al --stars 11
  cp -a "$user" "$work/base-1"
  "$player" "$game" players >"$work/base-1.players" 2>>"$work/player.txt" || fail "the players of pass 1 could not be read"
  # Pass 2: cy playing; dz's files lie in the folder but the list, written
  # by a copy of the game that never knew dz, does not name him.
  rm -rf "$user" && cp -a "$work/base-fresh" "$user"
  make_player --name al --stars 11
  make_player --name bo --stars 22
  make_player --name cy --stars 33
  cp "$profiles/profiles.xml" "$work/list" && cp "$profiles/profiles.xml.backup" "$work/list.backup"
  make_player --name dz --stars 44
  cp "$work/list" "$profiles/profiles.xml" && cp "$work/list.backup" "$profiles/profiles.xml.backup"
  cp -a "$user" "$work/base-2"
  "$player" "$game" players >"$work/base-2.players" 2>>"$work/player.txt" || fail "the players of pass 2 could not be read"
  grep -q "^player	dz	" "$work/base-2.players" || fail "dz is not found by his files"
}

# ---- The actions: each goes from the main menu to the moment before the
# click that makes it, creates the arm file, and clicks. Set by each round:
# $kind, $target (a name), $row (the target's row in the profiles dialog).
open_profiles() {
  # shellcheck disable=SC2086
  click $profiles_button
  # shellcheck disable=SC2086
  wait_gold $rim shown "the profiles dialog"
}
# Types the name, ticks Hard; the box turns green.
name_hard() {
  xdotool type --window "$window" --delay 50 "$target"
  # shellcheck disable=SC2086
  click_while $create_hard not hard_ticked || fail "the Hard box was not ticked"
}
# The tick's green stroke passes 8 pixels below the box's centre.
hard_ticked() {
  local c
  c=$(colour "${create_hard% *}" $((${create_hard#* } + 8)))
  [ -n "$c" ] && [ $((16#${c:2:2})) -gt $((16#${c:0:2} + 40)) ]
}
act_first() {
  first_player_wait shown
  name_hard
  touch "$arm"
  # shellcheck disable=SC2086
  click $create_ok
}
act_create() {
  open_profiles
  click "$new_x" "$list_y"
  # shellcheck disable=SC2086
  wait_gold $create_close shown "the creation's close button"
  name_hard
  touch "$arm"
  # shellcheck disable=SC2086
  click $create_ok
}
# Selects the target's row, which then shows on the selected item's face
# (the player playing is selected when the dialog opens).
select_row() {
  local y
  y=$(row_y "$row")
  click_until_changed 380 "$y" 230 $((y - 20)) 300 40
}
act_switch() {
  open_profiles
  select_row
  touch "$arm"
  click "$list_ok_x" "$list_y"
}
act_delete() {
  open_profiles
  [ "$kind" = delete-current ] || select_row
  click "$delete_x" "$list_y"
  wait_button_gold "$delete_yes_x" "$delete_yes_y" "the delete confirmation's yes"
  touch "$arm"
  click "$delete_yes_x" "$delete_yes_y"
}
act_options() {
  # shellcheck disable=SC2086
  click_to_mode 5 $options_button
  # From the track's right end to beyond its left end: no music.
  drag_slot $((music_track_x + 280)) "$music_y" $((music_track_x - 30)) "$music_y"
  touch "$arm"
  # shellcheck disable=SC2086
  click $options_back
}
act_mission() {
  to_missions
  play_mission_0
  wait_for quiet || fail "the mission's start kept writing"
  touch "$arm"
  key space
  key 2
}
# True once the action is done and its writes are over.
action_done() {
  [ "$(changes)" -gt 0 ] && quiet || return 1
  [ "$kind" != mission ] || in_log ' --- Wave 3 of [0-9]* started'
}

# ---- Checks after the kill, the game started again.
# The players as e2e_player reads them, one line each: name, id, values'
# source, owner, stars, music, difficulty.
read_players() {
  "$player" "$game" players stars Music complexity >"$work/players.txt" 2>>"$work/player.txt" || fail "the players could not be read"
}
player_line() { awk -F'\t' -v n="$1" '$1 == "player" && $2 == n' "$work/players.txt"; }
listed() { [ -n "$(player_line "$1")" ]; }
current_player() { sed -n 's/^current //p' "$work/players.txt"; }
field() { player_line "$1" | cut -f"$2"; }
# Fails unless the player is listed with values that read and name it and,
# when given, the stars.
expect_whole() {
  listed "$1" || fail "$1 is no longer a player"
  [ "$(field "$1" 4)" != none ] || fail "$1's values do not read"
  [ "$(field "$1" 5)" = "$1" ] || fail "$1's values name '$(field "$1" 5)'"
  [ -z "${2:-}" ] || [ "$(field "$1" 6)" = "stars=$2" ] || fail "$1 has $(field "$1" 6), not $2 stars"
}

# Where the mission should resume: the wave of the last save the killed run
# put in place (its second, at wave 2; its third, at wave 3), or none.
# The change the run stopped before is traced, but was never made.
expected_resume() {
  local saves
  saves=$(awk '/^stop / { stop = $2 } $2 == "rename" && $4 ~ /\/[0-9]+\.save$/ { at[$1] = 1 }
               END { n = 0; for (i in at) if (i != stop) n++; print n }' "$work/trace.killed")
  case $saves in 0) echo none ;; 1) echo 2 ;; *) echo 3 ;; esac
}
check_resume() {
  local want
  want=$(expected_resume)
  resumed=$want
  press 400 300
  if [ "$want" = none ]; then
    wait_traced ' --- Selection: worlds'
    # shellcheck disable=SC2086
    is_gold $resume_gold && fail "play asks to resume, but no save was put in place"
  else
    # shellcheck disable=SC2086
    wait_gold $resume_gold shown "the question whether to resume"
    # shellcheck disable=SC2086
    click_to_mode 3 $resume_yes
    wait_traced " --- Mission restored at wave"
    in_log " --- Mission restored at wave $want\$" || fail "the mission resumed at $(grep -o 'restored at wave [0-9]*' "$log"), not at wave $want"
  fi
}

# $1: "stopped" or "done". Starts the game again and checks what it finds.
check_after_kill() {
  local where=$1 state removed name before_current
  resumed=""
  files_of >"$work/files.killed"
  mv "$trace" "$work/trace.killed"
  start_killable -1
  state=$(menu_state)
  [ "$state" != none ] && wait_for settled_disk || fail "the start neither asked for a name nor showed a player ($state)"
  files_of >"$work/files.after"
  [ "$kind" = mission ] && [ "$state" = menu ] && check_resume
  kill_game
  read_players

  # No file is gone, but the deleted player's; none was set aside as damaged.
  removed=$(sort -u "$work/files.before" "$work/files.killed" | comm -23 - "$work/files.after")
  if [ -n "$deleted_id" ]; then removed=$(grep -v "^profiles/${deleted_id}[._]" <<<"$removed"); fi
  [ -z "$removed" ] || fail "files are gone: $removed"
  grep -q 'damaged' "$work/files.after" && fail "files were set aside as damaged"

  if [ "$state" = dialog ]; then
    [ "$kind" = first ] || fail "the start asks for a first player, but there were players"
    grep -q '^profiles/[0-9]\{8\}' "$work/files.after" && fail "the start asks for a first player beside a player's files"
    [ "$where" = "done" ] && fail "the first player, created, is asked for again"
    outcome="asked for a name, no player file"
    return 0
  fi
  grep -qx 'list file' "$work/players.txt" || fail "the player list does not read by itself: $(head -n 1 "$work/players.txt")"
  # Every player there was keeps its stars.
  for name in $players; do
    [ "$name" = "$deleted" ] && continue
    expect_whole "$name" "$(marker "$name")"
  done
  before_current=$current
  outcome=""
  case $kind in
  first | create)
    if listed "$target"; then
      # Its first values hold the difficulty chosen.
      expect_whole "$target"
      [ "$(field "$target" 8)" = complexity=1 ] || fail "$target has $(field "$target" 8), not the hard difficulty chosen"
    else
      [ "$(current_player)" = "$before_current" ] || fail "without $target the current player is '$(current_player)'"
    fi
    [ "$kind" = first ] && { [ "$(current_player)" = "$target" ] || fail "the first player is not current"; }
    [ "$where" = "done" ] && { [ "$(current_player)" = "$target" ] || fail "the created $target is not current"; }
    if listed "$target"; then outcome="$target there, whole"; else outcome="no $target"; fi
    [ "$kind" = create ] && listed "$target" && outcome="$outcome, $(current_player) playing"
    ;;
  switch)
    case $(current_player) in "$before_current" | "$target") ;; *) fail "the current player is '$(current_player)'" ;; esac
    [ "$where" = "done" ] && { [ "$(current_player)" = "$target" ] || fail "the switch to $target did not hold"; }
    outcome="$(current_player) playing"
    ;;
  delete | delete-current)
    if listed "$deleted"; then
      expect_whole "$deleted" "$(marker "$deleted")"
      [ "$where" = "done" ] && fail "the deleted $deleted is a player again"
      outcome="$deleted there, whole"
    else
      name=$(files_of_id "$deleted_id" "$work/files.after")
      [ -z "$name" ] || fail "the deleted $deleted left files: $name"
      outcome="$deleted gone with his files"
    fi
    ;;
  options)
    # The prepared players never changed the volume: none is stored, and
    # the game plays at 0.7. The drag lowers it, to 0 or to where the slider
    # last told the game before the options closed (it tells it five times
    # a second of the game's time).
    name=$(field "$current" 7)
    name=${name#Music=}
    if [ -n "$name" ]; then
      awk -v v="$name" 'BEGIN { exit !(v < 0.7) }' || fail "the music volume is $name"
      outcome="volume changed"
    else
      [ "$where" = "done" ] && fail "the music volume change did not hold"
      outcome="volume as before"
    fi
    ;;
  mission)
    if [ "$resumed" = none ]; then outcome="no save, no resume"; else outcome="resumed at wave $resumed"; fi
    ;;
  esac
  [ -n "$(current_player)" ] && listed "$(current_player)" || fail "the current player '$(current_player)' is not listed"
}

# ---- One round: the action from its prepared folder, killed before change
# $1; sets where to "stopped" or "done".
round() {
  local at=$1
  rm -rf "$user" "$arm" "$work"/trace.killed "$work"/files.* "$work/players.txt"
  cp -a "$work/$base" "$user"
  start_killable "$at"
  if [ "$kind" = first ]; then
    [ "$(menu_state)" = dialog ] || fail "a fresh folder's start did not ask for a name"
  else
    [ "$(menu_state)" = menu ] || fail "the start did not show the player"
    wait_for quiet || fail "the start's writes never ended"
  fi
  files_of >"$work/files.before"
  "act_${kind%-current}"
  wait_for stopped_or_done "$at" || fail "the action neither reached change $at nor ended"
  where="done"
  stopped "$at" && where=stopped
  kill_game
  kills=$((kills + 1))
  round_info="pass $pass, $kind ${target:-$deleted} from $base, killed $([ "$where" = "done" ] && echo "after the action" || echo "before change $at")"
  check_after_kill "$where"
}
stopped_or_done() { stopped "$1" || action_done; }

# Every kill of one kind of action: before each of its changes in turn, then once done.
sweep() {
  local at=0 start=$kills outcomes=""
  while :; do
    round "$at"
    outcomes="$outcomes$outcome"$'\n'
    [ "$where" = "done" ] && break
    at=$((at + 1))
    [ "$at" -le 100 ] || fail "$kind makes more than 100 changes"
  done
  summary="$summary$(printf '\npass %s %-14s %3d kills (before each of its %d changes, then once done): %s' "$pass" "$kind" \
    $((kills - start)) "$at" "$(sort <<<"${outcomes%$'\n'}" | uniq -c | awk '{ n = $1; $1 = ""; printf "%s%d%s", sep, n, $0; sep = ";" }')")"
  echo "pass $pass, $kind: $((kills - start)) kills" >&2
}

# Sets the round's players, targets and ids for KIND in PASS.
plan() {
  kind=$1
  deleted="" deleted_id="" target="" row=""
  if [ "$pass" = 1 ]; then
    base=base-1 players="al bo cy" current=al
  else
    base=base-2 players="al bo cy dz" current=cy
  fi
  case $pass/$kind in
  */first) base=base-fresh players="" current="" target=$([ "$pass" = 1 ] && echo al || echo ed) ;;
  1/create) target="ed" ;;
  2/create) target="ab" ;;
  1/switch) target=bo row=2 ;;
  2/switch) target=dz row=4 ;;
  1/delete) deleted=cy row=3 ;;
  2/delete) deleted=bo row=2 ;;
  1/delete-current) deleted=al row=1 ;;
  2/delete-current) deleted=cy row=3 ;;
  esac
  if [ -n "$deleted" ]; then
    deleted_id=$(id_of "$deleted")
  fi
}
# The id (eight digits) of a prepared player's files.
id_of() {
  local id
  id=$(awk -F'\t' -v n="$1" '$1 == "player" && $2 == n { print $3 }' "$work/$base.players")
  [ -n "$id" ] || fail "no files of $1 in $base"
  printf '%08d' "$id"
}

prepare_folders
kills=0
summary=""
for pass in 1 2; do
  for k in first create switch delete delete-current options mission; do
    case " $kinds " in *" $k "*) ;; *) continue ;; esac
    plan "$k"
    sweep
  done
done
round_info=""
echo "kills of the game inside its writes:$summary"
echo "in all: $kills kills; no player lost, no file gone, no second first player"
if [ -z "${BRAX_KILL_KINDS:-}" ] && [ "$kills" -lt "$minimum_kills" ]; then
  fail "only $kills kills, fewer than $minimum_kills"
fi
