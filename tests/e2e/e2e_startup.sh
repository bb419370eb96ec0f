#!/bin/bash
# Starts the real program in an X server, checks the start of Files/Debug.txt
# byte for byte, then quits it with the keyboard and expects exit status 0.
# Usage: bash e2e_startup.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini
launch

# Start-up is over when the log says so (the loading wait follows it).
wait_log "Finished Loading" 900 0.1 "the program ended during start-up" ||
  fail "no 'Finished Loading' in Debug.txt after 90 s"

RULE="----------------------------"
banner() {
  printf 'Tolvern'"'"'s Ferrowind Engine\r\n%s\r\nWeek #3\r\n%s\r\n#3 : Pelmora \r\n%s\r\n\r\nLoading\r\n' \
    "$RULE" "$RULE" "$RULE"
}
EXPECTED="$(banner | od -An -c)"
ACTUAL="$(head -c "$(banner | wc -c)" "$LOG" | od -An -c)"
[ "$EXPECTED" = "$ACTUAL" ] || fail "banner differs:
expected:
$EXPECTED
actual:
$ACTUAL"

find_window 50 0.1

# Escape leaves the title screen; a key then ends the closing screen.
wait_title 100
focus
leave_title
[ -f "$WORK/Files/Setup.ini" ] || fail "no Setup.ini written at exit"
echo "e2e_startup: ok"
