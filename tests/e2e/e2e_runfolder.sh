#!/bin/bash
# One copy of the program per run folder, and no file written through a link
# planted in it, with the real program under Xvfb:
# - Files/Debug.txt and Files/003/crash.dat are links to files of someone
#   else's outside the run folder: the start-up writes its log and its marker
#   in their place and leaves those files as they were.
# - A second copy started on the same folder while the first runs ends at
#   once with status 1, says so on stderr and in one line added to the first
#   copy's Debug.txt, and writes nothing else.
# - The first copy plays on: a game quit from the pause screen, a name typed,
#   the exit; the score file holds the record and the log the second copy's
#   line.
# - A copy killed with SIGKILL leaves no lock behind: the next copy starts.
# - Without Levels/ the game says so at start, on stderr and in the log, in
#   one line naming what cannot work without it, and runs; E on the title
#   says that the level editor cannot start without the folder, and makes
#   no folder.
# Usage: bash e2e_runfolder.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool
OUTSIDE="$(mktemp -d /tmp/pelmora-outside.XXXXXX)" || fail "no temporary folder"
trap 'e2e_cleanup; rm -rf "$OUTSIDE"' EXIT
printf 'my diary\n' >"$OUTSIDE/diary.txt"
printf 'my letter\n' >"$OUTSIDE/letter.txt"
ln -s "$OUTSIDE/diary.txt" "$WORK/Files/Debug.txt"
ln -s "$OUTSIDE/letter.txt" "$GAME/crash.dat"

NOTE="Another copy of the game is already running in this folder; this copy ends without saving anything."
# Every file below the run folder but the log, with its size and time.
snapshot() { (cd "$WORK" && find Files Levels -path Files/Debug.txt -prune -o -printf '%p %y %s %T@\n' | sort); }
outside_unchanged() {
  [ "$(cat "$OUTSIDE/diary.txt")" = "my diary" ] || fail "$1: the file behind the Debug.txt link was written"
  [ "$(cat "$OUTSIDE/letter.txt")" = "my letter" ] || fail "$1: the file behind the crash.dat link was written"
}
start() {
  launch
  wait_loaded
}

start
outside_unchanged "the start-up"
[ -L "$WORK/Files/Debug.txt" ] && fail "Debug.txt is still a link"
[ -e "$GAME/crash.dat" ] || [ -L "$GAME/crash.dat" ] && fail "crash.dat is still there after the set-up"
grep -q "Finished Loading" "$LOG" || fail "no log of the program's own"

# The second copy, on the same folder.
BEFORE_FILES="$(snapshot)"
BEFORE_LOG="$(cat "$LOG")"
SECOND="$WORK/second.txt"
run_other "$WORK/pelmora" "$SECOND"
STATUS=$?
[ "$STATUS" -eq 1 ] || fail "the second copy ended with status $STATUS: $(cat "$SECOND")"
grep -qF "$NOTE" "$SECOND" || fail "the second copy did not say why on stderr: $(cat "$SECOND")"
alive || fail "the first copy ended when the second started"
[ "$(snapshot)" = "$BEFORE_FILES" ] || fail "the second copy changed the run folder:
$(diff <(echo "$BEFORE_FILES") <(snapshot))"
[ "$(cat "$LOG")" = "$BEFORE_LOG"$'\n'"$NOTE"$'\r' ] || fail "the log is not the first copy's with one line added:
$(tail -n 3 "$LOG")"

# The first copy plays on: a game quit at once from the pause screen, and
# the name entry takes "Dolly".
game_to_name "Dolly"
key Return
sleep 1
close_game
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records after the game: '$(list_records)'"
[ "$(grep -cF "$NOTE" "$LOG")" -eq 1 ] || fail "the second copy's line is not in the log once"
grep -q "Closing Up" "$LOG" || fail "the first copy's log ends early"
outside_unchanged "the first copy's run"

# A copy killed outright leaves no lock: the next one starts and plays.
rm -f "$LOG"
launch
wait_log "Finished Loading" 900 0.1 "the program ended during start-up"
kill -9 "$PID"
wait "$PID" 2>/dev/null
rm -f "$LOG"
start
grep -qF "$NOTE" "$LOG" "$OUT" && fail "a killed copy left its lock behind"
close_game
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records after the last run: '$(list_records)'"

# A run folder without Levels/.
rm -rf "$WORK/Levels" "$LOG"
NO_LEVELS="The level folder $WORK/Levels/ is missing; without it no game can start and the level editor cannot open."
NO_EDITOR="Cannot start the level editor: the level folder Levels/ is missing"
start
[ "$(grep '^Pelmora:' "$OUT")" = "Pelmora: $NO_LEVELS" ] || fail "stderr at a start without Levels/: $(cat "$OUT")"
[ "$(grep -cxF "$NO_LEVELS"$'\r' "$LOG")" -eq 1 ] || fail "the log does not say once that Levels/ is missing"
key e
wait_log "$NO_EDITOR" 50 0.1 || fail "E without Levels/ did not say why: $(grep 'Cannot start' "$LOG")"
sleep 1
[ "$(grep -c 'Cannot start' "$LOG")" -eq 1 ] || fail "E said more than one line: $(grep 'Cannot start' "$LOG")"
[ "$(grep -cxF "$NO_EDITOR"$'\r' "$LOG")" -eq 1 ] || fail "the line for E is not the notice alone"
close_game
[ -e "$WORK/Levels" ] && fail "a folder Levels was made"
echo "e2e_runfolder: ok"
