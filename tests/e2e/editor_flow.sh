#!/usr/bin/env bash
# The maintainers' level editor: with level_editor="1" in the "developer"
# section of the user's settings, F12 on a mission screen shows the editor's
# buttons over the mission (a screenshot is kept), "save all" writes the
# level and its mask into the per-user folder, and F12 again hides the
# editor. Screens are followed through the program's stderr, the buttons
# through their pixels; every wait is bounded.
set -u
shot=$1

. "$(dirname "$0")/session.sh"
user="$work/Braxwell"
developer_settings 'level_editor="1"' || fail "no settings file"
start_game

# The editor's buttons stand at the left edge, 140 x 44: "undo" at y 50,
# "save all" at y 290.
undo_x=20
undo_y=80
save_x=20
save_y=320

wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
[ "$(last_mode)" = 6 ] || fail "the first play did not show the comics"
press 710 558
wait_loaded 4
[ "$(last_mode)" = 3 ] || fail "the comics' skip button did not lead into the mission"
wait_gold "$undo_x" "$undo_y" gone "the mission's left edge"
echo "into mission 0: ok"

key F12
wait_gold "$undo_x" "$undo_y" shown "the editor's undo button"
wait_traced 'Level editor opened.'
import -window root "$shot" || fail "no screenshot"
echo "F12 shows the editor (screenshot $shot): ok"

press "$save_x" "$save_y"
saved_level() { [ -f "$user/game/levels/world_0.xml" ] && [ -f "$user/game/levels/world_0.mask" ]; }
wait_for saved_level
[ -f "$user/game/levels/world_0.xml" ] || fail "save all wrote no level into the per-user folder"
[ -f "$user/game/levels/world_0.mask" ] || fail "save all wrote no mask into the per-user folder"
echo "save all writes the level and its mask for this user: ok"

key F12
wait_gold "$undo_x" "$undo_y" gone "the editor after F12"
kill -0 "$pid" 2>/dev/null || fail "the game ended"
echo "F12 hides the editor: ok"
