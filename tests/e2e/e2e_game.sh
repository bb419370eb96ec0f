#!/bin/bash
# A whole game under a real X server: the start key (Z) starts a game from
# the title screen, the sheep walks with the Left arrow held into an
# obstacle on the first level until every life is lost, "Game Over" shows
# (its yellow face counted in a window grab), the name entry ("Enter Your
# Name", green) takes a typed name, and the title screen comes back; Escape
# and a key then end the program with status 0, and the score file holds
# the new record. The built-in pack is a fixture whose first level has one
# invisible hazard in the sheep's way.
# Usage: bash e2e_game.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  WORK="$(mktemp -d /tmp/pelmora-e2e-game.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || { echo "e2e_game: FAIL: cannot copy"; exit 1; }
  rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini" "$WORK/Files/003/divuza.dat" "$WORK/Files/003/nuscores.dat"
  # 20 worlds of empty levels; level 1 holds kind 24 (no picture, length 0)
  # in cell 20, standing on the ground at play-field x 368.
  {
    for g in $(seq 1 20); do
      printf 'if (grp==%d) {\r\n' "$g"
      for k in 1 2 3 4 5; do
        text=""
        [ "$g$k" = "11" ] && text="$(printf '%80s' '')O00 "
        printf '    case %d: strcpy(LevDat,"%s"); break;\r\n' "$k" "$text"
      done
      printf '}\r\n'
    done
  } >"$WORK/Levels/Pelmora.txt"

  PELMORA_E2E_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$WORK"
  exit $?
fi

WORK="$RUN"
LOG="$WORK/Files/Debug.txt"
SHOT="$WORK/shot.png"
SCORES="$WORK/Files/003/nuscores.dat"
fail() {
  echo "e2e_game: FAIL: $*"
  [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null
  exit 1
}

# Pixels of a picture's region (x y w h, window pixels) for which the awk
# condition on r, g and b holds.
count() {
  local file="$1" x="$2" y="$3" w="$4" h="$5" cond="$6"
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($cond) n++ } END { print n + 0 }"
}
grab() { timeout 10 import -window "$WIN" "$SHOT" 2>/dev/null; }
key_tap() {
  timeout 5 xdotool keydown "$1" 2>/dev/null
  sleep 0.3
  timeout 5 xdotool keyup "$1" 2>/dev/null
}
# Grabs until the condition counts more than `least` pixels in the region,
# for at most `tries` grabs about 0.2 s apart.
wait_for() {
  local what="$1" tries="$2" least="$3" x="$4" y="$5" w="$6" h="$7" cond="$8"
  for _ in $(seq 1 "$tries"); do
    grab
    [ "$(count "$SHOT" "$x" "$y" "$w" "$h" "$cond")" -gt "$least" ] && return 0
    kill -0 "$PID" 2>/dev/null || fail "the program ended while waiting for $what: $(cat "$WORK/stdout.txt")"
    sleep 0.2
  done
  fail "no $what"
}
# The settings hint in the title screen's top-left corner (white or yellow).
HINT='r > 200 && g > 200'
# "Game Over": its face is pure yellow, centred on the window's centre
# (800 x 600 window showing the 1280 x 960 virtual screen).
YELLOW='r > 220 && g > 220 && b < 60'
GREEN='r < 80 && g > 200 && b < 80'

(cd / && exec "$WORK/pelmora") >"$WORK/stdout.txt" 2>&1 &
PID=$!

# The display set-up opens its log section with this line; the window
# exists from then on.
RULE="-=-=-=-=-=-=-=-=-=-=-=-=-=-"
for _ in $(seq 1 1500); do
  grep -q -- "$RULE" "$LOG" 2>/dev/null && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.02
done
WIN=""
for _ in $(seq 1 400); do
  WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora' 2>/dev/null | head -n 1)"
  [ -n "$WIN" ] && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up: $(cat "$WORK/stdout.txt")"
  sleep 0.05
done
[ -n "$WIN" ] || fail "no window titled '#3 : Pelmora '"
wait_for "title screen" 100 20 0 0 160 25 "$HINT"
sleep 1.5  # the title slides in
timeout 5 xdotool windowfocus "$WIN" 2>/dev/null

# Start with Z, then walk: the Left arrow stays held through every attempt.
key_tap z
sleep 0.5
BEFORE_YELLOW="$(grab; count "$SHOT" 250 260 300 80 "$YELLOW")"
timeout 5 xdotool keydown Left 2>/dev/null
wait_for "\"Game Over\"" 200 $((BEFORE_YELLOW + 150)) 250 260 300 80 "$YELLOW"
timeout 5 xdotool keyup Left 2>/dev/null
grep -q "Tolvern" "$LOG" || fail "no log"

# After 1.5 s the name entry: type a name and confirm it.
wait_for "name entry" 50 100 150 180 500 80 "$GREEN"
sleep 0.3
timeout 5 xdotool type --delay 80 "Ewe" 2>/dev/null
sleep 0.3
key_tap Return

wait_for "title screen after the game" 100 20 0 0 160 25 "$HINT"
[ -s "$SCORES" ] || fail "no score file after the game"
[ -e "$WORK/Files/003/divuza.dat" ] && fail "the progress file was written without a new world"

sleep 1.5
key_tap Escape
for _ in $(seq 1 100); do
  grep -q "Closing Up" "$LOG" && break
  sleep 0.05
done
grep -q "Closing Up" "$LOG" || fail "Escape did not leave the title screen"
sleep 0.5
key_tap space
for _ in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$PID" 2>/dev/null && fail "a key did not end the closing screen"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/stdout.txt")"
echo "e2e_game: ok"
