#!/bin/bash
# Coming back to a world after more than half a minute away: world 1 is
# played for a moment, left through the pause screen's "Quit" (Escape, Down,
# fire), a name is typed, the title screen stays up for 38 s (longer than
# pictures keep their textures undrawn), and world 1 is started again. The
# course's backdrop must look as it did the first time: the mean colour of
# a band of the sky and of a band of the ground, across the whole window,
# within a few levels of the first game's, and neither band black.
# Run at 800 x 600 (the default window, under a 1280 x 1024 X server) and at
# 1920 x 1080 (set in Setup.ini, under an X server of that size, whose one
# mode the game lists), side by side: most of each run is waiting.
# Usage: bash e2e_backdrop_return.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  RUN="$(cd "$1" && pwd)" || exit 1
  # The two X servers look for a free display from numbers far apart, so
  # that starting together they do not take the same one.
  PELMORA_E2E_INNER=1 xvfb-run -a -n 150 -s "-screen 0 1280x1024x24" bash "$0" "$RUN" 800 600 &
  small=$!
  PELMORA_E2E_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$RUN" 1920 1080
  large=$?
  wait "$small" && exit "$large"
  exit 1
fi
RUN="$1" W="$2" H="$3"
E2E_NAME="$E2E_NAME-${W}x$H"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
printf '[Graphics]\r\nWidth=%s\r\nHeight=%s\r\n' "$W" "$H" >"$WORK/Files/Setup.ini"

# mean FILE Y0 Y1: the mean red, green and blue (0-255) of the window's rows
# from Y0 to Y1 per cent of its height.
mean() {
  local y=$(($2 * H / 100)) h=$((($3 - $2) * H / 100))
  convert "$1" -crop "${W}x${h}+0+$y" +repage -scale '1x1!' -depth 8 \
    -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info: 2>/dev/null
}
# The sky's band and the ground's: clear of the status lines at the bottom.
SKY="5 35"
GROUND="62 72"

# A game of world 1 (Z on the title screen), grabbed after 4 s into FILE.
play_and_grab() {
  tap z
  sleep 4
  alive || ended "the program ended in the game"
  grab
  cp "$SHOT" "$1"
}

# The pause screen's "Quit", then the name entry ("Enter Your Name", green,
# above the window's centre) takes a name and Return; the title comes back.
GREEN='r < 80 && g > 200 && b < 80'
quit_game() {
  tap Escape 0.3 1
  tap Down 0.3 0.3
  tap space 0.3 0.5
  wait_for "name entry" 100 100 $((W / 5)) $((H / 4)) $((W * 3 / 5)) $((H / 4)) "$GREEN"
  sleep 0.3
  timeout 5 xdotool type --delay 80 "$1" 2>/dev/null
  sleep 0.3
  tap Return
  wait_title 100 "after the game"
}

start_title
[ "$(xdotool getwindowgeometry "$WIN" 2>/dev/null | grep -o '[0-9]*x[0-9]*$')" = "${W}x$H" ] ||
  fail "the window is not ${W} x $H: $(xdotool getwindowgeometry "$WIN" 2>/dev/null)"

play_and_grab "$WORK/shot-first.png"
quit_game "Val"
sleep 38
alive || ended "the program ended on the title screen"
play_and_grab "$WORK/shot-again.png"

for band in "$SKY" "$GROUND"; do
  set -- $band
  first="$(mean "$WORK/shot-first.png" "$1" "$2")"
  again="$(mean "$WORK/shot-again.png" "$1" "$2")"
  [ -n "$first" ] && [ -n "$again" ] || fail "cannot read the grabs"
  echo "band $1-$2%: first game $first, again $again"
  echo "$first" | awk '{ exit !($1 + $2 + $3 > 60) }' || fail "the first game's backdrop is black ($first)"
  echo "$first $again" | awk '{ for (c = 1; c <= 3; c++) { d = $c - $(c + 3); if (d > 6 || d < -6) exit 1 } }' ||
    fail "the backdrop changed after the time on the title: $first, then $again"
done

quit_game "Ann"
sleep 1.5
leave_title
echo "$E2E_NAME: ok"
