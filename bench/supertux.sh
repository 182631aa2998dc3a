# Sourced by the bench scripts that set the game beside SuperTux at its title
# (/usr/games/supertux2, installed for measuring only). Needs $probe (the
# end-to-end tests' window probe) and $work (a scratch folder) from the
# script, under a virtual X server of 800 x 600.
. "$(dirname "${BASH_SOURCE[0]}")/stats.sh"
supertux=/usr/games/supertux2

# The colour of the screen's pixel X Y as "R G B", read by the probe (a quick
# X client; ImageMagick's import is far too slow to poll a busy server with).
screen_pixel() {
  local c root
  root=$(xwininfo -root 2>/dev/null | awk '/Window id/ { print $4 }')
  c=$("$probe" "$root" "$1" "$2" 2>/dev/null | cut -d' ' -f3)
  [ -n "$c" ] && echo "$((16#${c:0:2})) $((16#${c:2:2})) $((16#${c:4:2}))"
}

# SuperTux's title as it starts to fade in: its menu's first item, highlighted
# near white once shown, is no longer black.
supertux_ready() {
  local a
  read -r -a a <<<"$(screen_pixel 400 262)"
  [ "${#a[@]}" -eq 3 ] && [ $((a[0] + a[1] + a[2])) -gt 60 ]
}

# Starts SuperTux on a fresh home, waits for its title and stops it; sets
# supertux_ms (launch to title) and supertux_kb (its peak memory then).
# False when the title never showed.
supertux_title() {
  local start stpid shown=""
  rm -rf "$work/supertux"
  mkdir -p "$work/supertux"
  start=$(($(date +%s%N) / 1000000))
  HOME="$work/supertux" XDG_DATA_HOME="$work/supertux" XDG_CONFIG_HOME="$work/supertux" "$supertux" >/dev/null 2>&1 &
  stpid=$!
  for _ in $(seq 600); do
    supertux_ready && shown=1 && break
    sleep 0.02
  done
  supertux_ms=$(($(date +%s%N) / 1000000 - start))
  supertux_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$stpid/status")
  kill -KILL "$stpid" 2>/dev/null
  wait "$stpid" 2>/dev/null
  [ -n "$shown" ]
}
