#!/bin/bash
# A game start parks the system pointer in the window's bottom-right corner,
# on the window's own last pixel: inside the window, so that the desktop
# keeps the keyboard with the game. Checked in the 800 x 600 window, then
# again after the desktop sized the window anew to 800 x 500; each game is
# left through the pause screen's "Quit" and the name entry.
# Usage: bash e2e_startpointer.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat

# The window's left, top, width and height on the screen.
geometry() {
  timeout 5 xdotool getwindowgeometry --shell "$WIN" 2>/dev/null |
    awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print x, y, w, h }'
}
# start_and_check W H: Z on the title starts a game in the W x H window; the
# pointer must then stand on the window's bottom-right pixel.
start_and_check() {
  local want="$1x$2" x y w h px py
  read -r x y w h <<<"$(geometry)"
  [ "${w}x$h" = "$want" ] || fail "the window is ${w}x$h, not $want"
  timeout 5 xdotool mousemove --window "$WIN" 100 100 2>/dev/null
  sleep 0.3
  tap z
  sleep 1.5
  alive || ended "the program ended at the game start"
  read -r px py <<<"$(timeout 5 xdotool getmouselocation --shell 2>/dev/null |
    awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }')"
  echo "window ${w}x$h at ($x, $y); pointer at ($px, $py)"
  [ "$px" -ge "$x" ] && [ "$px" -lt $((x + w)) ] && [ "$py" -ge "$y" ] && [ "$py" -lt $((y + h)) ] ||
    fail "after the game start in the $want window the pointer is at ($px, $py), outside the window ($x, $y) ${w}x$h"
  [ "$px" -eq $((x + w - 1)) ] && [ "$py" -eq $((y + h - 1)) ] ||
    fail "after the game start in the $want window the pointer is at ($px, $py), not the window's bottom-right pixel ($((x + w - 1)), $((y + h - 1)))"
}
# The pause screen's "Quit", "Game Over" and the name entry's Return.
quit_game() {
  tap Escape 0.3 1
  tap Down 0.3 0.3
  tap space 0.3 3
  tap Return 0.3 0.5
  wait_title 100 "after the game"
  sleep 1.5
}

start_title
start_and_check 800 600
quit_game

timeout 5 xdotool windowsize "$WIN" 800 500 2>/dev/null
sleep 1
start_and_check 800 500
quit_game

timeout 5 xdotool windowsize "$WIN" 800 600 2>/dev/null
sleep 1
leave_title
echo "e2e_startpointer: ok"
