# Sourced by the flows that start the game. xdotool's search ends at once with
# an X error when a window it is looking at goes away (the GL driver's probe
# window at start, say), so a single long "search --sync" can give up long
# before its time: the wait is many short searches, repeated until the window
# is mapped, the program ends or the time is up.

# Prints the first visible window of the program PID within SECONDS; fails
# (status 1, nothing printed) when the program ends first or the time runs out.
wait_window() {
  local pid=$1 deadline=$((SECONDS + $2)) found
  while [ "$SECONDS" -lt "$deadline" ]; do
    found=$(timeout 5 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
