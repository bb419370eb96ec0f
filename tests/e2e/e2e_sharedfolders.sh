#!/bin/bash
# Two run folders that share a folder the game writes, moved to one place
# and linked into both: the game folder Files/003 with its score file,
# Levels/, or Files/ itself. With the real program under Xvfb:
# - A copy runs from the first run folder and a game's record goes into the
#   shared score file.
# - Meanwhile a copy started from a second run folder that shares one of
#   the three ends at once with status 1. It names the shared folder, as its
#   own run folder reaches it, on stderr and in one line added to its
#   Files/Debug.txt (the running copy's log, when Files/ is shared), and
#   writes nothing else: no file below the run folders and the shared ones
#   is newer than its start, and the shared score file is unchanged.
# - Once the first copy has ended, a copy from the run folder that shares
#   the game folder starts and plays, and its record goes in beside the
#   first one's.
# Usage: bash e2e_sharedfolders.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# Each run folder starts without a log, settings or scores of its own.
FRESH=(Debug.txt Setup.ini 003/nuscores.dat 003/divuza.dat)
copy_run "${FRESH[@]}"
score_tool
# The first run folder has all three linked to one place.
SHARED="$WORK/shared"
mkdir "$SHARED"
mv "$WORK/Files" "$SHARED/Files"
mv "$SHARED/Files/003" "$SHARED/003"
mv "$WORK/Levels" "$SHARED/Levels"
ln -s "$SHARED/003" "$SHARED/Files/003"
ln -s "$SHARED/Files" "$WORK/Files"
ln -s "$SHARED/Levels" "$WORK/Levels"
SCORES="$SHARED/003/nuscores.dat"

launch
wait_loaded
game_to_name "Dolly"
key Return
poll 30 0.1 "the first copy ended at the name entry" test -s "$SCORES" || fail "the record was not saved"
sleep 1
SCORES_SUM="$(sha256sum <"$SCORES")"

# Each second run folder shares one folder with the first; the folder it
# names is the link in its own run folder.
STAMP="$WORK/stamp"
SECOND="$WORK/second.txt"
for shared in Files/003 Levels Files; do
  OTHER="$WORK/other-${shared//\//-}"
  copy_run_to "$OTHER" "${FRESH[@]}"
  rm -rf "${OTHER:?}/$shared"
  ln -s "$SHARED/${shared#Files/}" "$OTHER/$shared"
  NOTE="Another copy of the game is already using the folder $OTHER/$shared/; this copy ends without saving anything."
  OTHER_LOG="$(realpath "$OTHER/Files")/Debug.txt"
  BEFORE_LOG="$(cat "$OTHER_LOG" 2>/dev/null)"
  touch "$STAMP"
  sleep 1.1
  run_other "$OTHER/pelmora" "$SECOND"
  STATUS=$?
  [ "$STATUS" -eq 1 ] || fail "$shared shared: the second copy ended with status $STATUS: $(cat "$SECOND")"
  [ "$(cat "$SECOND")" = "Pelmora: $NOTE" ] || fail "$shared shared: the second copy said '$(cat "$SECOND")'"
  [ "$(cat "$OTHER_LOG")" = "${BEFORE_LOG:+$BEFORE_LOG$'\n'}$NOTE"$'\r' ] ||
    fail "$shared shared: the log is not as it was with one line added: $(tail -n 2 "$OTHER_LOG")"
  alive || fail "$shared shared: the first copy ended when the second started"
  WRITTEN="$(find "$WORK" -newer "$STAMP" ! -type d ! -path "$OTHER_LOG" ! -path "$SECOND" ! -path "$OUT")"
  [ -z "$WRITTEN" ] || fail "$shared shared: the second copy wrote $WRITTEN"
  [ "$(sha256sum <"$SCORES")" = "$SCORES_SUM" ] || fail "$shared shared: the score file changed"
done
close_game
[ "$(list_records)" = "record: Dolly|0|1|1|1" ] || fail "records after the first copy: '$(list_records)'"

# The first copy's locks went with it: the run folder that shares the game
# folder plays, and saves into the shared score file.
LOG="$WORK/other-Files-003/Files/Debug.txt"
launch "$WORK/other-Files-003/pelmora"
wait_loaded
game_to_name "Polly"
key Return
sleep 1
close_game
[ "$(list_records | tr '\n' ' ')" = "record: Polly|0|1|1|1 record: Dolly|0|1|1|1 " ] ||
  fail "records after the second run folder's game: '$(list_records)'"
echo "e2e_sharedfolders: ok"
