#!/bin/bash
# The exit under a real X server: Alt+F4 on a running screen writes Setup.ini,
# shows the closing screen with "Thanks for Playing", waits there for a key
# and ends with status 0, Debug.txt ending in the exit lines. Two runs: Alt+F4
# held from the first frames (the engine test of the display set-up), and
# Alt+F4 on the screen that runs after start-up.
# Usage: bash e2e_exit.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

# A private copy of the run folder, so the files this run writes touch
# nothing else.
if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  WORK="$(mktemp -d /tmp/pelmora-e2e-exit.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || { echo "e2e_exit: FAIL: cannot copy"; exit 1; }
  rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini"

  PELMORA_E2E_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$WORK"
  exit $?
fi

WORK="$RUN"
LOG="$WORK/Files/Debug.txt"
fail() { echo "e2e_exit: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

# One run; $1 is "early" or "after-start-up".
run() {
WHEN="$1"
rm -f "$LOG" "$WORK/Files/Setup.ini" "$WORK/Files/003/crash.dat"
(cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
PID=$!

# The window opens at the start of the display set-up; the engine test's
# frames, and every screen loop after them, end in the end-of-frame service.
WIN=""
for _ in $(seq 1 300); do
  WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
  [ -n "$WIN" ] && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.1
done
[ -n "$WIN" ] || fail "no window titled '#3 : Pelmora ' after 30 s"

if [ "$WHEN" = after-start-up ]; then
  for _ in $(seq 1 300); do
    grep -q "Finished Loading" "$LOG" 2>/dev/null && break
    sleep 0.1
  done
  grep -q "Finished Loading" "$LOG" || fail "no 'Finished Loading' in Debug.txt after 30 s"
  sleep 3  # the loading wait, then the title screen's frames
  grep -q "Closing Up" "$LOG" && fail "the program went to the exit by itself"
fi

# Alt+F4 held until the exit routine has written its lines.
timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
timeout 5 xdotool keydown alt F4 2>/dev/null
for _ in $(seq 1 150); do
  grep -q "Play again, soon!!" "$LOG" 2>/dev/null && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended on Alt+F4 without waiting: $(cat "$WORK/stdout.txt")"
  sleep 0.1
done
timeout 5 xdotool keyup F4 alt 2>/dev/null
grep -q "Closing Up" "$LOG" || fail "Alt+F4 did not lead to the exit"
[ -f "$WORK/Files/Setup.ini" ] || fail "Setup.ini not written on the way out"
# A display set-up cut off by the exit leaves its marker behind; a finished
# one does not.
if grep -q "Finished Loading" "$LOG"; then
  echo "e2e_exit: Alt+F4 reached the exit after start-up"
  [ -f "$WORK/Files/003/crash.dat" ] && fail "crash.dat left behind after a finished set-up"
else
  echo "e2e_exit: Alt+F4 reached the exit during the engine test"
  [ -f "$WORK/Files/003/crash.dat" ] || fail "no crash.dat after a set-up cut off by the exit"
fi

# The closing screen waits for a key.
sleep 2.5
kill -0 "$PID" 2>/dev/null || fail "the closing screen did not wait for a key"

# "Thanks for Playing" in (180, 255, 255), centred on the 1280 x 960 virtual
# screen shown in the 800 x 600 window: bright green only comes from the
# text, the backdrop has none.
BRIGHT="$(import -window "$WIN" -crop 400x60+200+270 -depth 8 txt:- 2>/dev/null |
  grep -c ',2[0-9][0-9],2[0-9][0-9])')"
[ "$BRIGHT" -gt 50 ] || fail "no 'Thanks for Playing' text at the centre ($BRIGHT bright pixels)"

# Held a moment: the wait reads whether anything is held.
timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
timeout 5 xdotool keydown space 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup space 2>/dev/null
for _ in $(seq 1 50); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "a key press did not end the closing screen"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/stdout.txt")"

TAIL="$(tail -c 42 "$LOG" | od -An -c)"
WANT="$(printf 'Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n' | od -An -c)"
[ "$TAIL" = "$WANT" ] || fail "Debug.txt does not end with the exit lines: $(tail -c 80 "$LOG" | od -c)"
echo "e2e_exit: $WHEN: ok"
}

run early
run after-start-up
echo "e2e_exit: ok"
