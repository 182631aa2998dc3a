# Sourced by the flows that start on a fresh per-user folder: the first start
# asks for the player's name before the main menu can be used, and the name
# shows on the main menu's profiles button. Needs $window, $probe and fail
# from the flow, and the hang guard (window.sh).

. "$(dirname "${BASH_SOURCE[0]}")/pixels.sh"

# The creation dialog's gold rim, its OK button (800 x 600 window).
first_player_rim_x=172
first_player_rim_y=300
first_player_ok_x=540
first_player_ok_y=442

# Waits until the dialog's gold rim is "shown" or "gone".
first_player_wait() {
  wait_gold "$first_player_rim_x" "$first_player_rim_y" "$1" "the first start's name dialog"
}

# Types the name into the first start's dialog and confirms it.
name_first_player() {
  first_player_wait shown
  xdotool type --window "$window" --delay 50 "$1"
  sleep 0.3
  xdotool mousemove --window "$window" "$first_player_ok_x" "$first_player_ok_y" mousedown 1 sleep 0.1 mouseup 1
  first_player_wait gone
}

# The caption's rows on the main menu's profiles button are plain left and
# right of the text, so a stretch of them matches an empty stretch at the
# button's right end unless text covers it: the middle stretch holds any
# name, the left one only a long one ("al" is short, "maximilian" long).
caption_digest() { "$probe" "$window" "$1" 364 20 22 2>/dev/null | cut -d' ' -f3; }

# Whether the caption is short (the middle covered, the left not) or long.
caption_is() {
  local empty middle left
  empty=$(caption_digest 476)
  middle=$(caption_digest 398)
  left=$(caption_digest 346)
  case $1 in
  short) [ "$middle" != "$empty" ] && [ "$left" = "$empty" ] ;;
  long) [ "$left" != "$empty" ] ;;
  esac
}
# Waits until the caption is short or long.
wait_caption() {
  wait_for caption_is "$1" ||
    fail "the profiles button's caption is not $1 ($(caption_digest 476) $(caption_digest 398) $(caption_digest 346))"
}
