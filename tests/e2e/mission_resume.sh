#!/usr/bin/env bash
# A mission left by a killed program resumes at the wave it was in. A fresh
# profile plays into mission 0 at full speed until its second wave starts
# (that start writes the mid-mission save); the program is then killed. Started
# again, play asks whether to resume, and resuming restores the second wave.
# Screens and waves are followed through the program's stderr; every wait is
# bounded.
set -u
. "$(dirname "$0")/session.sh"

start_game
wait_loaded 2
name_first_player anna
press 400 300
wait_loaded 3
press 710 558
wait_loaded 4
wait_traced ' --- Wave 1 of [0-9]* started'
key space
key 2
wait_traced ' --- Wave 2 of [0-9]* started'
kill_game
echo "killed in the second wave: ok"

resume_mission 2
grep -q ' --- Mission load: world 0, mission 0' "$log" || fail "another mission was loaded"
echo "play resumes the second wave: ok"
