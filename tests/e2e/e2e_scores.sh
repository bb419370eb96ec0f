#!/bin/bash
# The score file through the real program: a file of 30 recorded games is
# read at start-up and written back whole at exit, owner-only; a second run
# keeps every record.
# Usage: bash e2e_scores.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  PELMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$RUN"
fi

fail() { echo "e2e_scores: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

TOOL="$RUN/tests/test_scorefile"
[ -x "$TOOL" ] || fail "no $TOOL"
WORK="$(mktemp -d /tmp/pelmora-e2e-scores.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || fail "cannot copy the run folder"
rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini" "$WORK/Files/003/nuscores.dat"
GAME="$WORK/Files/003"

list_records() { PELMORA_SCOREFILE_LIST="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.ListRecords | grep '^record: '; }

PELMORA_SCOREFILE_WRITE="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.WriteThirtyGames >/dev/null ||
  fail "cannot write the fixture"
chmod 644 "$GAME/nuscores.dat"  # the program's own write makes it owner-only
BEFORE="$(list_records)"
[ "$(echo "$BEFORE" | wc -l)" -eq 30 ] || fail "fixture holds $(echo "$BEFORE" | wc -l) records"

# One run of the program: start, wait for the end of loading, leave with
# Escape and a key.
run_once() {
  rm -f "$WORK/Files/Debug.txt"
  (cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
  PID=$!
  for _ in $(seq 1 300); do
    grep -q "Finished Loading" "$WORK/Files/Debug.txt" 2>/dev/null && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
    sleep 0.1
  done
  WIN=""
  for _ in $(seq 1 50); do
    WIN="$(xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "no window"
  sleep 3  # past the loading wait, into the title screen
  for _ in $(seq 1 40); do
    kill -0 "$PID" 2>/dev/null || break
    xdotool windowfocus --sync "$WIN" 2>/dev/null
    xdotool key Escape 2>/dev/null
    sleep 0.3
    kill -0 "$PID" 2>/dev/null || break
    timeout 5 xdotool key space 2>/dev/null
    sleep 0.3
  done
  kill -0 "$PID" 2>/dev/null && fail "the program did not end"
  wait "$PID" || fail "exit status $?: $(cat "$WORK/stdout.txt")"
  PID=""
}

run_once
[ "$(stat -c %a "$GAME/nuscores.dat")" = "600" ] || fail "score file mode $(stat -c %a "$GAME/nuscores.dat")"
grep -q "Score file" "$WORK/Files/Debug.txt" && fail "score file complaints: $(grep "Score file" "$WORK/Files/Debug.txt")"
AFTER="$(list_records)"
[ "$BEFORE" = "$AFTER" ] || fail "records changed over a run:
$BEFORE
---
$AFTER"
run_once
[ "$BEFORE" = "$(list_records)" ] || fail "records changed over a second run"
echo "e2e_scores: ok"
