#!/bin/bash
# The level editor under a real X server: E on the title screen opens the
# player's pack (made from the template, every level empty); a click on
# cell 5's kind row puts an obstacle there, whose speed, depth and angle
# then show below it and whose picture appears in its column; S saves the
# pack; Escape, Down and Space quit through the pause screen, "Game Over"
# and the name entry back to the title screen; a new start of the program
# opens the editor on the saved level. With the player's pack there but
# unreadable (a link that leads nowhere), E held for 0.3 s says once in the
# log that the editor cannot start, naming the pack; a second press says it
# once more, and the link is left as it was.
# The window is 800 x 600 showing the 1280 x 960 virtual screen (window
# pixel = virtual unit x 0.625): cell 5's column is centred at virtual x 416
# (window 260); its rows at virtual y 750, 782, 814 and 846 (window 469,
# 489, 509 and 529).
# Usage: bash e2e_editor.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
PACK="$WORK/Levels/My Levels.txt"
rm -f "$PACK"
WHITE='r > 200 && g > 200 && b > 200'
# Cell 5's value rows (speed, depth, angle), and its column above the rows
# away from the guide lines.
values() { count "$SHOT" 249 478 22 62 "$WHITE"; }
column_shot() { convert "$SHOT" -crop 16x440+252+0 +repage "$1" 2>/dev/null; }

start_editor
[ -f "$PACK" ] || fail "the editor did not make the player's pack"
cp "$PACK" "$WORK/pack-before.txt"
grab
EMPTY_VALUES="$(values)"
column_shot "$WORK/column-before.png"

# A click of the left button on cell 5's kind row: kind 1, speed 3, depth
# 4, angle 0.
click_cell5
wait_for "values under the new obstacle" 50 $((EMPTY_VALUES + 30)) 249 478 22 62 "$WHITE"
sleep 0.3
grab
column_shot "$WORK/column-after.png"
CHANGED="$(compare -metric AE -fuzz 10% "$WORK/column-before.png" "$WORK/column-after.png" null: 2>&1)"
[ "${CHANGED%%.*}" -gt 100 ] || fail "the play field did not change in cell 5's column ($CHANGED pixels)"
cmp -s "$PACK" "$WORK/pack-before.txt" || fail "the pack changed before S"

# S saves: world 1's first level holds the obstacle in cell 5.
tap s
poll 50 0.1 "the program ended while waiting for the save" grep -qF "$CELL5_LINE" "$PACK" ||
  fail "S did not save the edited level"
[ "$(grep -c '1340' "$PACK")" -eq 1 ] || fail "S saved more than the edited level"

quit_editor
leave_title

# A new start: the editor opens on the saved level.
start_editor
wait_for "the saved level in the editor after a new start" 50 $((EMPTY_VALUES + 30)) 249 478 22 62 "$WHITE"
grep -qF "$CELL5_LINE" "$WORK/Levels/WIP.txt" || fail "the working copy does not hold the saved level"
quit_editor
leave_title

rm -f "$PACK"
ln -s "$WORK/nowhere/My Levels.txt" "$PACK"
# notices N: the log holds N lines saying a start failed, each naming the pack.
notices() {
  local said named
  said="$(grep -c 'Cannot start' "$LOG")"
  named="$(grep 'Cannot start' "$LOG" | grep -cF 'Levels/My Levels.txt cannot be read')"
  [ "$said" -eq "$1" ] && [ "$named" -eq "$1" ] ||
    fail "$2: $said lines say a start failed, $named of them name the pack (not $1): $(grep 'Cannot start' "$LOG" | head -n 3)"
}
start_title
tap e 0.3 0.5
notices 1 "E held with the pack unreadable"
tap e 0.3 0.5
notices 2 "E pressed again"
[ "$(readlink "$PACK")" = "$WORK/nowhere/My Levels.txt" ] || fail "the link in place of the pack was changed"
leave_title
echo "e2e_editor: ok"
