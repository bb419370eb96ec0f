#!/bin/bash
# The random level generator under a real X server: E on the title screen
# opens the player's pack (made from the template, every level empty);
# Space fills the level with random obstacles, whose values then show in the
# cell rows, and stores it in the working copy only; S saves it into the
# player's pack; Escape, Down and Space quit through the pause screen and
# the name entry back to the title screen; a new start of the program opens
# the editor on the generated level.
# The window is 800 x 600 showing the 1280 x 960 virtual screen (window
# pixel = virtual unit x 0.625): the cell rows of cells 0 to 24 lie between
# virtual x 242 and 1038, y 736 and 860 (window 151 to 649, 460 to 537).
# Usage: bash e2e_generator.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
PACK="$WORK/Levels/My Levels.txt"
WIP="$WORK/Levels/WIP.txt"
rm -f "$PACK"
rows() { count "$SHOT" 151 460 498 77 "$EDITOR_WHITE"; }
# The first level's line of a pack.
level1() { grep -m 1 'case 1:' "$1"; }

# is_level1 FILE LINE: the file's first level line is LINE.
is_level1() { [ "$(level1 "$1")" = "$2" ]; }

start_editor
[ -f "$PACK" ] || fail "the editor did not make the player's pack"
cp "$PACK" "$WORK/pack-before.txt"
EMPTY_LINE="$(level1 "$PACK")"
grab
EMPTY_ROWS="$(rows)"

# Space: a random level, shown in the cell rows and stored in the working
# copy, not yet in the player's pack.
tap space 0.3 0.3
wait_for "obstacles in the cell rows" 50 $((EMPTY_ROWS + 40)) 151 460 498 77 "$EDITOR_WHITE"
MADE="$(level1 "$WIP")"
[ "$MADE" != "$EMPTY_LINE" ] || fail "Space did not store a new level in the working copy"
cmp -s "$PACK" "$WORK/pack-before.txt" || fail "the player's pack changed before S"

# S saves: the player's pack holds the generated level, and only it changed.
tap s 0.3 0.3
poll 50 0.1 "the program ended while waiting for the save" is_level1 "$PACK" "$MADE" ||
  fail "S did not save the generated level"
[ "$(diff "$PACK" "$WORK/pack-before.txt" | grep -c '^<')" -eq 1 ] || fail "S changed more than the level"

quit_editor
leave_title

# A new start: the editor opens on the generated level.
start_editor
wait_for "the generated level in the editor after a new start" 50 $((EMPTY_ROWS + 40)) 151 460 498 77 "$EDITOR_WHITE"
[ "$(level1 "$WIP")" = "$MADE" ] || fail "the working copy does not hold the generated level"
quit_editor
leave_title
echo "e2e_generator: ok"
