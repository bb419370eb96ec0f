#!/bin/bash
# The status lines of play read against every world's ground at the default
# 800 x 600 window under a real X server: Z starts a game in world 1, the
# skip key J carries it on into each world in turn (held until the progress
# file names the new world), the window is grabbed in each world, and each
# line's drawn colour (the commonest of its glyph pixels) is measured
# against the mean of the band beside it (status_contrast.py). The white
# level line must reach 3:1; the black lines, which the play field's lower
# band keeps just under 3:1 even over white ground, 2.85:1. Escape, Down and
# Space quit the game through the pause screen, and Return passes the name
# entry. Each grab is kept in $PELMORA_E2E_SHOTS when that names a folder;
# the measurements are printed.
# Usage: bash e2e_statuslines.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
PROGRESS="$WORK/Files/003/divuza.dat"
MEASURE="$(dirname "$0")/status_contrast.py"
GREEN='r < 80 && g > 200 && b < 80'

# measure W: grabs the window and checks the four lines, in world W.
measure() {
  grab
  cp "$SHOT" "$WORK/shot-world$1.png"
  local result line ratio least
  result="$(python3 "$MEASURE" "$SHOT")" || fail "world $1: cannot measure the grab"
  echo "world $1:" $result
  while read -r line ratio _; do
    case "$line" in
      level) least=3.0 ;;
      *) least=2.85 ;;
    esac
    awk -v r="$ratio" -v l="$least" 'BEGIN { exit !(r + 0 >= l + 0) }' ||
      fail "world $1: the $line line reads at $ratio:1, under $least:1"
  done <<<"$result"
}
# at_world W: the progress file names world W.
at_world() { [ -e "$PROGRESS" ] && [ "$(od -An -tu4 -N4 "$PROGRESS" | tr -d ' ')" = "$1" ]; }

start_title
tap z 0.3 1
measure 1
# J held skips a level every 21 frames; the first level of each world writes
# it to the progress file, and J let go at once leaves the game on that
# world's second level.
for w in $(seq 2 20); do
  timeout 5 xdotool keydown j 2>/dev/null
  poll 400 0.02 "the program ended while skipping to world $w" at_world "$w" ||
    fail "world $w was not reached"
  timeout 5 xdotool keyup j 2>/dev/null
  sleep 0.8
  measure "$w"
done

# Quit through the pause screen; the name entry takes Return.
tap Escape 0.3 1
tap Down 0.3 0.3
tap space 0.3 0.5
wait_for "name entry" 100 100 150 180 500 80 "$GREEN"
sleep 0.3
tap Return 0.3 0.5
wait_title 100 "after the game"
sleep 1.5
leave_title
echo "e2e_statuslines: ok"
