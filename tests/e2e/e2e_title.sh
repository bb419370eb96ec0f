#!/bin/bash
# The title screen under a real X server: it appears no sooner than 2.5 s
# after the display set-up began, shows the side panel with its two
# captions, the start prompt and the world row (world 1 in cyan, locked
# worlds in dark red); the key 3 brings up the About text and turns the
# backdrop; the Online tab, switched off, cannot be chosen by key or click
# and the program holds no TCP socket; Escape and then a key end the program
# with status 0.
# Colours are checked by counting matching pixels in regions of window
# grabs, never by reading text.
# Usage: bash e2e_title.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
now() { date +%s%N; }

launch
wait_log "$SETUP_RULE" 1500 0.02 "the program ended during start-up" ||
  fail "the display set-up never began"
T0="$(now)"
find_window 400 0.05

# Grabs back to back until one shows the title screen; its time stamp is
# taken before the grab. The loading itself takes about 2.3 s here, so a
# title screen that did not wait would show up before 2.4 s; the margin
# covers the time a grab takes and the log poll's step.
SEEN=""
for _ in $(seq 1 400); do
  T="$(now)"
  timeout 10 import -window "$WIN" -crop 160x25+0+0 "$SHOT" 2>/dev/null
  if [ "$(count "$SHOT" 0 0 160 25 "$HINT")" -gt 20 ]; then SEEN="$T"; break; fi
  alive || ended "the program ended before the title screen"
done
[ -n "$SEEN" ] || fail "the title screen never appeared"
AFTER=$(( (SEEN - T0) / 1000000 ))
[ "$AFTER" -ge 2400 ] || fail "the title screen appeared ${AFTER} ms after the display set-up began"

# Slid in after 16 frames. (A grab can catch a frame being replaced, so a
# grab of the title screen is retried.)
sleep 1.5
focus
wait_title 10
# Caption bar: white at 0.3 over the panel's black at 0.5 over the blue
# backdrop gives green near 76, which the backdrop (green 0) never has.
[ "$(count "$SHOT" 545 4 250 3 'g >= 65 && g <= 90')" -gt 400 ] || fail "no caption bar"
# "1.Hiscore" is the chosen caption (white), "3.About" the other (black).
# The captions' face is thin and condensed at this size: few of its pixels
# are fully white, so "white" is anything light over the grey bar.
CAPTION_WHITE='r > 200 && g > 200 && b > 200'
[ "$(count "$SHOT" 545 6 120 18 "$CAPTION_WHITE")" -gt 10 ] || fail "no white '1.Hiscore' caption"
[ "$(count "$SHOT" 680 6 115 18 'r < 30 && g < 30 && b < 30')" -gt 10 ] || fail "no black '3.About' caption"
[ "$(count "$SHOT" 680 6 115 18 "$CAPTION_WHITE")" -lt 5 ] || fail "'3.About' is white before it is chosen"
# "Press Start (Z) To Begin" centred on (270, 272); "< Start World >" on
# (270, 344); the world row at y 378 with world 1 at x 270, world 2 at 326.
[ "$(count "$SHOT" 150 262 240 22 'r > 230 && g > 230 && b > 230')" -gt 80 ] || fail "no start prompt"
[ "$(count "$SHOT" 140 330 260 28 'r > 230 && g > 230 && b > 230')" -gt 80 ] || fail "no '< Start World >'"
[ "$(count "$SHOT" 255 362 30 32 'r >= 150 && r <= 210 && g > 230 && b > 230')" -gt 10 ] || fail "world 1 is not cyan"
[ "$(count "$SHOT" 305 362 45 32 'r > b + 40 && r > 80 && g < 40')" -gt 10 ] || fail "locked world 2 is not dark red"
# The backdrop below the strip carries no green on the score tab.
[ "$(count "$SHOT" 150 560 350 35 'g >= 8')" -lt 50 ] || fail "green in the score tab's backdrop"
ABOUT_BEFORE="$(count "$SHOT" 545 80 250 370 'r > 230 && g > 230 && b > 230')"

# The key 3 chooses the About tab.
tap 3
sleep 2.5
wait_title 10
ABOUT_AFTER="$(count "$SHOT" 545 80 250 370 'r > 230 && g > 230 && b > 230')"
[ "$ABOUT_AFTER" -gt $((ABOUT_BEFORE + 300)) ] || fail "no About text ($ABOUT_BEFORE -> $ABOUT_AFTER white pixels)"
[ "$(count "$SHOT" 680 6 115 18 "$CAPTION_WHITE")" -gt 10 ] || fail "'3.About' caption not white"
[ "$(count "$SHOT" 150 560 350 35 'g >= 8')" -gt 3000 ] || fail "the backdrop did not turn towards the About tab's colour"

# The Online tab ships switched off: neither the key 2 nor a click where its
# caption would stand leaves the About tab, and no TCP socket is ever open.
tcp_sockets() {
  local n=0 inode
  for inode in $(ls -l /proc/"$PID"/fd 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\].*/\1/p'); do
    awk -v i="$inode" '$10 == i { f = 1 } END { exit !f }' /proc/net/tcp /proc/net/tcp6 2>/dev/null && n=$((n + 1))
  done
  echo "$n"
}
tap 2
timeout 5 xdotool mousemove --window "$WIN" 665 15 mousedown 1 2>/dev/null
sleep 0.3
timeout 5 xdotool mouseup 1 2>/dev/null
sleep 0.5
wait_title 10
[ "$(count "$SHOT" 680 6 115 18 'r > 230 && g > 230 && b > 230')" -gt 10 ] || fail "the About tab was left"
[ "$(tcp_sockets)" -eq 0 ] || fail "the program holds a TCP socket"

leave_title
echo "e2e_title: ok (title after ${AFTER} ms)"
