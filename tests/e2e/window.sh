# Sourced by the flows that start the game. Every wait of a flow is for a
# state (a window, a pixel, a line on stderr, a file); its bound only keeps a
# hang from holding the test for ever. A loaded machine may draw a frame many
# times slower than a quiet one, and the game's own time then runs slower
# still (a frame's step is capped), so the bound, in seconds, lies far beyond
# any wait.
hang_guard=240

# Runs the command every tenth of a second until it succeeds; fails once
# SECONDS have passed.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# The same, bounded by the hang guard.
wait_for() { within "$hang_guard" "$@"; }

# xdotool's search ends at once with an X error when a window it is looking
# at goes away (the GL driver's probe window at start, say), so a single long
# "search --sync" can give up long before its time: the wait is many short
# searches, repeated until the window is mapped, the program ends or the
# hang guard runs out.

# Prints the first visible window of the program PID; fails (status 1,
# nothing printed) when the program ends first or the time runs out
# (SECONDS, the hang guard by default).
wait_window() {
  local pid=$1 deadline=$((SECONDS + ${2:-$hang_guard})) found
  while [ "$SECONDS" -lt "$deadline" ]; do
    found=$(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits until the window $window has the size ("W H"), as the probe ($probe)
# reports it; prints the probe's last report.
wait_for_size() {
  local want=$1 report="" end=$((SECONDS + hang_guard))
  while [ "$SECONDS" -lt "$end" ]; do
    report=$("$probe" "$window" 4 4 2>/dev/null)
    [ "${report% *}" = "$want" ] && break
    sleep 0.1
  done
  echo "$report"
}
