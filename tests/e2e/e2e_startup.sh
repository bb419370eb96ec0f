#!/bin/bash
# Starts the real program in an X server, checks the start of Files/Debug.txt
# byte for byte, then quits it with the keyboard and expects exit status 0.
# Usage: bash e2e_startup.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  PELMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$RUN"
fi

fail() { echo "e2e_startup: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

# A private copy of the run folder, so the settings and log this run writes
# touch nothing else.
WORK="$(mktemp -d /tmp/pelmora-e2e-startup.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || fail "cannot copy the run folder"
rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini"

# Started from another folder: the program finds its own.
(cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
PID=$!

# Start-up is over when the log says so (the loading wait follows it).
for _ in $(seq 1 300); do
  grep -q "Finished Loading" "$WORK/Files/Debug.txt" 2>/dev/null && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.1
done
grep -q "Finished Loading" "$WORK/Files/Debug.txt" || fail "no 'Finished Loading' in Debug.txt after 30 s"

RULE="----------------------------"
banner() {
  printf 'Tolvern'"'"'s Ferrowind Engine\r\n%s\r\nWeek #3\r\n%s\r\n#3 : Pelmora \r\n%s\r\n\r\nLoading\r\n' \
    "$RULE" "$RULE" "$RULE"
}
EXPECTED="$(banner | od -An -c)"
ACTUAL="$(head -c "$(banner | wc -c)" "$WORK/Files/Debug.txt" | od -An -c)"
[ "$EXPECTED" = "$ACTUAL" ] || fail "banner differs:
expected:
$EXPECTED
actual:
$ACTUAL"

WIN=""
for _ in $(seq 1 50); do
  WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || fail "no window titled '#3 : Pelmora '"

# Escape leaves the title screen; any key then closes the exit screen.
for _ in $(seq 1 40); do
  kill -0 "$PID" 2>/dev/null || break
  timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
  timeout 5 xdotool key Escape 2>/dev/null
  sleep 0.3
  kill -0 "$PID" 2>/dev/null || break
  timeout 5 xdotool key space 2>/dev/null
  sleep 0.3
done
kill -0 "$PID" 2>/dev/null && fail "the program did not end on Escape and a key"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/stdout.txt")"
[ -f "$WORK/Files/Setup.ini" ] || fail "no Setup.ini written at exit"
echo "e2e_startup: ok"
