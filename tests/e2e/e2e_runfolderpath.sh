#!/bin/bash
# The run folder's path is the system's, taken byte for byte, with the real
# program under Xvfb:
# - Beside a run folder victim/ lies another named "mine\..\victim" (a legal
#   name on Linux). The copy started there runs in its own folder: its log,
#   settings, score file and packs land there, a game's record among them,
#   and victim/ is left as it was (every file's sha256, and no file newer
#   than the start).
# - A run folder below a folder named "Games\Pelmora" starts, plays a game,
#   names its record and saves its settings on the way out.
# Usage: bash e2e_runfolderpath.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat
score_tool
# lay_out FOLDER: a run folder at FOLDER, as copied.
lay_out() {
  mkdir -p "$1" && cp -a "$WORK/pelmora" "$WORK/Files" "$WORK/Levels" "$1/" || fail "cannot lay out $1"
}
# play_in FOLDER NAME: the run folder's program started, a game quit at once
# and its record named NAME, the program closed; the record, the settings
# and the log's farewell are in FOLDER.
play_in() {
  LOG="$1/Files/Debug.txt"
  GAME="$1/Files/003"
  launch "$1/pelmora"
  wait_log "Finished Loading" 300 0.1 "the program in $1 ended during start-up" ||
    fail "no log in $1: $(find "$WORK" -name Debug.txt)"
  wait_loaded
  game_to_name "$2"
  key Return
  sleep 1
  close_game
  [ "$(list_records)" = "record: $2|0|1|1|1" ] || fail "records in $1: '$(list_records)'"
  [ -f "$1/Files/Setup.ini" ] || fail "no Setup.ini saved in $1"
  farewell_logged || fail "the log in $1 ends early: $(tail -n 3 "$LOG")"
}
# Every file below a folder with its sha256.
sums() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2); }

VICTIM="$WORK/games/victim"
MINE="$WORK/games/mine\\..\\victim"
lay_out "$VICTIM"
lay_out "$MINE"
printf '[Video]\r\nWidth = 1024\r\nHeight = 768\r\n' >"$VICTIM/Files/Setup.ini"
printf 'the victim'"'"'s own levels\r\n' >"$VICTIM/Levels/My Levels.txt"
BEFORE="$(sums "$VICTIM")"
STAMP="$WORK/stamp"
touch "$STAMP"
sleep 1.1

play_in "$MINE" "Dolly"
[ "$(sums "$VICTIM")" = "$BEFORE" ] || fail "victim/ changed:
$(diff <(echo "$BEFORE") <(sums "$VICTIM"))"
NEWER="$(find "$VICTIM" -newer "$STAMP")"
[ -z "$NEWER" ] || fail "written in victim/: $NEWER"
# (The folder's name holds "\", which a find pattern would read as an escape.)
STRAY="$(find "$WORK" -newer "$STAMP" ! -type d ! -path "$OUT" ! -path "$SHOT" | grep -vF "$MINE/")"
[ -z "$STRAY" ] || fail "written outside the program's own folder: $STRAY"
[ -f "$MINE/Levels/WIP.txt" ] || fail "no working copy in the program's own Levels/"

PELMORA="$WORK/Games\\Pelmora/run"
lay_out "$PELMORA"
play_in "$PELMORA" "Ewe"
echo "e2e_runfolderpath: ok"
