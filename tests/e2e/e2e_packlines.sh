#!/bin/bash
# The player's pack as an old editor may save it, with line ends of CR alone:
# it reads as a single line holding every level, which a level save would
# replace with one level's line. Under a real X server, with the built-in
# pack saved so as "My Levels.txt": E opens the editor, a click on cell 5's
# kind row changes a cell, S saves and Alt+F4 closes the window. The pack is
# byte for byte as before, the working copy still holds every level and no
# scratch copy is made; the feed shows a notice (black on yellow, at the
# bottom-left corner) and the log holds it once, naming the pack. The same
# pack with CR LF and with LF line ends still takes the cell at S, and only
# that level changes; so does one with CR LF ends and the player's own lines
# holding level markers where no level's line lies: a note before the first
# group line and a block of a group past the last world.
# Usage: bash e2e_packlines.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
BUILT_IN="$WORK/Levels/Pelmora.txt"
# The level markers of a file, wherever its lines end.
levels() { grep -o 'case [1-5]' "$1" | wc -l; }
[ "$(levels "$BUILT_IN")" -eq 100 ] || fail "the built-in pack does not hold 100 levels"

PACK="$WORK/Levels/My Levels.txt"
WIP="$WORK/Levels/WIP.txt"
SCRATCH="$WORK/Levels/WIPb.txt"
NOTICE="Levels/My Levels.txt holds a level line run together"
FEED='r > 150 && g > 150 && b < 110'
rm -f "$WIP" "$SCRATCH"

# Line ends of CR alone.
tr -d '\n' <"$BUILT_IN" >"$PACK"
cp "$PACK" "$WORK/pack-before.txt"
start_editor
[ "$(levels "$WIP")" -eq 100 ] || fail "the working copy does not hold every level"
grab
QUIET="$(count "$SHOT" 0 578 90 20 "$FEED")"
click_cell5 wait_for "notice in the feed" 10 $((QUIET + 600)) 0 578 90 20 "$FEED"
cp "$SHOT" "$WORK/shot-notice.png"
tap s 0.3 0.5
cmp -s "$PACK" "$WORK/pack-before.txt" || fail "S changed the pack whose lines end in CR alone"
close_window
cmp -s "$PACK" "$WORK/pack-before.txt" || fail "the window's close changed the pack whose lines end in CR alone"
[ "$(levels "$WIP")" -eq 100 ] || fail "the working copy lost levels"
[ -e "$SCRATCH" ] && fail "a scratch copy was written"
[ "$(grep -c "$NOTICE" "$LOG")" -eq 1 ] ||
  fail "the log does not say once why the pack was not saved: $(grep -c "$NOTICE" "$LOG") lines"
echo "$E2E_NAME: CR alone: ok"

# CR LF and LF line ends: S stores the cell in world 1's first level.
cell5() { grep -m 1 'case 1:' "$PACK" | cut -d '"' -f 2 | cut -c 21-24; }
saved() { [ "$(cell5)" = 1340 ]; }
# The lines of a pack, byte for byte; LF ends come back as CR LF.
lines() { if [ "$ends" = LF ]; then tr -d '\r' <"$1"; else cat "$1"; fi; }
for ends in "CR LF" LF "CR LF with notes"; do
  case "$ends" in
    LF) tr -d '\r' <"$BUILT_IN" >"$PACK" ;;
    "CR LF") cp "$BUILT_IN" "$PACK" ;;
    *)
      {
        printf 'My notes: case 1 is easy, case 5 is hard\r\n'
        cat "$BUILT_IN"
        printf '(grp==21)\r\n  case 1: strcpy(LevDat,"spare"); case 2: strcpy(LevDat,"spare");\r\n'
      } >"$PACK"
      ;;
  esac
  cp "$PACK" "$WORK/pack-before.txt"
  start_editor
  click_cell5
  tap s 0.3 0.3
  poll 50 0.1 "the program ended while waiting for the save" saved ||
    fail "$ends: S did not save the cell"
  [ "$(diff <(lines "$PACK") <(lines "$WORK/pack-before.txt") | grep -c '^<')" -eq 1 ] ||
    fail "$ends: S changed more than the level"
  close_window
  saved || fail "$ends: the window's close lost the cell"
  grep -q "run together" "$LOG" && fail "$ends: a notice of lines run together"
  echo "$E2E_NAME: $ends: ok"
done
echo "$E2E_NAME: ok"
