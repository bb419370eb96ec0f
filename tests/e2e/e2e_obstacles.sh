#!/bin/bash
# Every obstacle kind under a real X server: the player's pack holds one
# level with kinds 1 to 23; the level editor (key E on the title screen)
# opens it, and a screenshot of the play field must show the obstacles drawn
# with the game's art, in motion from one shot to the next.
# Usage: bash e2e_obstacles.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt 003/divuza.dat
# World 1, level 1 of the player's pack: kinds 1 to 23.
LEVEL='13402340332043205342634673408340930>A304B200C300D30;E308F304G120H130I320J340K306L306M344N300'
printf '(grp==1)\r\n                case 1: strcpy(LevDat,"%s"); break;\r\n' "$LEVEL" \
  >"$WORK/Levels/My Levels.txt"

launch
wait_log "Finished Loading" 900 0.1 "the program ended during start-up"
find_window 50 0.1
focus
sleep 3.5
alive || ended "no title screen"

timeout 5 xdotool keydown --window "$WIN" e 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup --window "$WIN" e 2>/dev/null
sleep 2
alive || ended "the program ended in the editor"
timeout 10 import -window "$WIN" "$WORK/shot1.png" || fail "no screenshot"
sleep 0.5
timeout 10 import -window "$WIN" "$WORK/shot2.png" || fail "no second screenshot"

# Nothing but the obstacles moves in the editor while no key is held, so the
# two shots must differ where they swing, roll and spin.
COLOURS=$(convert "$WORK/shot1.png" -format %k info:)
[ "${COLOURS:-0}" -gt 200 ] || fail "the window shows only $COLOURS colours"
DIFF=$(compare -metric AE -fuzz 5% "$WORK/shot1.png" "$WORK/shot2.png" /dev/null 2>&1 | cut -d' ' -f1)
[ "${DIFF:-0}" -gt 1000 ] || fail "nothing moved between the shots ($DIFF pixels differ)"

timeout 5 xdotool key --window "$WIN" alt+F4 2>/dev/null
sleep 2
kill -9 "$PID" 2>/dev/null
echo "e2e_obstacles: OK ($COLOURS colours, $DIFF pixels moved)"
exit 0
