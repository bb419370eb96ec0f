#!/bin/bash
# The exit under a real X server: Alt+F4 on a running screen writes Setup.ini,
# shows the closing screen with "Thanks for Playing", waits there for a key
# and ends with status 0, Debug.txt ending in the exit lines. Two runs: Alt+F4
# held from the first frames (the engine test of the display set-up), and
# Alt+F4 on the screen that runs after start-up. Then, with the OpenAL
# driver set in Setup.ini (on OpenAL Soft's silent output: there is no sound
# card here), the window's close, Escape and SIGTERM on the title screen
# each close the sound device: OpenAL Soft reports no device left open.
# Usage: bash e2e_exit.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini

# One run; $1 is "early" or "after-start-up".
run() {
WHEN="$1"
rm -f "$LOG" "$WORK/Files/Setup.ini" "$WORK/Files/003/crash.dat"
launch

# The window opens at the start of the display set-up; the engine test's
# frames, and every screen loop after them, end in the end-of-frame service.
find_window 900 0.1

if [ "$WHEN" = after-start-up ]; then
  wait_log "Finished Loading" 900 0.1 || fail "no 'Finished Loading' in Debug.txt after 90 s"
  sleep 3  # the loading wait, then the title screen's frames
  grep -q "Closing Up" "$LOG" && fail "the program went to the exit by itself"
fi

# Alt+F4 held until the exit routine has written its lines.
focus
timeout 5 xdotool keydown alt F4 2>/dev/null
wait_log "Play again, soon!!" 150 0.1 "the program ended on Alt+F4 without waiting" ||
  fail "Alt+F4 did not reach the exit within 15 s"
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
alive || fail "the closing screen did not wait for a key"

# "Thanks for Playing" in (180, 255, 255), centred on the virtual screen:
# bright green only comes from the text, the backdrop has none.
BRIGHT="$(timeout 10 import -window "$WIN" -crop 400x60+200+270 -depth 8 txt:- 2>/dev/null |
  grep -c ',2[0-9][0-9],2[0-9][0-9])')"
[ "$BRIGHT" -gt 50 ] || fail "no 'Thanks for Playing' text at the centre ($BRIGHT bright pixels)"

# Held a moment: the wait reads whether anything is held.
focus
tap space
wait_end 50 0.1 "a key press did not end the closing screen"

farewell_logged || fail "Debug.txt does not end with the exit lines: $(tail -c 80 "$LOG" | od -c)"
echo "e2e_exit: $WHEN: ok"
}

run early
run after-start-up

# openal_exit WHAT COMMAND...: the title screen with the OpenAL driver, left
# by COMMAND; OpenAL Soft's own log (on stderr) shows the device opened and
# freed, and no "device not closed" at the end.
export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=3
openal_exit() {
  local what="$1"
  shift
  rm -f "$LOG"
  printf '[Audio]\nAudioDriver = OpenAL\n' >"$WORK/Files/Setup.ini"
  start_title
  "$@"
  grep -q "Created context" "$OUT" || fail "$what: OpenAL's device never opened: $(grep 'AL lib: (EE)' "$OUT")"
  grep -q "alc_cleanup" "$OUT" && fail "$what: $(grep alc_cleanup "$OUT")"
  grep -q "FreeDevice" "$OUT" || fail "$what: OpenAL's device was not freed"
  farewell_logged || fail "$what: Debug.txt does not end with the exit lines"
  grep -q "^AudioDriver = OpenAL" "$WORK/Files/Setup.ini" || fail "$what: Setup.ini lost the driver"
  echo "e2e_exit: OpenAL, $what: ok"
}
sigterm() {
  kill -TERM "$PID"
  wait_end 50 0.1 "SIGTERM did not end the program within 5 s"
}
openal_exit "the window's close" close_window
openal_exit "Escape" close_game
openal_exit "SIGTERM" sigterm
echo "e2e_exit: ok"
