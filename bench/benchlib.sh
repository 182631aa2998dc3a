# Sourced by the bench scripts that run the real game: a fresh per-user folder
# with one named player (so the main menu opens without the first start's
# dialog), start and stop, the main menu's readiness from the game's stderr,
# CPU time from /proc, and a min/median/max line.

work=$(mktemp -d)
# The progress lines read here are chatter, let through by the developer switch.
. "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/e2e/developer.sh"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Starts GAME on a new per-user folder holding the fixture's player; sets $pid and $log.
start_named_player() {
  prepare_named_player
  launch_game "$1"
}

# The per-user folder of start_named_player and the log it writes into, made
# before the launch, so that a timed launch starts with the game itself.
prepare_named_player() {
  rm -rf "$work/home"
  mkdir -p "$work/home/Braxwell/profiles"
  XDG_DATA_HOME="$work/home" developer_settings || { echo "no settings file" >&2; exit 1; }
  # Written plain: the profile reader takes unscrambled files as they are.
  cat >"$work/home/Braxwell/profiles/profiles.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Profiles NextID="2" CurrentUser="hero" NowPlaying="0" >
<Profile Name="hero" ID="1" />
</Profiles>
XML
  cat >"$work/home/Braxwell/profiles/00000001.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<props>
</props>
XML
  # A new file each run: the last run's lines must not answer for this one.
  log=$(mktemp "$work/stderr.XXXXXX")
}

# Starts GAME on the prepared folder; sets $pid.
launch_game() {
  (cd "$(dirname "$1")" && XDG_DATA_HOME="$work/home" exec "$1" 2>"$log") &
  pid=$!
}

# Waits at most $1 tenths of a second until the main menu's resources are
# loaded, looking every 20 ms.
wait_menu() {
  for _ in $(seq "$(($1 * 5))"); do
    grep -A100000 'Precaching resources for mode: 1' "$log" 2>/dev/null | grep -q 'Requested resources has been loaded' && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

stop_game() {
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

# User plus system clock ticks of process $1, all threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# summary and median.
. "$(dirname "${BASH_SOURCE[0]}")/stats.sh"
