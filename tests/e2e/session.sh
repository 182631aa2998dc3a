# Sourced by the flows that drive one game on a fresh per-user folder: a
# temporary XDG_DATA_HOME removed at exit, the program's stderr in $log, the
# game started by start_game in its own folder, and the input and pixel
# helpers every flow uses. The game and the helper programs come in the
# environment (the tests' build file passes them to every flow); a flow that
# wants other lines left out of a failure's log tail sets $quiet first.

game=${BRAX_E2E_GAME:?the game program}
probe=${BRAX_E2E_PROBE:?the window probe}
wmclose=${BRAX_E2E_WMCLOSE:-}
player=${BRAX_E2E_PLAYER:-}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${log:-}" ] && grep -v "${quiet:-Loaded texture}" "$log" | tail -n 40 >&2
  exit 1
}

work=$(mktemp -d)
export XDG_DATA_HOME="$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

log="$work/stderr.txt"
. "$(dirname "${BASH_SOURCE[0]}")/first_player.sh"
. "$(dirname "${BASH_SOURCE[0]}")/developer.sh"
. "$(dirname "${BASH_SOURCE[0]}")/window.sh"
developer_settings || fail "no settings file"

# Starts the game and waits for its window; a flow that cleared the per-user
# folder gets the developer settings back, as the flows read the progress lines.
# A loaded machine can take many seconds to map the first window. The
# assignments of the array game_env, when a flow sets it, go into the game's
# environment only.
start_game() {
  [ -f "$XDG_DATA_HOME/Braxwell/sys/settings.xml" ] || developer_settings || fail "no settings file"
  cd "$(dirname "$game")" || fail "no game folder"
  env ${game_env[@]+"${game_env[@]}"} "$game" 2>"$log" &
  pid=$!
  window=$(wait_window "$pid")
  [ -n "$window" ] && return 0
  kill -0 "$pid" 2>/dev/null && fail "the game showed no window"
  wait "$pid"
  fail "the game ended with $? before it showed a window"
}

# How many lines of the program's stderr hold TEXT.
count() { grep -c -- "$1" "$log"; }
# True once the program's stderr holds TEXT at least N times (1 by default).
in_log() { [ "$(count "$1")" -ge "${2:-1}" ]; }
# Waits until the Nth loading has finished.
wait_loaded() { wait_for in_log 'Requested resources has been loaded' "$1" || fail "loading $1 never finished"; }
last_mode() { grep -o 'Precaching resources for mode: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$'; }
press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }
key() { xdotool keydown --window "$window" "$1" sleep 0.1 keyup --window "$window" "$1"; }

# ---- Prepared players, layouts, the towers bar and quitting: $player is the
# e2e_player program, $wmclose the close request's.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data="$(cd "$(dirname "$game")" && pwd)/data"

# Writes the player the flow starts from (e2e_player's write options) and
# makes it the current one.
make_player() {
  "$player" "$game" write "$@" 2>>"$work/player.txt" || fail "the player could not be written: $(tail -n 3 "$work/player.txt")"
}
# The value the current player's saved profile holds under NAME.
saved() { "$player" "$game" read "$1" 2>>"$work/player.txt" | sed -n "s/^$1=//p"; }
# Fails unless the saved profile holds VALUE under NAME.
expect_saved() {
  local value
  value=$(saved "$1")
  [ "$value" = "$2" ] || fail "the saved $1 is '$value', not '$2'"
}

# Where the layout FILE (under data/) shows PATH: "X Y" (see layout.py);
# with ITEM, that item of the list; with @NAME, the attribute's value.
at() { python3 "$e2e_dir/layout.py" "$data/$1" "$2" ${3:+"$3"}; }

# The exit dialog's yes button; its gold face shows left of the caption.
exit_yes=$(at mainmenu/confirmation_exit.xml btnleft)
# Closes the window as a player does, answers the exit dialog's yes and waits
# until the game has saved and ended. A frame drawn before the request may
# still show something gold where yes will be (a screen still loading shows
# the one it left), so yes is clicked whenever it shows gold, a few seconds
# apart, until the game has ended.
quit_game() {
  local x=${exit_yes% *} y=${exit_yes#* } end=$((SECONDS + hang_guard)) clicked=-5
  "$wmclose" "$window" || fail "could not ask the window to close"
  wait_gold $((x - 50)) "$y" shown "the exit dialog"
  while ! ended && [ "$SECONDS" -lt "$end" ]; do
    if [ $((SECONDS - clicked)) -ge 5 ] && is_gold $((x - 50)) "$y"; then
      click "$x" "$y"
      clicked=$SECONDS
    fi
    sleep 0.1
  done
  wait_ended
}
# Waits until the program has ended; fails unless it ended with 0.
wait_ended() {
  wait_for ended || fail "the game did not end; it is $(ps -o stat=,wchan=,time= -p "$pid" | xargs)"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "the game ended with $rc"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
# Kills the game at once (SIGKILL), as a crash or a power cut would end it.
kill_game() {
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

# Waits until the program's stderr holds TEXT at least N times (1 by default).
wait_traced() { wait_for in_log "$1" "${2:-1}" || fail "never traced ${2:-1} times: $1"; }
# A battle played to its end takes minutes of the game's time, which runs
# several times slower than the clock where a loaded machine draws only a few
# frames a second (a frame's step is capped): the waits for a battle's end
# are bounded by this guard (seconds).
battle_guard=$((3 * hang_guard))

# Fails when the program's stderr (every log of this flow) holds a warning:
# the data and the code warn of nothing on the way a player goes. A machine
# without a sound card is the machine's matter, not the game's.
expect_no_warnings() {
  local warnings
  warnings=$(cat "$work"/stderr*.txt 2>/dev/null | grep -- '^(WW' | grep -v 'audio device')
  [ -z "$warnings" ] || fail "warnings on stderr: $(echo "$warnings" | sort -u | head -n 5)"
}

# A click that a slow frame cannot miss: the pointer rests on the spot first
# and the button is held for a quarter of a second.
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.15 mousedown 1 sleep 0.25 mouseup 1; }
# Clicks X Y while the command CHECK holds, again each time it still holds
# $click_interval tenths of a second after a click (a screen still coming in
# may let a click pass; 50 unless set), until the hang guard runs out; for
# the clicks that lead somewhere and are harmless to repeat (tabs, screens,
# dialog buttons, banners). False when CHECK still holds at the end.
click_while() { act_while 3 click "$@"; }
# The same with the key KEY.
key_while() { act_while 2 key "$@"; }
# Does the action of the N words after N while the command after them holds,
# as click_while says.
act_while() {
  local n=$1 end=$((SECONDS + hang_guard)) polls
  local action=("${@:2:n}")
  shift $((n + 1))
  while "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    "${action[@]}"
    for ((polls = ${click_interval:-50}; polls > 0; polls--)); do
      "$@" || return 0
      sleep 0.1
    done
  done
}
not() { ! "$@"; }
untraced() { ! in_log "$@"; }
same_region() { ! differs "$@"; }
# Clicks X Y until the program's stderr holds TEXT once more than before.
click_until() {
  local count
  count=$(($(grep -c -- "$1" "$log") + 1))
  click_while "$2" "$3" untraced "$1" "$count" || fail "clicking $2 $3 never led to: $1"
}
# True once the screen the program began to load last has loaded.
screen_loaded() {
  tac "$log" | grep -m 1 -e 'Precaching resources for mode' -e 'Requested resources has been loaded' |
    grep -q 'Requested resources has been loaded'
}
# Clicks X Y until the program begins to load the screen of MODE, then waits
# until it has loaded: until then the window shows the screen left behind,
# its pixels standing still.
click_to_mode() {
  click_until " --- Precaching resources for mode: $1" "$2" "$3"
  wait_for screen_loaded || fail "the screen of mode $1 never finished loading"
}
# Clicks X Y until the region RX RY W H shows something else; for the clicks
# that change only the screen (a tab).
click_until_changed() {
  local before
  before=$(region "$3" "$4" "$5" "$6")
  click_while "$1" "$2" same_region "$before" "$3" "$4" "$5" "$6" || fail "clicking $1 $2 did not change the region $3 $4 $5 $6"
}

# The way to a mission of a player who has played before: the main menu's
# play button, the first world's icon, the missions screen's shop button and
# first mission, the start view's play button.
menu_play="400 300"
world_0="240 300"
missions_shop="684 551"
mission_0="220 240"
start_play=$(at game/mission_goals_view.xml "button[@tag='accept']")
# From the main menu to the first world's missions.
to_missions() {
  # shellcheck disable=SC2086
  click_to_mode 2 $menu_play
  wait_traced ' --- Selection: worlds'
  # shellcheck disable=SC2086
  click_until ' --- Selection: missions of world 0' $world_0
}
# From the missions screen into the shop, which opens on its towers column.
shop_from_missions() {
  # shellcheck disable=SC2086
  click_to_mode 4 $missions_shop
  wait_traced 'show_shop tab = towers'
  sleep 0.3
}
# From the missions screen through the first mission's start view into the
# mission, until its first wave has started.
play_mission_0() {
  # shellcheck disable=SC2086
  click_until ' --- Mission start view: world 0, mission 0' $mission_0
  sleep 0.5
  # shellcheck disable=SC2086
  click_to_mode 3 $start_play
  wait_traced ' --- Wave 1 of [0-9]* started'
  sleep 0.5
}

# Starts the game again and resumes the mission left in wave N: play, then
# the resume confirmation's left button (centred, its gold face left of the
# caption), which keeps the save.
resume_mission() {
  start_game
  wait_loaded 2
  press 400 300
  wait_gold 260 348 shown "the question whether to resume"
  click_to_mode 3 310 348
  wait_traced " --- Mission restored at wave $1"
}

# Escape's menu in a mission, a centred 400 x 420 dialog: its buttons' gold
# faces show left of their captions, Restart's at (260, 238).
open_mission_menu() {
  key Escape
  wait_gold 260 238 shown "the mission's menu"
  [ "$(last_mode)" = 3 ] || fail "Escape left the mission instead of opening its menu"
}
# From a mission to the main menu: Escape's menu, its Main menu button, then
# the confirmation's yes, which takes the menu's place (a 400 x 200 dialog,
# its yes where Main menu stood).
leave_mission() {
  open_mission_menu
  click 310 348
  wait_gold 260 238 gone "the mission's menu after its Main menu button"
  wait_gold 260 348 shown "the confirmation to leave the mission"
  click_to_mode 1 310 348
}

# Reads where the shop shows what the flows click and look at (800 x 600):
# shop_close, the star counter (shop_stars, a region), the first world's
# rifle nest level with its rank row below it (rifle_x, rifle_y, rifle_ranks)
# and the buy button (shop_buy) of the towers column, the Heroes tab
# (heroes_tab) and that page's move button (move_x, move_y), the first
# items of the collection (kept_x, kept_y) and of the deck (deck_x, deck_y).
read_shop_layout() {
  local shop=shop_extended/shop_extended_view.xml towers plate_x plate_y
  towers=".//shop_column[@type='towers']/worlds/world[@world_number='0']"
  shop_close=$(at $shop "shop_back/button_ex[@tag='close']") || fail "the shop has no close button"
  read -r plate_x plate_y <<<"$(at $shop "shop_back/image[@tag='stars_back']")" || fail "the shop has no star counter"
  shop_stars="$((plate_x - 70)) $((plate_y - 12)) 140 24"
  read -r rifle_x rifle_y <<<"$(at $shop "$towers//perk_rifle_nest")" || fail "the shop has no rifle nest"
  rifle_ranks="$((rifle_x - 30)) $((rifle_y - 28)) 70 80"
  shop_buy=$(at $shop "$towers/page_towers/btn_buy_tower") || fail "the shop has no buy button"
  heroes_tab=$(at $shop ".//shop_column[@type='collections']/button_ex[@tag='tab_button']") || fail "the shop has no Heroes tab"
  read -r move_x move_y <<<"$(at $shop ".//button_ex[@tag='move']")" || fail "the Heroes page has no move button"
  read -r kept_x kept_y <<<"$(at $shop ".//hero_collection/worlds/world[@world_number='0']" 0)" || fail "the shop has no collection"
  read -r deck_x deck_y <<<"$(at $shop ".//hero_deck/worlds/world[@world_number='0']" 0)" || fail "the shop has no deck"
}
# Shows the shop's Heroes page: the move button appears where the towers
# column shows none.
open_heroes_page() {
  # shellcheck disable=SC2086
  click_until_changed $heroes_tab $((move_x - 40)) $((move_y - 20)) 80 40
  sleep 0.5
}
# The digest of the 64 x 64 slot centred on X Y.
slot_region() { region $(($1 - 32)) $(($2 - 32)) 64 64; }
# Waits until the slots centred on X Y and X2 Y2 look alike; fails naming WHAT.
wait_alike() { wait_for alike "$1" "$2" "$3" "$4" || fail "$5"; }
alike() { [ "$(slot_region "$1" "$2")" = "$(slot_region "$3" "$4")" ]; }

# Pulls a tower out of the towers bar's slot at X Y (first upward, the bar's
# pull gesture), carries it to X2 Y2 and drops it there.
pull_tower() {
  local i y0=$(($2 - 48)) path=""
  for i in 1 2 3 4; do path="$path mousemove --window $window $1 $(($2 - 12 * i)) sleep 0.05"; done
  for i in 1 2 3 4 5 6; do
    path="$path mousemove --window $window $(($1 + ($3 - $1) * i / 6)) $((y0 + ($4 - y0) * i / 6)) sleep 0.05"
  done
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2 $path sleep 0.3 mouseup 1 sleep 0.6
}
# Pulls a tower from the bar's slot at X Y onto the cell X2 Y2 until the gold
# counter (800 x 600) shows the price paid, at most three times: while the
# mission fades in, a pull may go unseen. Each pull is given many seconds to
# show, so that a slow frame is not taken for a pull gone unseen (a second
# pull onto the built cell builds nothing more).
build_tower() {
  local before
  before=$(region 10 8 140 44)
  for _ in 1 2 3; do
    pull_tower "$@"
    within 20 differs "$before" 10 8 140 44 && return 0
  done
  fail "nothing was built from $1 $2 at $3 $4"
}
# Drags from X Y to X2 Y2 in eight even steps, as a hand moves a slot between lists.
drag_slot() {
  local i path=""
  for i in 1 2 3 4 5 6 7 8; do
    path="$path mousemove --window $window $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)) sleep 0.05"
  done
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2 $path sleep 0.3 mouseup 1 sleep 0.6
}

# True when the pixel is a mid grey: the plate of a tower slot whose price the
# gold does not cover.
is_grey() {
  local c r g b
  c=$(colour "$1" "$2")
  [ -n "$c" ] || return 1
  r=$((16#${c:0:2})); g=$((16#${c:2:2})); b=$((16#${c:4:2}))
  [ $r -gt 60 ] && [ $((r - g)) -lt 8 ] && [ $((g - r)) -lt 8 ] && [ $((r - b)) -lt 8 ] && [ $((b - r)) -lt 8 ]
}
# Waits until the digest of the region X Y W H settles (four equal reads in a
# row, a quarter of a second apart, so that a loaded machine's slow frames
# are not taken for a still picture) and prints it; what it last read when it
# keeps moving for half a minute.
settled() {
  local last="" now same=0 end=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$end" ]; do
    now=$(region "$@")
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 3 ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.25
  done
  echo "$last"
}
# Waits until the region X Y W H shows something other than DIGEST, then
# prints what it settles on; DIGEST itself when it never changes. For a
# picture an action changes, which a loaded machine may draw late.
settled_change() {
  local digest=$1
  shift
  if wait_for differs "$digest" "$@"; then settled "$@"; else echo "$digest"; fi
}
# True once the region X Y W H shows DIGEST again: for a picture that must
# come back after an animation (a pulse, a slot gliding home), which a busy
# machine may still be drawing when it first settles.
shows() {
  local want=$1
  shift
  wait_for same_region "$want" "$@"
}
# Keeps the screen's picture as $shots/NAME.png when the flow was given a
# folder for its shots ($shots), for a person to look at.
keep_shot() {
  [ -n "${shots:-}" ] || return 0
  mkdir -p "$shots" && import -window "$window" "$shots/$1.png" || fail "no screenshot $1"
}

# True when the button centred on X Y is one of the dialogs' gold buttons
# (probed 50 pixels left of its centre, beside its caption).
button_gold() { is_gold "$(($1 - 50))" "$2"; }
# Waits until the button at X Y is gold; a failure names WHAT.
wait_button_gold() { wait_gold "$(($1 - 50))" "$2" shown "${3:-the gold button at $1 $2}"; }
# Runs the battle at the speed-up (key 2, which also ends a lesson's pause)
# until the mission is over; fails naming WHAT unless it was won.
win_mission() {
  local end=$((SECONDS + battle_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    in_log ' --- Mission won\| --- Mission lost' && break
    key 2
    sleep 0.5
  done
  in_log ' --- Mission lost' && fail "$1 was lost"
  in_log ' --- Mission won' || fail "$1 was not won"
}
