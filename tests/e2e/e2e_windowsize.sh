#!/bin/bash
# A window that the desktop sizes anew (as a tiling window manager does,
# here with xdotool) is drawn and clicked at its new size. The game opens
# its 800 x 600 window (the 1280 x 960 virtual screen); the window is then
# made 800 x 500 and 1000 x 700. The virtual screen covers the whole
# window, so a virtual point (x, y) is drawn at window pixel
# (x * W / 1280, y * H / 960). At each size:
# - the side panel's caption bar, from virtual y 5 to 40 and from the
#   panel's left edge 1280 - 415 - 5 = 860 (the panel is 415 wide in a
#   window narrower than 900), stands where that puts it, and the window's
#   bottom rows show the backdrop (nothing black is left of a smaller
#   picture);
# - a click on the "3.About" caption where it is drawn (the black caption
#   in the bar) chooses the About tab: the caption turns white;
# - in the level editor, a click on the kind row where it is drawn (the
#   row of the white caption "Object", found in the picture), in the
#   column of a cell (cell 5 at virtual x 416, then cell 6 at 448), puts an
#   obstacle in that cell, and S saves it.
# Every check is made at both sizes; the failures are listed together.
# Setup.ini keeps the size the player chose.
# Usage: bash e2e_windowsize.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/divuza.dat 003/nuscores.dat
PACK="$WORK/Levels/My Levels.txt"
rm -f "$PACK"
INI="$WORK/Files/Setup.ini"
VW=1280 VH=960
W=800 H=600

FAILS=""
miss() {
  echo "$E2E_NAME: at ${W}x$H: $*"
  FAILS="$FAILS
  at ${W}x$H: $*"
}
# Window pixels of virtual units at the window's size.
wx() { echo $(($1 * W / VW)); }
wy() { echo $(($1 * H / VH)); }
# near A B: A lies within 1.5 pixels of the (fractional) B.
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 1.5 && d >= -1.5) }'; }

# size_to W H: the desktop sizes the window anew; a few frames follow.
size_to() {
  W="$1" H="$2"
  timeout 5 xdotool windowsize "$WIN" "$W" "$H" 2>/dev/null
  poll 50 0.1 "the program ended when its window was sized anew" \
    eval '[ "$(xdotool getwindowgeometry "$WIN" 2>/dev/null | grep -o "[0-9]*x[0-9]*$")" = "${W}x$H" ]' ||
    fail "the window did not become ${W}x$H"
  sleep 1
}

# pixels X Y W H: the region's pixels as lines "x y r g b" (window pixels).
pixels() {
  convert "$SHOT" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),: ]+' -v x0="$1" -v y0="$2" 'NR > 1 { print $1 + x0, $2 + y0, $3, $4, $5 }'
}
# The caption bar's colour: white at 0.3 over the panel's black at 0.5 over
# the blue backdrop, green near 76, which the backdrop never has.
BAR='$4 >= 65 && $4 <= 90 && $3 >= 65 && $3 <= 100'
# find_bar: BAR_TOP, BAR_BOTTOM (exclusive) and BAR_LEFT of the caption bar
# as drawn: its rows in a strip of the right half where no caption stands,
# and the first column of the bar along its middle row. Empty when no bar
# shows.
find_bar() {
  local x0=$((W * 13 / 16)) n=$((W / 32))
  read -r BAR_TOP BAR_BOTTOM <<<"$(pixels "$x0" 0 "$n" "$H" | awk -v n="$n" "$BAR"' { c[$2]++ }
    END { for (y in c) if (c[y] >= n * 0.8) { if (t == "" || y + 0 < t) t = y + 0; if (y + 0 > b) b = y + 0 }
          if (t != "") print t, b + 1 }')"
  BAR_LEFT=""
  [ -n "$BAR_TOP" ] || return 0
  BAR_LEFT="$(pixels $((W / 2)) $(((BAR_TOP + BAR_BOTTOM) / 2)) $((W / 2)) 1 | awk "$BAR"' { if (l == "" || $1 < l) l = $1 } END { print l }')"
}

# The title screen at the window's size.
check_title() {
  grab
  find_bar
  if [ -z "$BAR_TOP" ]; then
    miss "no caption bar shows"
  else
    local top bottom left
    top="$(awk -v h="$H" 'BEGIN { print 5 * h / 960 }')"
    bottom="$(awk -v h="$H" 'BEGIN { print 40 * h / 960 }')"
    left="$(awk -v w="$W" 'BEGIN { print 860 * w / 1280 }')"
    { near "$BAR_TOP" "$top" && near "$BAR_BOTTOM" "$bottom" && near "$BAR_LEFT" "$left"; } ||
      miss "the caption bar is drawn from row $BAR_TOP to $BAR_BOTTOM, from column $BAR_LEFT, not from $top to $bottom, from $left"
  fi
  # The bottom rows, left of the panel: the backdrop, never black.
  local rows=$((H / 50)) dark
  dark="$(count "$SHOT" 0 $((H - rows)) $((W / 2)) "$rows" 'r + g + b < 12')"
  [ "$dark" -lt $((W * rows / 20)) ] || miss "$dark black pixels in the window's bottom $rows rows"

  # The "3.About" caption as drawn: the black pixels in the bar's right
  # half; a click on their middle.
  if [ -n "$BAR_TOP" ]; then
    local box
    box="$(pixels $((W / 2)) "$BAR_TOP" $((W / 2)) $((BAR_BOTTOM - BAR_TOP)) |
      awk -v mid="$(((BAR_LEFT + W) / 2))" '$1 > mid && $3 + $4 + $5 < 90 { n++; sx += $1; sy += $2 } END { if (n > 10) print int(sx / n), int(sy / n) }')"
    if [ -z "$box" ]; then
      miss "no black '3.About' caption in the bar"
    else
      set -- $box
      timeout 5 xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1 2>/dev/null
      sleep 0.3
      timeout 5 xdotool mouseup 1 2>/dev/null
      timeout 5 xdotool mousemove --window "$WIN" $((W / 4)) $((H / 2)) 2>/dev/null
      sleep 0.8
      grab
      [ "$(count "$SHOT" $(($1 - W / 16)) "$BAR_TOP" $((W / 8)) $((BAR_BOTTOM - BAR_TOP)) 'r > 200 && g > 200 && b > 200')" -gt 10 ] ||
        miss "a click on the drawn '3.About' caption at ($1, $2) did not choose the About tab"
    fi
  fi
  # Back to the score tab for the next size.
  key 1
}

# A cell of the editor at the window's size: a click on its kind row where
# the "Object" caption is drawn (its white pixels in the lower half of the
# window, left of virtual x 100), in the cell's column.
click_cell() {
  local x y
  x="$(wx "$1")"
  grab
  y="$(pixels 0 $((H / 2)) "$(wx 100)" $((H / 2)) |
    awk '$3 > 200 && $4 > 200 && $5 > 200 { c[$2]++ }
         END { for (r = 0; r < 100000; r++) { if (c[r] > 0) { if (t == "") t = r; b = r } else if (t != "" && r > b + 1) break }
               if (t != "") print int((t + b) / 2) }')"
  if [ -z "$y" ]; then
    miss "no 'Object' caption shows in the editor"
    return 1
  fi
  timeout 5 xdotool mousemove --window "$WIN" "$x" "$y" 2>/dev/null
  sleep 0.2
  timeout 5 xdotool mousedown 1 2>/dev/null
  sleep 0.4
  timeout 5 xdotool mouseup 1 2>/dev/null
  sleep 0.2
  timeout 5 xdotool mousemove --window "$WIN" $((W * 3 / 4)) $((H / 3)) 2>/dev/null
  sleep 0.3
}
# saved CELLS: S saves world 1's first level holding an obstacle of kind
# 1, speed 3, depth 4, angle 0 in cell 5, and in cell 6 too when CELLS is 2.
saved() {
  local line
  line="case 1: strcpy(LevDat,\"$(printf '%20s' '')1340$([ "$1" = 2 ] && echo 1340)$(printf "%$((77 - 4 * ($1 - 1)))s" '')\"); break;"
  tap s
  poll 30 0.1 "the program ended while waiting for the save" grep -qF "$line" "$PACK" ||
    miss "the saved level does not hold the clicked cell: $(grep 'case 1:' "$PACK" | head -n 1)"
}

start_title
size_to 800 500
check_title
size_to 1000 700
check_title
# Tab opens and closes the settings panel, which writes Setup.ini.
key Tab
sleep 1
key Tab
sleep 0.5
tr -d '\r' <"$INI" | grep -qx 'Width=800' && tr -d '\r' <"$INI" | grep -qx 'Height=600' ||
  miss "Setup.ini does not keep the chosen 800 x 600: $(grep 'Width\|Height' "$INI" | tr -d '\r' | tr '\n' ' ')"

size_to 800 600
open_editor
size_to 800 500
click_cell 416 && saved 1
size_to 1000 700
click_cell 448 && saved 2
size_to 800 600
quit_editor
leave_title

[ -z "$FAILS" ] || fail "$FAILS"
echo "e2e_windowsize: ok"
