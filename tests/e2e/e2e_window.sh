#!/bin/bash
# A real window under Xvfb: it bears the game name as its title, shows the
# backdrop (checked on two pixels) and closes cleanly on Escape.
# Usage: bash e2e_window.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

make_work
launch "$RUN/windowcheck"

for _ in $(seq 1 100); do
  grep -q "^open" "$OUT" && break
  alive || fail "windowcheck ended early: $(cat "$OUT")"
  sleep 0.1
done
grep -q "^open" "$OUT" || fail "no window after 10 s"

find_window 1 0 '^#3 : Pelmora $'
TITLE="$(xprop -id "$WIN" WM_NAME)"
[ "$TITLE" = 'WM_NAME(STRING) = "#3 : Pelmora "' ] || fail "title reads: $TITLE"

# The top-left corner lies in the band of multiplier 29 and the bottom-right
# one in that of 103, with the start-up tint (0.2, 0, 1).
pixel() { import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'; }
sleep 0.3
[ "$(pixel 0 0)" = "#05001D" ] || fail "top-left pixel is $(pixel 0 0), not #05001D"
[ "$(pixel 799 599)" = "#140067" ] || fail "bottom-right pixel is $(pixel 799 599), not #140067"

focus
timeout 5 xdotool key --window "$WIN" Escape 2>/dev/null
wait_end 50 0.1 "the window did not close on Escape"
grep -q "^closed" "$OUT" || fail "no clean close: $(cat "$OUT")"
echo "e2e_window: ok"
