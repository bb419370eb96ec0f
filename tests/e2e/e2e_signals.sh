#!/bin/bash
# Stop signals under a real X server end the game as closing its window
# does, but without the closing screen's wait for a key: the program ends
# by itself within 5 s with status 0, Setup.ini written on the way out and
# Debug.txt ending in the exit lines. SIGTERM at the name entry after a game
# keeps the record with the name typed so far; SIGINT in the level editor
# keeps a changed cell in the player's pack; SIGTERM on the title screen.
# Usage: bash e2e_signals.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool
INI="$WORK/Files/Setup.ini"
PACK="$WORK/Levels/My Levels.txt"
rm -f "$PACK"

# Each run starts without a log and a settings file.
fresh() { rm -f "$LOG" "$INI"; }

# stop SIGNAL WHERE: no settings file yet; the signal, and the program ends
# on its own having saved its settings and logged its farewell.
stop() {
  [ -f "$INI" ] && fail "Setup.ini written before SIG$1 $2"
  kill -"$1" "$PID"
  wait_end 50 0.1 "SIG$1 $2 did not end the program within 5 s"
  [ -f "$INI" ] || fail "Setup.ini not written after SIG$1 $2"
  farewell_logged || fail "Debug.txt does not end with the exit lines after SIG$1 $2: $(tail -c 80 "$LOG" | od -c)"
  echo "$E2E_NAME: SIG$1 $2: ok"
}

# A game quit at once; "Dolly" typed at the name entry, not yet entered.
fresh
launch
wait_loaded
game_to_name "Dolly"
sleep 0.5
stop TERM "at the name entry"
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records after SIGTERM at the name entry: '$(list_records)'"

# A click on cell 5's kind row of world 1's first level puts an obstacle
# there (kind 1, speed 3, depth 4, angle 0), into the working copy only.
fresh
start_editor
click_cell5
poll 50 0.1 "the program ended while waiting for the edit" grep -qF "$CELL5_LINE" "$WORK/Levels/WIP.txt" ||
  fail "the click did not change the working copy"
grep -qF "$CELL5_LINE" "$PACK" && fail "the pack changed before the signal"
stop INT "in the editor"
grep -qF "$CELL5_LINE" "$PACK" || fail "the edited cell is not in the player's pack after SIGINT"

fresh
start_title
stop TERM "on the title screen"
echo "$E2E_NAME: ok"
