#!/bin/bash
# Score files holding a score no game gives, beyond the 32-bit range (2^32 - 1
# or 2^31), next to an ordinary record of the same world, under a real X server in the default 800 x 600 window
# (virtual units drawn at 0.625). The title's history graph draws such a
# score billions of units outside its box; the title screen still comes up
# about as soon as with an ordinary file, the program's resident memory
# stays within 20 % of an ordinary start's, a game can be played to its
# name entry and entered, and SIGTERM ends the program within 5 s with every
# record still in the file.
# Usage: bash e2e_hugescores.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool

# run SCORES: a score file of world 1 records with these scores (newest
# first), and the program started on it up to its title screen; TOOK is the
# time that took (ms), RSS the resident memory (kB) 3 s later.
run() {
  PELMORA_SCOREFILE_WRITE="$GAME" PELMORA_SCOREFILE_SCORES="$1" "$TOOL" \
    --gtest_filter=ScoreFileTool.WriteGivenScores >/dev/null || fail "cannot write the scores $1"
  rm -f "$LOG"
  local start
  start="$(date +%s%N)"
  start_title
  TOOK=$((($(date +%s%N) - start) / 1000000))
  sleep 3
  alive || ended "the program ended on the title screen"
  RSS="$(awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status")"
}

# SIGTERM ends the program within 5 s, with status 0.
terminate() {
  kill -TERM "$PID"
  wait_end 50 0.1 "SIGTERM did not end the program within 5 s ($1)"
}

run "1200 900"
BASE_TOOK="$TOOK"
BASE_RSS="$RSS"
terminate "ordinary scores"
echo "$E2E_NAME: ordinary scores: title after $BASE_TOOK ms, $BASE_RSS kB"

for scores in "4294967295 1200" "2147483648 1200"; do
  run "$scores"
  echo "$E2E_NAME: $scores: title after $TOOK ms, $RSS kB"
  [ "$TOOK" -le $((2 * BASE_TOOK + 2000)) ] || fail "$scores: the title took $TOOK ms (ordinary: $BASE_TOOK ms)"
  [ "$RSS" -le $((BASE_RSS * 12 / 10)) ] || fail "$scores: $RSS kB resident (ordinary: $BASE_RSS kB)"
  game_to_name "Dolly"
  key Return
  wait_title 50 "after the game"
  terminate "$scores"
  RECORDS="$(list_records)"
  [ "$(echo "$RECORDS" | head -n 1)" = "record: Dolly|0|1|1|1" ] ||
    fail "$scores: no record of the game played: $RECORDS"
  n=0
  for score in $scores; do
    n=$((n + 1))
    grep -qxF "record: Shepherd $n|$score|1|1|0" <<<"$RECORDS" || fail "$scores: the record of $score is gone: $RECORDS"
  done
done
echo "$E2E_NAME: ok"
