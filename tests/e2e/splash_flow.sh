#!/usr/bin/env bash
# The splash as a player meets it, with its timings shadowed from the
# per-user folder so that each image would be held for a minute: only clicks
# move it on. A click during the first image fades it out at the quick speed
# (1/3 s of the game's time, where a normal fade-out takes 2 s), the second
# image fades in after it, and a click on that one leads to the main menu.
# The images are told apart by one pixel of each (the first card's gold
# tower, the second's violet sky) and the program's stderr tells the screens
# and how long each fade took; every wait is bounded.
set -u
. "$(dirname "$0")/session.sh"

mkdir -p "$work/Braxwell/splash"
cat >"$work/Braxwell/splash/splash.xml" <<'EOF'
<splash speed_normal="0.5" speed_hi="3.0" timeout="60">
  <image texture="splash/studio.png" position="0,0"/>
  <image texture="splash/title.png" position="0,0"/>
</splash>
EOF

# The 512 x 256 images are centred in the 800 x 600 window; this is their
# pixel (120, 115).
spot_x=264
spot_y=287

# What the spot shows: "first", "second", "dark" or "other".
spot() {
  local colour r g b
  colour=$("$probe" "$window" "$spot_x" "$spot_y" 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] || { echo other; return; }
  r=$((16#${colour:0:2})) g=$((16#${colour:2:2})) b=$((16#${colour:4:2}))
  if [ "$r" -gt 180 ] && [ "$g" -gt 150 ] && [ "$b" -lt 150 ]; then echo first
  elif [ "$b" -gt 70 ] && [ "$g" -lt 50 ] && [ "$r" -gt 55 ]; then echo second
  elif [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]; then echo dark
  else echo other
  fi
}

# Waits until the spot shows $1.
is_spot() { [ "$(spot)" = "$1" ]; }
wait_spot() { wait_for is_spot "$1" || fail "the splash did not show '$1' (it showed '$(spot)')"; }

# A press lasts as long as a hand's, so that the frames see it down.
press() { xdotool mousemove --window "$window" 400 300 mousedown 1 sleep 0.1 mouseup 1; }
# The main menu's resources have loaded after its precaching began.
menu_loaded() { grep -A1000 'Precaching resources for mode: 1' "$log" | grep -q 'Requested resources has been loaded'; }

start_game

wait_spot first
press
wait_spot dark
# How long the fade took is measured in the game's own time, which a loaded
# machine's slow frames do not stretch; the game traces it as each image goes.
wait_traced ' --- Splash: image 1 faded out in '
fade=$(sed -n 's/.* --- Splash: image 1 faded out in \([0-9.]*\) s$/\1/p' "$log")
awk -v t="$fade" 'BEGIN { exit !(t != "" && t < 1.0) }' ||
  fail "the first image took '$fade' s of the game's time to fade out after the click, not the quick 1/3 s"
echo "a click fades the first image out quickly (in $fade s): ok"

wait_spot second
grep -q 'Precaching resources for mode: 1' "$log" && fail "the main menu came while an image was left"
press
wait_for menu_loaded || fail "the main menu did not follow the last image"
echo "a click on the second image leads to the main menu: ok"

# The exit dialog's left button (gold) at (250, 340) ends the program.
"$wmclose" "$window" || fail "could not ask the window to close"
wait_gold 250 340 shown "the exit dialog"
xdotool mousemove --window "$window" 250 340 mousedown 1 sleep 0.1 mouseup 1
wait_ended
echo "splash: ok"
