#!/bin/bash
# The title screen under a real X server: it appears no sooner than 2.5 s
# after the display set-up began, shows the side panel with its two
# captions, the start prompt and the world row (world 1 in cyan, locked
# worlds in dark red); the key 3 brings up the About text and turns the
# backdrop; Escape and then a key end the program with status 0.
# Colours are checked by counting matching pixels in regions of window
# grabs, never by reading text.
# Usage: bash e2e_title.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

# A private copy of the run folder, so the files this run writes touch
# nothing else.
if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  WORK="$(mktemp -d /tmp/pelmora-e2e-title.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || { echo "e2e_title: FAIL: cannot copy"; exit 1; }
  rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini" "$WORK/Files/003/divuza.dat" "$WORK/Files/003/nuscores.dat"

  PELMORA_E2E_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$WORK"
  exit $?
fi

WORK="$RUN"
LOG="$WORK/Files/Debug.txt"
SHOT="$WORK/shot.png"
fail() { echo "e2e_title: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }
now() { date +%s%N; }

# Pixels of a picture's region (x y w h, window pixels) for which the awk
# condition on r, g and b holds.
count() {
  local file="$1" x="$2" y="$3" w="$4" h="$5" cond="$6"
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($cond) n++ } END { print n + 0 }"
}
# The settings hint in the top-left corner, white or yellow: drawn from the
# title screen's first frame on, standing still.
HINT='r > 200 && g > 200'
grab() { timeout 10 import -window "$WIN" "$SHOT" 2>/dev/null; }
# A grab of the title screen (a grab can catch a frame being replaced).
grab_title() {
  for _ in $(seq 1 10); do
    grab
    [ "$(count "$SHOT" 0 0 160 25 "$HINT")" -gt 20 ] && return 0
    sleep 0.2
  done
  fail "no title screen in ten grabs"
}

# 800 x 600 window (the default settings) showing the 1280 x 960 virtual
# screen: window pixel = virtual unit x 0.625.
(cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
PID=$!

# The display set-up opens its log section with this line.
RULE="-=-=-=-=-=-=-=-=-=-=-=-=-=-"
T0=""
for _ in $(seq 1 1500); do
  if grep -q -- "$RULE" "$LOG" 2>/dev/null; then T0="$(now)"; break; fi
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.02
done
[ -n "$T0" ] || fail "the display set-up never began"

WIN=""
for _ in $(seq 1 100); do
  WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
  [ -n "$WIN" ] && break
  sleep 0.05
done
[ -n "$WIN" ] || fail "no window titled '#3 : Pelmora '"

# Grabs back to back until one shows the title screen; its time stamp is
# taken before the grab. The loading itself takes about 2.3 s here, so a
# title screen that did not wait would show up before 2.4 s; the margin
# covers the time a grab takes and the log poll's step.
SEEN=""
for _ in $(seq 1 400); do
  T="$(now)"
  timeout 10 import -window "$WIN" -crop 160x25+0+0 "$SHOT" 2>/dev/null
  if [ "$(count "$SHOT" 0 0 160 25 "$HINT")" -gt 20 ]; then SEEN="$T"; break; fi
  kill -0 "$PID" 2>/dev/null || fail "the program ended before the title screen: $(cat "$WORK/stdout.txt")"
done
[ -n "$SEEN" ] || fail "the title screen never appeared"
AFTER=$(( (SEEN - T0) / 1000000 ))
[ "$AFTER" -ge 2400 ] || fail "the title screen appeared ${AFTER} ms after the display set-up began"

# Slid in after 16 frames.
sleep 1.5
timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
grab_title
# Caption bar: white at 0.3 over the panel's black at 0.5 over the blue
# backdrop gives green near 76, which the backdrop (green 0) never has.
[ "$(count "$SHOT" 545 4 250 3 'g >= 65 && g <= 90')" -gt 400 ] || fail "no caption bar"
# "1.Hiscore" is the chosen caption (white), "3.About" the other (black).
[ "$(count "$SHOT" 545 6 120 18 'r > 230 && g > 230 && b > 230')" -gt 10 ] || fail "no white '1.Hiscore' caption"
[ "$(count "$SHOT" 680 6 115 18 'r < 30 && g < 30 && b < 30')" -gt 10 ] || fail "no black '3.About' caption"
[ "$(count "$SHOT" 680 6 115 18 'r > 230 && g > 230 && b > 230')" -lt 5 ] || fail "'3.About' is white before it is chosen"
# "Press Start (Z) To Begin" centred on (270, 272); "< Start World >" on
# (270, 344); the world row at y 378 with world 1 at x 270, world 2 at 326.
[ "$(count "$SHOT" 150 262 240 22 'r > 230 && g > 230 && b > 230')" -gt 80 ] || fail "no start prompt"
[ "$(count "$SHOT" 140 330 260 28 'r > 230 && g > 230 && b > 230')" -gt 80 ] || fail "no '< Start World >'"
[ "$(count "$SHOT" 255 362 30 32 'r >= 150 && r <= 210 && g > 230 && b > 230')" -gt 10 ] || fail "world 1 is not cyan"
[ "$(count "$SHOT" 305 362 45 32 'r > b + 40 && r > 80 && g < 40')" -gt 10 ] || fail "locked world 2 is not dark red"
# The backdrop below the strip carries no green on the score tab.
[ "$(count "$SHOT" 150 560 350 35 'g >= 8')" -lt 50 ] || fail "green in the score tab's backdrop"
ABOUT_BEFORE="$(count "$SHOT" 545 80 250 370 'r > 230 && g > 230 && b > 230')"

# The key 3 chooses the About tab (held a moment: keys are read by level).
timeout 5 xdotool keydown 3 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup 3 2>/dev/null
sleep 2.5
grab_title
ABOUT_AFTER="$(count "$SHOT" 545 80 250 370 'r > 230 && g > 230 && b > 230')"
[ "$ABOUT_AFTER" -gt $((ABOUT_BEFORE + 300)) ] || fail "no About text ($ABOUT_BEFORE -> $ABOUT_AFTER white pixels)"
[ "$(count "$SHOT" 680 6 115 18 'r > 230 && g > 230 && b > 230')" -gt 10 ] || fail "'3.About' caption not white"
[ "$(count "$SHOT" 150 560 350 35 'g >= 8')" -gt 3000 ] || fail "the backdrop did not turn towards the About tab's colour"

# Escape leaves the title screen; the closing screen then waits for a key.
timeout 5 xdotool keydown Escape 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup Escape 2>/dev/null
for _ in $(seq 1 100); do
  grep -q "Closing Up" "$LOG" && break
  sleep 0.05
done
grep -q "Closing Up" "$LOG" || fail "Escape did not leave the title screen"
sleep 0.5
kill -0 "$PID" 2>/dev/null || fail "the closing screen did not wait for a key"
timeout 5 xdotool keydown space 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup space 2>/dev/null
for _ in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$PID" 2>/dev/null && fail "a key did not end the closing screen"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/stdout.txt")"
echo "e2e_title: ok (title after ${AFTER} ms)"
