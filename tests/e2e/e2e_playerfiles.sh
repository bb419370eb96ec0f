#!/bin/bash
# The start-up's clean-up removes only what the game's own saves left, with
# the real program under Xvfb:
# - Hidden files of the player's in Files/, the game folder and Levels/,
#   shaped like the temporary file of a save (a dot, a name, a dot and six
#   letters or digits) and one beside Setup.ini, survive a start, a game, a
#   named record and the exit byte for byte.
# - The temporary files that saves killed half-way left behind (a mark of
#   the save's own in their names) are gone after the start.
# - The progress file is a loop of links: the log names that cause, the
#   links stay as they were, and the rest of the run saves.
# Usage: bash e2e_playerfiles.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt 003/nuscores.dat 003/divuza.dat
score_tool
printf '[Audio]\r\nMaster = 75\r\n' >"$WORK/Files/Setup.ini"
MINE=()
for dir in "$WORK/Files" "$GAME" "$WORK/Levels"; do
  for name in .mynotes.backup ".My Levels.txt.before" .settings.mine01 .scores.2024ab; do
    head -c 300 /dev/urandom >"$dir/$name"
    MINE+=("$dir/$name")
  done
done
printf 'my own copy of the settings\r\n' >"$WORK/Files/.Setup.ini.backup"
MINE+=("$WORK/Files/.Setup.ini.backup")
BEFORE="$(sha256sum "${MINE[@]}")"
LEFT=("$WORK/Files/.Setup.ini.pelmora-tmp.Ab12Cd" "$GAME/.nuscores.dat.pelmora-tmp.x0Y1z2"
  "$GAME/.divuza.dat.pelmora-tmp.QQQQQQ" "$WORK/Levels/.My Levels.txt.pelmora-tmp.000000")
for f in "${LEFT[@]}"; do printf 'half a save' >"$f"; done
ln -s divuza.loop "$GAME/divuza.dat"
ln -s divuza.dat "$GAME/divuza.loop"

start_title
for f in "${LEFT[@]}"; do [ -e "$f" ] && fail "a save's leftover is still there: $f"; done
game_to_name "Dolly"
key Return
sleep 1
close_game

[ "$(sha256sum "${MINE[@]}" 2>&1)" = "$BEFORE" ] || fail "the player's files changed:
$(diff <(echo "$BEFORE") <(sha256sum "${MINE[@]}" 2>&1))"
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records: '$(list_records)'"
grep -q "^divuza.dat could not be read (.*: Too many levels of symbolic links)" "$LOG" ||
  fail "the log does not name the loop of links: $(grep -F divuza "$LOG" | head -n 3)"
[ "$(readlink "$GAME/divuza.dat") $(readlink "$GAME/divuza.loop")" = "divuza.loop divuza.dat" ] ||
  fail "the loop of links was changed"
farewell_logged || fail "the log ends early: $(tail -n 3 "$LOG")"
echo "e2e_playerfiles: ok"
