#!/usr/bin/env bash
# The splash as a player meets it, with its timings shadowed from the
# per-user folder so that each image would be held for a minute: only clicks
# move it on. A click during the first image fades it out at the quick speed
# (1/3 s, well inside the 2 s of a normal fade-out), the second image fades
# in after it, and a click on that one leads to the main menu. The images are
# told apart by one pixel of each (the first card's gold tower, the second's
# violet sky) and the program's stderr tells the screens; every wait is bounded.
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

# Waits until the spot shows $1, at most $2 tenths of a second.
wait_spot() {
  local want=$1 tenths=$2 got=""
  for _ in $(seq "$tenths"); do
    got=$(spot)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the splash did not show '$want' in $tenths tenths of a second (it showed '$got')"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A press lasts as long as a hand's, so that the frames see it down.
press() { xdotool mousemove --window "$window" 400 300 mousedown 1 sleep 0.1 mouseup 1; }

start_game

wait_spot first 100
start=$(now_ms)
press
wait_spot dark 20
elapsed=$(($(now_ms) - start))
[ "$elapsed" -lt 1500 ] || fail "the first image took ${elapsed} ms to fade out after the click"
echo "a click fades the first image out (${elapsed} ms): ok"

wait_spot second 60
grep -q 'Precaching resources for mode: 1' "$log" && fail "the main menu came while an image was left"
press
for _ in $(seq 30); do
  grep -q 'Requested resources has been loaded' <(grep -A1000 'Precaching resources for mode: 1' "$log") && break
  sleep 0.1
done
grep -q 'Requested resources has been loaded' <(grep -A1000 'Precaching resources for mode: 1' "$log") ||
  fail "the main menu did not follow the last image"
echo "a click on the second image leads to the main menu: ok"

# The exit dialog's left button (gold) at (250, 340) ends the program.
"$wmclose" "$window" || fail "could not ask the window to close"
asked=""
for _ in $(seq 150); do
  colour=$("$probe" "$window" 250 340 2>/dev/null | cut -d' ' -f3)
  [ -n "$colour" ] && [ $((16#${colour:0:2})) -gt 150 ] && [ $((16#${colour:4:2})) -lt 100 ] && asked=1 && break
  sleep 0.1
done
[ -n "$asked" ] || fail "the exit dialog did not show (pixel '$colour')"
xdotool mousemove --window "$window" 250 340 mousedown 1 sleep 0.1 mouseup 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game is still running"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "splash: ok"
