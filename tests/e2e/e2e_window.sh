#!/bin/bash
# A real window under Xvfb: it bears the game name as its title, shows the
# backdrop (checked on two pixels) and closes cleanly on Escape.
# Usage: bash e2e_window.sh <run-folder>
set -u
RUN="$(cd "$1" && pwd)"

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
  PELMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$RUN"
fi

fail() { echo "e2e_window: FAIL: $*"; [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

OUT="$(mktemp /tmp/pelmora-e2e-window.XXXXXX)"
trap 'rm -f "$OUT"' EXIT
"$RUN/windowcheck" >"$OUT" 2>&1 &
PID=$!

for _ in $(seq 1 100); do
  grep -q "^open" "$OUT" && break
  kill -0 "$PID" 2>/dev/null || fail "windowcheck ended early: $(cat "$OUT")"
  sleep 0.1
done
grep -q "^open" "$OUT" || fail "no window after 10 s"

WIN="$(timeout 5 xdotool search --name '^#3 : Pelmora $' 2>/dev/null | head -n 1)"
[ -n "$WIN" ] || fail "no window titled '#3 : Pelmora '"
TITLE="$(xprop -id "$WIN" WM_NAME)"
[ "$TITLE" = 'WM_NAME(STRING) = "#3 : Pelmora "' ] || fail "title reads: $TITLE"

# 800 x 600 showing the 1280 x 960 virtual screen: the top-left corner lies
# in the band of multiplier 29 and the bottom-right one in that of 103, with
# the start-up tint (0.2, 0, 1).
pixel() { import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'; }
sleep 0.3
[ "$(pixel 0 0)" = "#05001D" ] || fail "top-left pixel is $(pixel 0 0), not #05001D"
[ "$(pixel 799 599)" = "#140067" ] || fail "bottom-right pixel is $(pixel 799 599), not #140067"

timeout 5 xdotool windowfocus "$WIN" 2>/dev/null
timeout 5 xdotool key --window "$WIN" Escape 2>/dev/null
for _ in $(seq 1 50); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the window did not close on Escape"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$OUT")"
grep -q "^closed" "$OUT" || fail "no clean close: $(cat "$OUT")"
echo "e2e_window: ok"
