#!/usr/bin/env bash
# A player's files damaged between two starts, each case on a fresh per-user
# folder after a first start that named the player "al":
# - the player list and its backup replaced by random bytes: the game opens
#   al (whose files were written last) with al's stars, and "New player"
#   refuses al's own name in any letter case, leaving al's files byte for
#   byte as they were;
# - al's values and their backup replaced by random bytes: the game says so,
#   and keeps the damaged files aside as they were;
# - al's mid-mission save replaced by random bytes: play offers no resume,
#   says why, removes the save and goes on;
# - another copy of the game (the game's own profile code in e2e_player)
#   makes bo while the game plays al: "New player" refuses "bo", and once a
#   third player made here has read the list bo is in, choosing bo plays bo
#   with the stars the other copy gave him.
# Screens are followed through stderr and pixels; every wait is bounded.
set -u
shots=${1:-}

. "$(dirname "$0")/session.sh"
# A failure also keeps a picture of the screen, when pictures are asked for.
fail() {
  [ -n "$shots" ] && import -window root "$shots-fail.png"
  echo "FAIL: $*" >&2
  [ -n "${log:-}" ] && grep -v "Loaded texture" "$log" | tail -n 40 >&2
  exit 1
}
profiles="$work/Braxwell/profiles"

wait_traced() { wait_for grep -qF -- "$1" "$log" || fail "never traced: $1"; }
shot() { [ -n "$shots" ] && import -window root "$shots-$1.png"; }
# A fresh per-user folder whose one player, al, was named on a first start.
first_start_al() {
  rm -rf "$work/Braxwell"
  start_game
  wait_loaded 2
  name_first_player al
  kill_game
  # Al's files carry the id the player list handed out.
  id=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\)\.xml$/\1/p')
  [ "$(printf '%s\n' "$id" | wc -w)" = 1 ] || fail "al's values were not written: '$id'"
}

# The notice: a 400 x 200 dialog centred on the screen, its OK button's gold
# face at the bottom middle.
notice_ok_x=440
notice_ok_y=372
wait_notice() { wait_gold "$notice_ok_x" "$notice_ok_y" "$1" "the message"; }

# 1. The player list and its backup damaged.
echo "case 1" >&2
rm -rf "$work/Braxwell"
make_player --name al --stars 22
id=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\)\.xml$/\1/p')
head -c 4000 /dev/urandom >"$profiles/profiles.xml"
head -c 4000 /dev/urandom >"$profiles/profiles.xml.backup"
sums=$(cd "$profiles" && sha256sum "$id"*)
start_game
wait_loaded 2
# No first start: al, whose files were written last, is the player.
wait_caption short
wait_traced "'al', whose files were written last, is the current player"
shot damaged-list
# "New player" refuses al's own name, in any letter case.
read -r exists_x exists_y <<<"$(at mainmenu/profile_create.xml exists_message/btnleft)"
read -r create_ok_x create_ok_y <<<"$(at mainmenu/profile_create.xml btnok)"
read -r create_close_x create_close_y <<<"$(at mainmenu/profile_create.xml btnclose)"
press 400 380
wait_gold 172 300 shown "the profiles dialog"
# shellcheck disable=SC2046
press $(at mainmenu/profiles.xml btnnew)
wait_button_gold "$create_close_x" "$create_close_y" "the creation's cancel button"
typed=""
for name in AL al; do
  # What the last try typed goes first.
  for ((i = 0; i < ${#typed}; i++)); do key BackSpace; done
  xdotool type --window "$window" --delay 50 "$name"
  typed=$name
  sleep 0.3
  press "$create_ok_x" "$create_ok_y"
  wait_button_gold "$exists_x" "$exists_y" "the name-exists message for $name"
  [ "$name" = AL ] && shot name-exists
  press "$exists_x" "$exists_y"
  wait_gold "$((exists_x - 50))" "$exists_y" gone "the name-exists message after OK"
done
(cd "$profiles" && sha256sum --quiet -c <<<"$sums") || fail "al's files changed"
press "$create_close_x" "$create_close_y"
wait_gold "$((create_close_x - 50))" "$create_close_y" gone "the creation after its cancel button"
# shellcheck disable=SC2046
press $(at mainmenu/profiles.xml btnok)
wait_gold 172 300 gone "the profiles dialog"
wait_caption short
quit_game
expect_saved stars 22
ids=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\).*$/\1/p' | sort -u)
[ "$ids" = "$id" ] || fail "the players' files are of ids: $ids"
echo "a damaged player list: al is opened with his stars, and his own name is refused: ok"

# 2. Al's values and their backup damaged.
echo "case 2" >&2
first_start_al
head -c 3000 /dev/urandom >"$profiles/$id.xml"
head -c 3000 /dev/urandom >"$profiles/$id.xml.backup"
sums=$(cd "$profiles" && sha256sum "$id.xml" "$id.xml.backup" | sed 's/xml\(.backup\)\?$/&.damaged/')
start_game
wait_loaded 2
wait_notice shown
shot damaged-profile
wait_traced "could not be read"
(cd "$profiles" && sha256sum --quiet -c <<<"$sums") || fail "the damaged files were not kept aside as they were"
press "$notice_ok_x" "$notice_ok_y"
wait_notice gone
kill_game
echo "damaged values: the player is told and the files are kept aside: ok"

# 3. Al's mid-mission save damaged.
echo "case 3" >&2
first_start_al
head -c 300 /dev/urandom >"$profiles/$id.save"
start_game
wait_loaded 2
press 400 300
wait_notice shown
shot refused-save
wait_traced "The mid-mission save is refused"
[ -f "$profiles/$id.save" ] && fail "the damaged save is still there"
grep -q "Precaching resources for mode: 3" "$log" && fail "the damaged save was resumed"
press "$notice_ok_x" "$notice_ok_y"
wait_notice gone
in_comics() { [ "$(last_mode)" = 6 ]; }
wait_for in_comics || fail "play did not go on after the message (mode $(last_mode))"
kill_game
echo "a damaged save: no resume, the player is told, play goes on: ok"

# 4. Another copy of the game makes a player while this one runs.
echo "case 4" >&2
rm -rf "$work/Braxwell"
make_player --name al --stars 22
start_game
wait_loaded 2
wait_caption short
make_player --name bo --stars 15
bo_id=$(cd "$profiles" && ls | sed -n 's/^\([0-9]\{8\}\)\.xml$/\1/p' | sort | tail -n 1)
[ "$bo_id" != "$id" ] || fail "the other copy wrote no player"
bo_sums=$(cd "$profiles" && sha256sum "$bo_id".xml)
press 400 380
wait_gold 172 300 shown "the profiles dialog"
# shellcheck disable=SC2046
press $(at mainmenu/profiles.xml btnnew)
wait_button_gold "$create_close_x" "$create_close_y" "the creation's cancel button"
xdotool type --window "$window" --delay 50 bo
sleep 0.3
press "$create_ok_x" "$create_ok_y"
wait_button_gold "$exists_x" "$exists_y" "the name-exists message for the other copy's bo"
press "$exists_x" "$exists_y"
wait_gold "$((exists_x - 50))" "$exists_y" gone "the name-exists message after OK"
(cd "$profiles" && sha256sum --quiet -c <<<"$bo_sums") || fail "bo's values changed"
for ((i = 0; i < 2; i++)); do key BackSpace; done
xdotool type --window "$window" --delay 50 cy
sleep 0.3
press "$create_ok_x" "$create_ok_y"
wait_gold "$((create_close_x - 50))" "$create_close_y" gone "the creation of cy"
# The list is al, bo, cy: bo is the second row, 44 below the first.
press 380 249
sleep 0.3
# shellcheck disable=SC2046
press $(at mainmenu/profiles.xml btnok)
wait_gold 172 300 gone "the profiles dialog"
wait_caption short
quit_game
expect_saved stars 15
"$player" "$game" players stars >"$work/players.txt" 2>>"$work/player.txt" || fail "the players could not be read"
for expected in "al 22" "bo 15"; do
  grep -qP "^player\t${expected% *}\t.*\tstars=${expected#* }$" "$work/players.txt" ||
    fail "not $expected stars among: $(cat "$work/players.txt")"
done
echo "a player another copy made meanwhile: his name is refused, and he plays with his stars: ok"
