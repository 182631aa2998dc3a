# Sourced by the flows that start on a fresh per-user folder: the first start
# asks for the player's name before the main menu can be used. Needs $window,
# $probe and fail from the flow.

. "$(dirname "${BASH_SOURCE[0]}")/pixels.sh"

# The creation dialog's gold rim, its OK button (800 x 600 window).
first_player_rim_x=172
first_player_rim_y=300
first_player_ok_x=540
first_player_ok_y=442

# Waits until the dialog's gold rim is "shown" or "gone"; bounded generously,
# as a loaded machine draws slowly.
first_player_wait() {
  wait_gold "$first_player_rim_x" "$first_player_rim_y" "$1" "the first start's name dialog" 200
}

# Types the name into the first start's dialog and confirms it.
name_first_player() {
  first_player_wait shown
  xdotool type --window "$window" --delay 50 "$1"
  sleep 0.3
  xdotool mousemove --window "$window" "$first_player_ok_x" "$first_player_ok_y" mousedown 1 sleep 0.1 mouseup 1
  first_player_wait gone
}
