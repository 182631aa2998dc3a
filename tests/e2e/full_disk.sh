#!/usr/bin/env bash
# The per-user folder on a file system that is full: a player starts the
# game, is told once that progress could not be saved (why, and the folder),
# and plays on into a mission, whose saves the disk refuses too without a
# second message, and reaches its second wave. Space is then freed; the exit, the next save point, writes
# the player's progress and the mission's save, which the player finds after
# a restart (the profile through e2e_player, the save as play's resume).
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

# Fills the file system to the last byte.
dd if=/dev/zero of="$user/filler" bs=4k 2>/dev/null
[ "$(df --output=avail "$user" | tail -n 1 | tr -d ' ')" = 0 ] || fail "the file system is not full"

telling=' --- Telling the player that progress could not be saved'
# The notice: a 400 x 200 dialog centred in the 800 x 600 window, its OK
# button's gold face at the bottom middle.
notice_ok_x=440
notice_ok_y=372
wait_notice() { wait_gold "$notice_ok_x" "$notice_ok_y" "$1" "the message" 100; }

start_game
wait_loaded 2
wait_notice shown
wait_traced "$telling in $profiles/"
[ -n "$shots" ] && { mkdir -p "$shots"; import -window "$window" "$shots/write-failed.png"; }
click "$notice_ok_x" "$notice_ok_y"
wait_notice gone
echo "a full disk at the start: the player is told: ok"

to_missions
play_mission_0
# Run at the speed-up until the second wave starts: that start writes the save.
key space
key 2
wait_traced ' --- Wave 2 of [0-9]* started' 1 1200
wait_traced 'The mid-mission save .* was not written'
sleep 1
[ "$(grep -c -- "$telling" "$log")" = 1 ] || fail "the player was told more than once"
[ -f "$profiles/00000001.save" ] && fail "a save the disk refused is on disk"
echo "the mission goes on, nothing more is said: ok"

rm -f "$user/filler"
quit_game
[ -f "$profiles/00000001.save" ] || fail "the mission's save was not written once space was back"
expect_saved world_0_mission_0_replay 1
expect_saved stars 5
echo "space freed: the exit writes the player's progress: ok"

resume_mission 2
grep -q -- "$telling" "$log" && fail "the player was told again after a restart with space"
echo "after a restart the mission resumes: ok"
