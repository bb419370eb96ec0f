#!/bin/bash
# Scores through the real program under Xvfb. A score file of 30 recorded
# games is read at start-up: the title's "1.Hiscore" tab shows the table and
# the history graph, and pointing at a row brings up its detail box. A game
# quit from the pause screen, with a typed name, is in the file as soon as
# the name is entered, and after the exit and a second run every record is
# still there. The file is written owner-only.
# Usage: bash e2e_scores.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  PELMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$RUN"
fi

fail() { echo "e2e_scores: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

TOOL="$RUN/tests/test_scorefile"
[ -x "$TOOL" ] || fail "no $TOOL"
WORK="$(mktemp -d /tmp/pelmora-e2e-scores.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$WORK/" || fail "cannot copy the run folder"
rm -f "$WORK/Files/Debug.txt" "$WORK/Files/Setup.ini" "$WORK/Files/003/nuscores.dat" "$WORK/Files/003/divuza.dat"
GAME="$WORK/Files/003"
# A game needs the built-in pack; until the run folder has one, a pack of a
# single empty level stands in.
mkdir -p "$WORK/Levels"
[ -f "$WORK/Levels/Pelmora.txt" ] ||
  printf 'if (grp==1) {\r\n    case 1: strcpy(LevDat,""); break;\r\n}\r\n' >"$WORK/Levels/Pelmora.txt"
LOG="$WORK/Files/Debug.txt"
SHOT="$WORK/shot.png"

# The records of the score file, "name|score|world|mode|quit", newest first.
list_records() { PELMORA_SCOREFILE_LIST="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.ListRecords | grep '^record: '; }
# Pixels of a window grab's region (x y w h) for which the awk condition holds.
count() {
  convert "$SHOT" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($5) n++ } END { print n + 0 }"
}
grab() { sleep 0.4; timeout 10 import -window "$WIN" "$SHOT" 2>/dev/null || fail "no grab"; }
tap() { timeout 5 xdotool keydown "$1"; sleep 0.25; timeout 5 xdotool keyup "$1"; sleep 0.25; }
point() { timeout 5 xdotool mousemove --window "$WIN" "$1" "$2"; }

PELMORA_SCOREFILE_WRITE="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.WriteThirtyGames >/dev/null ||
  fail "cannot write the fixture"
chmod 644 "$GAME/nuscores.dat"  # the program's own write makes it owner-only
BEFORE="$(list_records)"
[ "$(echo "$BEFORE" | wc -l)" -eq 30 ] || fail "fixture holds $(echo "$BEFORE" | wc -l) records"

start() {
  rm -f "$LOG"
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
  [ -n "$WIN" ] || fail "no window"
  sleep 4  # the loading wait, then the panel slides in
  timeout 5 xdotool windowfocus --sync "$WIN" 2>/dev/null
}

quit() {
  tap Escape
  for _ in $(seq 1 100); do grep -q "Closing Up" "$LOG" && break; sleep 0.05; done
  for _ in $(seq 1 20); do
    kill -0 "$PID" 2>/dev/null || break
    tap space
  done
  kill -0 "$PID" 2>/dev/null && fail "the program did not end"
  wait "$PID" || fail "exit status $?: $(cat "$WORK/stdout.txt")"
  PID=""
}

# The default 800 x 600 window shows the 1280 x 960 virtual screen at 0.625;
# the panel is 415 wide at x 860: rows from window (543, 232), 10.6 apart,
# the detail box at (539, 144) 259 x 87, the graph at (542, 500) 253 x 94.
start
point 100 500
grab
[ "$(count 543 232 255 265 'r > 230 && g > 230 && b > 230')" -gt 1500 ] || fail "no table rows"
[ "$(count 542 500 253 94 'r > 220 && g >= 70 && b >= 60 && b <= 100')" -gt 30 ] || fail "no history lines"
BOX_AWAY="$(count 541 146 255 83 'r > 150 && g > 150 && b > 150')"
point 625 237  # over row 1
grab
BOX_ROW="$(count 541 146 255 83 'r > 150 && g > 150 && b > 150')"
[ "$BOX_ROW" -gt $((BOX_AWAY + 5000)) ] || fail "no detail box over row 1 ($BOX_AWAY -> $BOX_ROW)"
point 100 500

# A game, quit at once from the pause screen; the name entry takes "Dolly".
tap Return
sleep 2
tap Escape
sleep 1
tap Down
tap Escape
sleep 3  # "Game Over"
# One Backspace per frame at most counts: press them a few frames apart.
for _ in $(seq 1 16); do timeout 5 xdotool key BackSpace; sleep 0.12; done
timeout 5 xdotool type --delay 120 "Dolly"
tap Return
sleep 1
FIRST="$(list_records | head -n 1)"
[ "$FIRST" = "record: Dolly|0|1|1|1" ] || fail "newest record right after the game: '$FIRST'"
quit

[ "$(stat -c %a "$GAME/nuscores.dat")" = "600" ] || fail "score file mode $(stat -c %a "$GAME/nuscores.dat")"
grep -q "Score file" "$LOG" && fail "score file complaints: $(grep "Score file" "$LOG")"
EXPECTED="$(printf 'record: Dolly|0|1|1|1\n%s' "$BEFORE")"
[ "$(list_records)" = "$EXPECTED" ] || fail "records after the first run:
$(list_records)"

start
point 100 500
grab
[ "$(count 543 232 255 265 'r > 230 && g > 230 && b > 230')" -gt 1500 ] || fail "no table rows in the second run"
quit
[ "$(list_records)" = "$EXPECTED" ] || fail "records changed over the second run"
echo "e2e_scores: ok"
