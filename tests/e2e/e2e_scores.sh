#!/bin/bash
# Scores through the real program under Xvfb. A score file of 30 recorded
# games is read at start-up: the title's "1.Hiscore" tab shows the table and
# the history graph, and pointing at a row brings up its detail box. A game
# quit from the pause screen, with a typed name, is in the file as soon as
# the name is entered, and after the exit and a second run every record is
# still there. The file is written owner-only.
# Usage: bash e2e_scores.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool

# A window grab, and the pixels of its region (x y w h) for which the awk
# condition holds.
shoot() { sleep 0.4; grab || fail "no grab"; }
in_shot() { count "$SHOT" "$@"; }
point() { timeout 5 xdotool mousemove --window "$WIN" "$1" "$2"; }

PELMORA_SCOREFILE_WRITE="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.WriteThirtyGames >/dev/null ||
  fail "cannot write the fixture"
chmod 644 "$GAME/nuscores.dat"  # the program's own write makes it owner-only
BEFORE="$(list_records)"
[ "$(echo "$BEFORE" | wc -l)" -eq 30 ] || fail "fixture holds $(echo "$BEFORE" | wc -l) records"

start() {
  rm -f "$LOG"
  launch
  wait_loaded
}

# The default 800 x 600 window shows the 1280 x 960 virtual screen at 0.625;
# the panel is 415 wide at x 860: rows from window (543, 232), 10.6 apart,
# the detail box at (539, 144) 259 x 87, the graph at (542, 500) 253 x 94.
start
point 100 500
shoot
[ "$(in_shot 543 232 255 265 'r > 230 && g > 230 && b > 230')" -gt 1500 ] || fail "no table rows"
[ "$(in_shot 542 500 253 94 'r > 220 && g >= 70 && b >= 60 && b <= 100')" -gt 30 ] || fail "no history lines"
BOX_AWAY="$(in_shot 541 146 255 83 'r > 150 && g > 150 && b > 150')"
point 625 237  # over row 1
shoot
BOX_ROW="$(in_shot 541 146 255 83 'r > 150 && g > 150 && b > 150')"
[ "$BOX_ROW" -gt $((BOX_AWAY + 5000)) ] || fail "no detail box over row 1 ($BOX_AWAY -> $BOX_ROW)"
point 100 500

# A game, quit at once from the pause screen; the name entry takes "Dolly".
game_to_name "Dolly"
key Return
sleep 1
FIRST="$(list_records | head -n 1)"
[ "$FIRST" = "record: Dolly|0|1|1|1" ] || fail "newest record right after the game: '$FIRST'"
close_game

[ "$(stat -c %a "$GAME/nuscores.dat")" = "600" ] || fail "score file mode $(stat -c %a "$GAME/nuscores.dat")"
grep -q "Score file" "$LOG" && fail "score file complaints: $(grep "Score file" "$LOG")"
EXPECTED="$(printf 'record: Dolly|0|1|1|1\n%s' "$BEFORE")"
[ "$(list_records)" = "$EXPECTED" ] || fail "records after the first run:
$(list_records)"

start
point 100 500
shoot
[ "$(in_shot 543 232 255 265 'r > 230 && g > 230 && b > 230')" -gt 1500 ] || fail "no table rows in the second run"
close_game
[ "$(list_records)" = "$EXPECTED" ] || fail "records changed over the second run"
echo "e2e_scores: ok"
