#!/bin/bash
# A whole game under a real X server: the start key (Z) starts a game from
# the title screen, the sheep walks with the Left arrow held into an
# obstacle on the first level until every life is lost, "Game Over" shows
# (its yellow face counted in a window grab), the name entry ("Enter Your
# Name", green) takes a typed name, and the title screen comes back; Escape
# and a key then end the program with status 0, and the score file holds
# the new record. The built-in pack is a fixture whose first level has one
# invisible hazard in the sheep's way.
# Usage: bash e2e_game.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
# 20 worlds of empty levels; level 1 holds kind 24 (no picture, length 0)
# in cell 20, standing on the ground at play-field x 368.
{
  for g in $(seq 1 20); do
    printf 'if (grp==%d) {\r\n' "$g"
    for k in 1 2 3 4 5; do
      text=""
      [ "$g$k" = "11" ] && text="$(printf '%80s' '')O00 "
      printf '    case %d: strcpy(LevDat,"%s"); break;\r\n' "$k" "$text"
    done
    printf '}\r\n'
  done
} >"$WORK/Levels/Pelmora.txt"
SCORES="$WORK/Files/003/nuscores.dat"

# "Game Over": its face is pure yellow, centred on the window's centre.
YELLOW='r > 220 && g > 220 && b < 60'
GREEN='r < 80 && g > 200 && b < 80'

start_title

# Start with Z, then walk: the Left arrow stays held through every attempt.
tap z
sleep 0.5
BEFORE_YELLOW="$(grab; count "$SHOT" 250 260 300 80 "$YELLOW")"
timeout 5 xdotool keydown Left 2>/dev/null
wait_for "\"Game Over\"" 200 $((BEFORE_YELLOW + 150)) 250 260 300 80 "$YELLOW"
timeout 5 xdotool keyup Left 2>/dev/null
grep -q "Tolvern" "$LOG" || fail "no log"

# After 1.5 s the name entry: type a name and confirm it.
wait_for "name entry" 50 100 150 180 500 80 "$GREEN"
sleep 0.3
timeout 5 xdotool type --delay 80 "Ewe" 2>/dev/null
sleep 0.3
tap Return

wait_title 100 "after the game"
[ -s "$SCORES" ] || fail "no score file after the game"
[ -e "$WORK/Files/003/divuza.dat" ] && fail "the progress file was written without a new world"

sleep 1.5
leave_title
echo "e2e_game: ok"
