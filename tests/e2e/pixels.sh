# Sourced through first_player.sh: reading the window's pixels. Needs $probe,
# $window and fail from the flow, and the hang guard (window.sh).

# A digest of the window's rectangle X Y W H.
region() { "$probe" "$window" "$1" "$2" "$3" "$4" 2>/dev/null | cut -d' ' -f3; }
# The colour of one pixel, RRGGBB.
colour() { "$probe" "$window" "$1" "$2" 2>/dev/null | cut -d' ' -f3; }
# Gold (much red and green, little blue): the dialogs' rims and the buttons' faces.
is_gold_colour() { local c=$1; [ -n "$c" ] && [ $((16#${c:0:2})) -gt 150 ] && [ $((16#${c:2:2})) -gt 100 ] && [ $((16#${c:4:2})) -lt 100 ]; }
is_gold() { is_gold_colour "$(colour "$1" "$2")"; }
# Waits until the pixel at X Y is gold ("shown") or not ("gone"); a failure
# names WHAT.
wait_gold() {
  local x=$1 y=$2 want=$3 what=$4 c="" end=$((SECONDS + hang_guard))
  while :; do
    c=$(colour "$x" "$y")
    if is_gold_colour "$c"; then [ "$want" = shown ] && return 0; else [ "$want" = gone ] && return 0; fi
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
  done
  fail "$what was not $want (pixel '$c')"
}
# True when the region X Y W H shows something other than DIGEST.
differs() {
  local digest=$1
  shift
  [ "$(region "$@")" != "$digest" ]
}
