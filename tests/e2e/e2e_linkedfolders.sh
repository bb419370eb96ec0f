#!/bin/bash
# A player short of space moves the game folder, the shared media and the
# level packs to another drive, each two folders deep, and links them back
# into the run folder. With the real program under Xvfb: the media load
# (no failed load in the log), a game starts and its record is named, Tab
# saves the settings, the editor saves a cell with S; every file written
# lies in the run folder or in a linked folder (find -newer over the whole
# temporary tree), and each lands where the player sees it: the settings in
# Files/, the score file in the linked game folder, the pack in the linked
# Levels/.
# Usage: bash e2e_linkedfolders.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
rm -f "$WORK/Levels/My Levels.txt" "$WORK/Levels/WIP.txt"
AWAY="$WORK/drive"
mkdir -p "$AWAY/games/data" "$AWAY/shared/media" "$AWAY/packs/mine"
mv "$WORK/Files/003" "$AWAY/games/data/003"
mv "$WORK/Files/Common" "$AWAY/shared/media/Common"
mv "$WORK/Levels" "$AWAY/packs/mine/Levels"
ln -s "$AWAY/games/data/003" "$WORK/Files/003"
ln -s "$AWAY/shared/media/Common" "$WORK/Files/Common"
ln -s "$AWAY/packs/mine/Levels" "$WORK/Levels"
score_tool
STAMP="$WORK/stamp"
touch "$STAMP"
sleep 1.1

start_title
grep -qiE "cannot|could not|missing|failed" "$LOG" && fail "a load failed: $(grep -iE "cannot|could not|missing|failed" "$LOG" | head -n 3)"

# A game, quit at once from the pause screen, and its record named.
game_to_name "Dolly"
key Return
sleep 1
grep -qF "Cannot start" "$LOG" && fail "the game did not start: $(grep -F "Cannot start" "$LOG")"
# Tab opens and closes the settings panel; each press saves the settings.
key Tab
sleep 1
key Tab
sleep 1
[ -f "$WORK/Files/Setup.ini" ] || fail "Tab saved no Setup.ini in Files/"

# The editor: a click on cell 5's kind row, then S saves the pack.
open_editor
click_cell5
sleep 0.5
tap s
PACK="$AWAY/packs/mine/Levels/My Levels.txt"
poll 50 0.1 "the program ended while waiting for the save" grep -qF "$CELL5_LINE" "$PACK" ||
  fail "S did not save the edited level into the linked Levels/"
quit_editor
close_game

# The game's record, and the editor's after it (newest first).
[ "$(list_records | tr '\n' ' ')" = "record: Dolly|0|1|0|1 record: Dolly|0|1|1|1 " ] ||
  fail "records: '$(list_records)'"
for f in "$AWAY/games/data/003/nuscores.dat" "$WORK/Files/Setup.ini" "$PACK" "$WORK/Files/Debug.txt"; do
  [ -f "$f" ] && [ ! -L "$f" ] || fail "no file $f"
done
# Every file written: in the run folder's own Files/, or in a linked folder.
STRAY="$(find "$WORK" -newer "$STAMP" ! -type d ! -path "$WORK/Files/*" ! -path "$OUT" \
  ! -path "$SHOT" ! -path "$WORK/Levels" ! -path "$WORK/Files/003" ! -path "$WORK/Files/Common" \
  ! -path "$AWAY/games/data/003/*" ! -path "$AWAY/shared/media/Common/*" ! -path "$AWAY/packs/mine/Levels/*")"
[ -z "$STRAY" ] || fail "files written outside the run folder and its linked folders: $STRAY"
WRITTEN="$(cd "$WORK" && find . -newer "$STAMP" -type f | sort | tr '\n' ' ')"
echo "e2e_linkedfolders: written: $WRITTEN"
echo "e2e_linkedfolders: ok"
