#!/bin/bash
# Every obstacle kind under a real X server: the player's pack holds one
# level with kinds 1 to 23; the level editor (key E on the title screen)
# opens it, and a screenshot of the play field must show the obstacles drawn
# with the game's art, in motion from one shot to the next.
# Usage: bash e2e_obstacles.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  WORK="$(mktemp -d /tmp/pelmora-e2e-obstacles.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || { echo "e2e_obstacles: FAIL: cannot copy"; exit 1; }
  rm -f "$WORK/Files/Debug.txt" "$WORK/Files/003/divuza.dat"
  # World 1, level 1 of the player's pack: kinds 1 to 23.
  LEVEL='13402340332043205342634673408340930>A304B200C300D30;E308F304G120H130I320J340K306L306M344N300'
  printf '(grp==1)\r\n                case 1: strcpy(LevDat,"%s"); break;\r\n' "$LEVEL" \
    >"$WORK/Levels/My Levels.txt"
  PELMORA_E2E_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$WORK"
  STATUS=$?
  [ -n "${PELMORA_E2E_SHOTS:-}" ] && cp "$WORK"/shot*.png "$PELMORA_E2E_SHOTS"/ 2>/dev/null
  exit $STATUS
fi

WORK="$RUN"
LOG="$WORK/Files/Debug.txt"
fail() { echo "e2e_obstacles: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

(cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
PID=$!
for _ in $(seq 1 300); do
  grep -q "Finished Loading" "$LOG" 2>/dev/null && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.1
done
WIN=""
for _ in $(seq 1 50); do
  WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || fail "no game window"
timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
sleep 3.5
kill -0 "$PID" 2>/dev/null || fail "no title screen: $(cat "$WORK/stdout.txt")"

timeout 5 xdotool keydown --window "$WIN" e 2>/dev/null
sleep 0.3
timeout 5 xdotool keyup --window "$WIN" e 2>/dev/null
sleep 2
kill -0 "$PID" 2>/dev/null || fail "the program ended in the editor: $(cat "$WORK/stdout.txt")"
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
