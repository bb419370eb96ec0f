#!/bin/bash
# Text at the default 800 x 600 window under a real X server, driven by real
# key presses: Tab slides the settings panel down, and its audio column's
# pink "Changes require a Restart" ends inside the window; the key 3 shows
# the About tab, whose credits keep inside the side panel; Z starts a game
# in the snow world (the progress file unlocks world 11), whose dark status
# lines stand out against a light band; Alt+F4 shows the closing screen and
# a key ends the program with status 0. Each screen is grabbed (kept in
# $PELMORA_E2E_SHOTS when that names a folder) and checked by counting
# pixels of its colours in regions of the grab, never by reading text.
# Usage: bash e2e_textfit.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
printf '\013\000\000\000' >"$WORK/Files/003/divuza.dat"  # world 11 reached

start_title

# The settings panel: its bright green lower edge at virtual y 318 to 320
# (window row 199) once it rests open.
tap Tab 0.3 1
EDGE='g > 230 && r > 150 && r < 215 && b > 150 && b < 215'
wait_for "settings panel" 30 500 0 197 800 4 "$EDGE"
sleep 0.5
grab
cp "$SHOT" "$WORK/shot-settings.png"
PINK='r > 220 && g > 140 && g < 215 && b > 140 && b < 215 && r > g + 25'
# "Changes require a Restart" at virtual (1000, 70): window x 625 on.
[ "$(count "$SHOT" 625 38 175 20 "$PINK")" -gt 40 ] || fail "no 'Changes require a Restart'"
[ "$(count "$SHOT" 794 30 6 40 "$PINK")" -eq 0 ] || fail "'Changes require a Restart' runs to the window's edge"
# The binding buttons' names (white-green) stay apart: the columns between
# player 1's Left, Down and Right buttons (virtual 298 to 300 and 348 to
# 350, rows 95 to 115) hold no text.
TEXT='g > 200 && r > 40'
[ "$(count "$SHOT" 186 63 1 9 "$TEXT")" -le 1 ] || fail "'Left' and 'Down' touch"
[ "$(count "$SHOT" 217 63 1 9 "$TEXT")" -le 1 ] || fail "'Down' and 'Right' touch"
tap Tab 0.3 1

# The About tab: white credits inside the side panel, which spans window x
# 538 to 797; nothing white just outside it above the button strip.
tap 3 0.3 2.5
WHITE='r > 230 && g > 230 && b > 230'
wait_for "About tab" 20 600 545 70 245 350 "$WHITE"
cp "$SHOT" "$WORK/shot-about.png"
[ "$(count "$SHOT" 797 40 3 380 "$WHITE")" -eq 0 ] || fail "About text beyond the panel's right edge"
[ "$(count "$SHOT" 500 40 37 380 "$WHITE")" -eq 0 ] || fail "About text beyond the panel's left edge"

# A frame of play in world 11 (the snow peaks): the status line "Lives : 3",
# black at half alpha centred on virtual (640, 860), window (400, 537).
tap z 0.3 1.5
DARK='r + g + b < 240'
wait_for "snow world" 30 100 340 525 120 26 "$DARK"
cp "$SHOT" "$WORK/shot-snow.png"
# The band beside that line holds no such dark pixels: the text is what is dark.
[ "$(count "$SHOT" 40 525 120 26 "$DARK")" -lt 20 ] || fail "the band behind the status lines is dark"

# Alt+F4: the closing screen waits for a key; "Thanks for Playing" (cyan)
# centred on the window's centre, and the lines below it stay in the window.
timeout 5 xdotool keydown alt+F4 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup alt+F4 2>/dev/null
wait_log "Closing Up" 100 0.05 || fail "Alt+F4 did not reach the closing screen"
sleep 2.5
grab
cp "$SHOT" "$WORK/shot-closing.png"
[ "$(count "$SHOT" 250 285 300 30 'r > 150 && r < 210 && g > 230 && b > 230')" -gt 100 ] ||
  fail "no 'Thanks for Playing'"
[ "$(count "$SHOT" 790 320 10 250 'r > 230 && g > 200 && b > 150')" -eq 0 ] ||
  fail "the closing lines run to the window's edge"
tap space
wait_end 100 0.05 "a key did not end the closing screen"
echo "e2e_textfit: ok"
