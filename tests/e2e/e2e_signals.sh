#!/bin/bash
# Stop signals under a real X server end the game as closing its window
# does, but without the closing screen's wait for a key: the program ends
# by itself within 5 s with status 0, Setup.ini written on the way out and
# Debug.txt ending in the exit lines. SIGTERM at the name entry after a game
# keeps the record with the name typed so far; SIGINT in the level editor
# keeps a changed cell in the player's pack; SIGTERM on the title screen.
# Signals that come in a burst save the same: two SIGTERMs 50 ms apart in
# the editor, SIGTERM and then SIGHUP 20 ms later (as a log-out sends them)
# on the title screen, and the two SIGHUPs of a terminal closed while the
# game runs in the foreground of its interactive shell, on the title screen
# (a few times: the two come microseconds apart, and which the game takes
# first varies) and at the name entry. A key held does not hold the exit
# up: SIGTERM with Escape held into the pause screen.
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

# saved WHAT: after WHAT the program has saved its settings and logged its
# farewell.
saved() {
  [ -f "$INI" ] || fail "Setup.ini not written after $1"
  farewell_logged || fail "Debug.txt does not end with the exit lines after $1: $(tail -c 80 "$LOG" | od -c)"
  echo "$E2E_NAME: $1: ok"
}

# stop WHAT GAP SIGNAL...: no settings file yet; the signals, GAP seconds
# apart, and the program ends on its own within 5 s with status 0, saved.
stop() {
  local what="$1" gap="$2" sig
  shift 2
  [ -f "$INI" ] && fail "Setup.ini written before $what"
  kill -"$1" "$PID"
  shift
  for sig in "$@"; do
    sleep "$gap"
    kill -"$sig" "$PID" 2>/dev/null
  done
  wait_end 50 0.1 "$what did not end the program within 5 s"
  saved "$what"
}

# A game quit at once; "Dolly" typed at the name entry, not yet entered.
fresh
launch
wait_loaded
game_to_name "Dolly"
sleep 0.5
stop "SIGTERM at the name entry" 0 TERM
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records after SIGTERM at the name entry: '$(list_records)'"

# edit_then_stop WHAT GAP SIGNAL...: a click on cell 5's kind row of world
# 1's first level puts an obstacle there (kind 1, speed 3, depth 4, angle
# 0), into the working copy only; the signals then keep it in the player's
# pack, with no temporary file of the pack's save left beside it.
edit_then_stop() {
  fresh
  start_editor
  click_cell5
  poll 50 0.1 "the program ended while waiting for the edit" grep -qF "$CELL5_LINE" "$WORK/Levels/WIP.txt" ||
    fail "the click did not change the working copy"
  grep -qF "$CELL5_LINE" "$PACK" && fail "the pack changed before the signal"
  stop "$@"
  grep -qF "$CELL5_LINE" "$PACK" || fail "the edited cell is not in the player's pack after $1"
  [ -z "$(find "$WORK/Levels" -name '.My Levels.txt.*')" ] || fail "a temporary file is left after $1"
  rm -f "$PACK"
}
edit_then_stop "SIGINT in the editor" 0 INT
edit_then_stop "two SIGTERMs 50 ms apart in the editor" 0.05 TERM TERM

fresh
start_title
stop "SIGTERM on the title screen" 0 TERM

fresh
start_title
stop "SIGTERM then SIGHUP 20 ms apart on the title screen" 0.02 TERM HUP

# Return on the title starts a game; Escape, held, opens the pause screen.
fresh
start_title
key Return
sleep 2
timeout 5 xdotool keydown Escape 2>/dev/null
sleep 1
stop "SIGTERM with Escape held on the pause screen" 0 TERM
timeout 5 xdotool keyup Escape 2>/dev/null

for run in 1 2 3; do
  fresh
  start_title launch_in_terminal
  close_terminal
  saved "the terminal's close on the title screen (run $run)"
done

fresh
launch_in_terminal
wait_loaded
game_to_name "Molly"
sleep 0.5
close_terminal
saved "the terminal's close at the name entry"
[ "$(list_records | head -n 1)" = "record: Molly|0|1|1|1" ] ||
  fail "records after the terminal's close at the name entry: '$(list_records)'"
echo "$E2E_NAME: ok"
