#!/usr/bin/env bash
# The per-user folder on a file system that is full: a player starts the
# game, is told once that progress could not be saved (why, and the folder),
# and plays on into a mission, whose saves the disk refuses too without a
# second message, and reaches its second wave. Space is then freed; the exit, the next save point, writes
# the player's progress and the mission's save, which the player finds after
# a restart (the profile through e2e_player, the save as play's resume).
# Then a nearly full disk, one page free: the player's files still fit, until
# the mission's save, made at the second wave, takes the last page; from
# then on every write is refused. The player plays the mission to Victory,
# hears of it once, and reads the Victory's result uncovered. Last, a full
# disk once more: the start's writes, the mission's saves, a new player and
# the deletion of the player are all refused; the player is told at the
# start, and again on screen for the creation and for the deletion, which
# are undone; after a restart with space the players are those there were. With a folder as the first argument the
# notice and the result are kept there as shots.
# The small file system lies in a mount namespace of the flow's own, which
# needs the right to make one (root); without it the flow is skipped.
# Screens are followed through stderr and pixels; every wait is bounded.
set -u
shots=${1:-}

if [ -z "${BRAX_E2E_OWN_MOUNTS:-}" ]; then
  if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace of its own can be made here (unshare -m), so no file system can be filled"
    exit 77
  fi
  BRAX_E2E_OWN_MOUNTS=1 exec unshare -m bash "$0" "$@"
fi

. "$(dirname "$0")/session.sh"
user="$work/Braxwell"
profiles="$user/profiles"
mkdir -p "$user"
mount -t tmpfs -o size=1m,mode=0700 braxfull "$user" || fail "no small file system over the per-user folder"
trap 'umount -l "$user" 2>/dev/null; cleanup' EXIT
developer_settings || fail "no settings file"
make_player --name al --stars 5
# The player's files carry the id the player list handed out.
id=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\)\.xml$/\1/p')
[ "$(printf '%s\n' "$id" | wc -w)" = 1 ] || fail "not one player's values on disk: '$id'"
save="$profiles/$id.save"

# Fills the file system to the last byte.
dd if=/dev/zero of="$user/filler" bs=4k 2>/dev/null
[ "$(df --output=avail "$user" | tail -n 1 | tr -d ' ')" = 0 ] || fail "the file system is not full"

telling=' --- Telling the player that progress could not be saved'
# The notice: a 400 x 200 dialog centred in the 800 x 600 window, its OK
# button's gold face at the bottom middle.
notice_ok_x=440
notice_ok_y=372
wait_notice() { wait_gold "$notice_ok_x" "$notice_ok_y" "$1" "the message"; }

start_game
wait_loaded 2
wait_notice shown
wait_traced "$telling in $profiles/"
[ -n "$shots" ] && { mkdir -p "$shots"; import -window "$window" "$shots/write-failed.png"; }
click "$notice_ok_x" "$notice_ok_y"
wait_notice gone
echo "a full disk at the start: the player is told: ok"

# Mission 0 at the speed-up until the second wave starts, whose save the
# full disk refuses.
refused_mission_save() {
  to_missions
  play_mission_0
  key space
  key 2
  wait_traced ' --- Wave 2 of [0-9]* started'
  wait_traced 'The mid-mission save .* was not written'
}
refused_mission_save
sleep 1
[ "$(grep -c -- "$telling" "$log")" = 1 ] || fail "the player was told more than once"
[ -f "$save" ] && fail "a save the disk refused is on disk"
echo "the mission goes on, nothing more is said: ok"

rm -f "$user/filler"
quit_game
[ -f "$save" ] || fail "the mission's save was not written once space was back"
expect_saved world_0_mission_0_replay 1
expect_saved stars 5
echo "space freed: the exit writes the player's progress: ok"

resume_mission 2
grep -q -- "$telling" "$log" && fail "the player was told again after a restart with space"
echo "after a restart the mission resumes: ok"

# ---- A nearly full disk through a whole mission to Victory.
quit_game
rm -f "$save"
dd if=/dev/zero of="$user/filler" bs=4k 2>/dev/null
truncate -s -4096 "$user/filler"
[ "$(df -B 4096 --output=avail "$user" | tail -n 1 | tr -d ' ')" = 1 ] || fail "the file system does not have one page free"

start_game
wait_loaded 2
to_missions
play_mission_0
grep -q -- "$telling" "$log" && fail "the player was told while the files still fit"
echo "a nearly full disk: the start and the mission's first wave are written: ok"

# Three rifle nests beside the first road hold it at the speed-up (key 2).
slot="472 546"
for cell in "175 275" "425 225" "525 325"; do
  # shellcheck disable=SC2086
  build_tower $slot $cell
done
notices=0 end=$((SECONDS + battle_guard))
while [ "$SECONDS" -lt "$end" ]; do
  grep -q ' --- Mission won\| --- Mission lost' "$log" && break
  if [ "$(grep -c -- "$telling" "$log")" -gt "$notices" ]; then
    notices=$((notices + 1))
    wait_notice shown
    [ "$notices" = 1 ] && keep_shot nearly-full-notice
    click "$notice_ok_x" "$notice_ok_y"
    wait_notice gone
  fi
  key 2
  sleep 0.5
done
grep -o ' --- Mission won with [0-9]* lives' "$log" || fail "the mission was not won"
wait_traced 'The mid-mission save .* was not written'
[ "$notices" = 1 ] || fail "the player was told $notices times in the mission"
echo "the disk fills at the mission's save, the player is told once: ok"

# The banners (a press fades the one shown), the hero arrangement's done
# button (400 430) and its confirmation's yes (310 348), then the result,
# whose "next" button (490 418) shows once its counters have run.
# shellcheck disable=SC2086
click_interval=3 click_while 400 430 not is_gold 260 348 || fail "the heroes' confirmation did not show"
press 310 348
wait_gold 440 418 shown "the Victory's result"
sleep 2
keep_shot nearly-full-victory
[ "$(grep -c -- "$telling" "$log")" = 1 ] || fail "the player was told again over the Victory"
[ -f "$save" ] && fail "the won mission's save is still on disk"
echo "the Victory's result shows uncovered: ok"

quit_game
expect_saved world_0_mission_1_state 1
echo "the won mission opened the next one on disk: ok"

# ---- A full disk again: the saves, a creation and a deletion refused.
stars=$(saved stars)
dd if=/dev/zero of="$user/filler-2" bs=4k 2>/dev/null
[ "$(df --output=avail "$user" | tail -n 1 | tr -d ' ')" = 0 ] || fail "the file system is not full again"
files_before=$(cd "$profiles" && ls | sort)
start_game
wait_loaded 2
wait_notice shown
click "$notice_ok_x" "$notice_ok_y"
wait_notice gone
refused_mission_save
leave_mission
echo "a full disk again: the start and the mission's saves are refused: ok"

# The profiles dialog (a centred 460 x 380 dialog, its rim gold), its new
# and delete buttons, the creation's OK and close buttons, the delete
# confirmation's yes.
read -r new_x list_y <<<"$(at mainmenu/profiles.xml btnnew)"
delete_x=$(at mainmenu/profiles.xml btndelete | cut -d' ' -f1)
list_ok_x=$(at mainmenu/profiles.xml btnok | cut -d' ' -f1)
read -r delete_yes_x delete_yes_y <<<"$(at mainmenu/profiles.xml delete_confirmation/btnleft)"
wait_dialog() { wait_gold 172 300 "$1" "the profiles dialog ($2)"; }
press 400 380
wait_dialog shown "opened"
press "$new_x" "$list_y"
wait_gold 260 442 shown "the creation's close button"
xdotool type --window "$window" --delay 50 "bo"
sleep 0.3
press 540 442
wait_traced "The player 'bo' was not created: the player list could not be written."
# The player asked for it: the notice answers on screen, although the
# disk's trouble was told at the start.
wait_traced "$telling" 2
wait_notice shown
keep_shot refused-creation
click "$notice_ok_x" "$notice_ok_y"
wait_notice gone
# The creation stays, its name typed for another try: closed by hand.
press 260 442
wait_gold 260 442 gone "the creation after its close button"
press 380 205
press "$delete_x" "$list_y"
wait_button_gold "$delete_yes_x" "$delete_yes_y" "the delete confirmation's yes"
press "$delete_yes_x" "$delete_yes_y"
wait_traced "The player 'al' stays: the player list could not be written."
wait_traced "$telling" 3
wait_notice shown
keep_shot refused-deletion
click "$notice_ok_x" "$notice_ok_y"
wait_notice gone
press "$list_ok_x" "$list_y"
wait_dialog gone "after OK"
sleep 1
[ "$(grep -c -- "$telling" "$log")" = 3 ] || fail "the player was told $(grep -c -- "$telling" "$log") times"
[ "$(cd "$profiles" && ls | sort)" = "$files_before" ] || fail "the players' files changed: $(cd "$profiles" && ls)"
echo "a creation and a deletion on the full disk are undone, each answered on screen: ok"

quit_game
rm -f "$user/filler" "$user/filler-2"
start_game
wait_loaded 2
wait_caption short
sleep 1
grep -q -- "$telling" "$log" && fail "the player was told again after a restart with space"
ids=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\).*$/\1/p' | sort -u)
[ "$ids" = "$id" ] || fail "the players' files after the restart are of ids: $ids"
expect_saved stars "$stars"
quit_game
echo "after a restart with space the players are those there were: ok"
