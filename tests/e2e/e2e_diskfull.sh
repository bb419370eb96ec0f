#!/bin/bash
# A full disk at the score save after the name entry, with the real program
# under Xvfb: a file-size limit (ulimit -f) lets the log and the game's small
# files grow but stops the score file (30 recorded games, over 7 KB) from
# being written. The save fails, the old file stays whole, and the message
# feed at the bottom-left corner shows a highlighted line (black on yellow)
# at once; the log says why.
# Usage: bash e2e_diskfull.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool
# Small packs, so the working copy made at the game's start fits the limit.
PACK='if (grp==1) {\r\n    case 1: strcpy(LevDat,""); break;\r\n}\r\n'
printf "$PACK" >"$WORK/Levels/Pelmora.txt"
printf "$PACK" >"$WORK/Levels/My Levels.txt"
PELMORA_SCOREFILE_WRITE="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.WriteThirtyGames >/dev/null ||
  fail "cannot write the fixture"
LIMIT_KB=6
[ "$(stat -c %s "$GAME/nuscores.dat")" -gt $((LIMIT_KB * 1024)) ] || fail "the fixture is not past the limit"
BEFORE="$(list_records)"

# The program under the limit; the driver's shader cache stays off, so the
# limit meets only the game's own files.
(ulimit -f "$LIMIT_KB" && cd / && exec env MESA_SHADER_CACHE_DISABLE=true "$WORK/pelmora") >"$OUT" 2>&1 &
PID=$!
wait_loaded
timeout 5 xdotool mousemove --window "$WIN" 799 100 2>/dev/null

# The feed's highlight: yellow at alpha 0.7 over the backdrop, from the
# window's left edge on the bottom row (the title's logo, also yellow, starts
# further right).
FEED='r > 150 && g > 150 && b < 110'
grab || fail "no grab"
QUIET="$(count "$SHOT" 0 578 90 20 "$FEED")"

# A game quit at once from the pause screen; the name entry takes "Dolly".
game_to_name "Dolly"
timeout 5 xdotool keydown Return
sleep 0.1
timeout 5 xdotool keyup Return
wait_for "message feed line" 10 $((QUIET + 800)) 0 578 90 20 "$FEED"
cp "$SHOT" "$WORK/shot-feed.png"
grep -a "Score file could not be written: " "$LOG" | grep -q "File too large" ||
  fail "the log does not say why the save failed: $(grep -a "Score file" "$LOG")"
[ "$(list_records)" = "$BEFORE" ] || fail "the score file changed"

close_game
[ "$(list_records)" = "$BEFORE" ] || fail "the score file changed at the exit"
[ "$(grep -ac "Score file could not be written" "$LOG")" -eq 1 ] || fail "the failure is not logged once"
echo "e2e_diskfull: ok"
