#!/bin/bash
# F11 in the running program under Xvfb writes an opaque PNG into Files/,
# named "Pelmora  (Screenshot_<date>_<time>).png", whose pixels are the
# frame on screen (compared with a capture of the window) and whose size is
# the window's. Three presses within one second leave three files.
# Usage: bash e2e_screenshot.sh <run-folder>
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$1"

copy_run Debug.txt Setup.ini
rm -f "$WORK/Files/"*Screenshot_*.png
launch
wait_log "Finished Loading" 900 0.1 "the program ended during start-up" ||
  fail "no 'Finished Loading' in Debug.txt after 90 s"
find_window 50 0.1
wait_title 50
grep -q "Closing Up" "$LOG" && fail "no screen loop runs after start-up"

focus
# Pointer off to the corner, where it covers little.
timeout 5 xdotool mousemove --window "$WIN" 799 599 2>/dev/null
sleep 0.3
import -window "$WIN" "$WORK/before.png" 2>/dev/null || fail "cannot capture the window"
timeout 5 xdotool key --window "$WIN" F11 2>/dev/null

for _ in $(seq 1 100); do
  grep -q "Saved Screenshot " "$LOG" && break
  sleep 0.1
done
tr -d '\r' <"$LOG" | grep -qx $'\tSaved Screenshot 1' || fail "no successful save in Debug.txt: $(grep -a Screenshot "$LOG")"
import -window "$WIN" "$WORK/after.png" 2>/dev/null || fail "cannot capture the window"
sleep 0.4
import -window "$WIN" "$WORK/later.png" 2>/dev/null || fail "cannot capture the window"
kill -9 "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
PID=""

SHOTS=("$WORK/Files/"*"(Screenshot_"*")".png)
[ "${#SHOTS[@]}" -eq 1 ] && [ -f "${SHOTS[0]}" ] || fail "expected one screenshot in Files/, found: $(ls "$WORK/Files")"
SHOT="${SHOTS[0]}"
NAME="$(basename "$SHOT")"
[[ "$NAME" =~ ^Pelmora\ \ \(Screenshot_[0-3][0-9]\ (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\ [0-9]{4}_[0-2][0-9][0-5][0-9][0-5][0-9]\)\.png$ ]] ||
  fail "name not in the expected form: '$NAME'"
TODAY="$(LC_ALL=C date +'%d %b %Y')"
[[ "$NAME" == *"_${TODAY}_"* ]] || echo "e2e_screenshot: note: date part differs from today's ($TODAY): $NAME"
grep -qF $'\tSaving Screenshot : '"$NAME" "$LOG" || fail "Debug.txt does not name '$NAME'"

SIZE="$(identify -format '%wx%h' "$SHOT")"
WSIZE="$(identify -format '%wx%h' "$WORK/after.png")"
[ "$SIZE" = "$WSIZE" ] || fail "picture is $SIZE, the window $WSIZE"
# Opaque: the smallest alpha is 1 (or the file has no alpha at all).
MINALPHA="$(convert "$SHOT" -alpha extract -format '%[fx:minima]' info: 2>/dev/null)"
[ "$MINALPHA" = "1" ] || fail "picture not opaque (smallest alpha $MINALPHA)"

# The picture is the frame on screen: wherever the window showed the same
# before the shot and in two captures after it (the title screen's strip
# moves, so not everywhere), the picture shows it too. The pointer is drawn after the grab
# and lies in the corner.
TOTAL=$(( ${SIZE%x*} * ${SIZE#*x} ))
for cap in after later; do
  compare -fuzz 1% "$WORK/before.png" "$WORK/$cap.png" -compose Src \
    -highlight-color black -lowlight-color white "$WORK/same-$cap.png" 2>/dev/null
done
convert "$WORK/same-after.png" "$WORK/same-later.png" -compose multiply -composite "$WORK/static.png"
compare -fuzz 1% "$SHOT" "$WORK/before.png" -compose Src \
  -highlight-color white -lowlight-color black "$WORK/differs.png" 2>/dev/null
pixels() { convert "$@" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null; }
STATIC="$(pixels "$WORK/static.png")"
DIFFER="$(pixels "$WORK/static.png" "$WORK/differs.png" -compose multiply -composite)"
[[ "$STATIC" =~ ^[0-9]+$ && "$DIFFER" =~ ^[0-9]+$ ]] || fail "cannot compare the picture with the window"
[ $((STATIC * 2)) -gt "$TOTAL" ] || fail "the window changed too much between captures ($STATIC of $TOTAL pixels kept)"
[ $((DIFFER * 100)) -lt "$STATIC" ] || fail "$DIFFER of $STATIC unchanged window pixels differ in the picture"

# Three F11 presses within one second leave three more files: a shot never
# replaces another, a later one in the same second takes a number.
rm -f "$LOG"
launch
wait_log "Finished Loading" 900 0.1 "the program ended during start-up"
find_window 50 0.1
wait_title 50
focus
for _ in 1 2 3; do tap F11 0.08 0.15; done
for _ in $(seq 1 100); do
  [ "$(grep -ac "Saved Screenshot " "$LOG")" -ge 3 ] && break
  sleep 0.1
done
[ "$(tr -d '\r' <"$LOG" | grep -cx $'\tSaved Screenshot 1')" -eq 3 ] || fail "three presses did not save three times: $(grep -a Screenshot "$LOG")"
kill -9 "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
PID=""
SHOTS=("$WORK/Files/"*"(Screenshot_"*")".png)
[ "${#SHOTS[@]}" -eq 4 ] || fail "expected four screenshots in Files/, found: $(ls "$WORK/Files")"
for s in "${SHOTS[@]}"; do
  [[ "$(basename "$s")" =~ ^Pelmora\ \ \(Screenshot_[0-3][0-9]\ [A-Z][a-z]{2}\ [0-9]{4}_[0-9]{6}(_[23])?\)\.png$ ]] ||
    fail "name not in the expected form: '$(basename "$s")'"
  identify "$s" >/dev/null 2>&1 || fail "not a picture: $(basename "$s")"
done
echo "e2e_screenshot: ok ($NAME, $SIZE, $DIFFER of $STATIC steady pixels differ; three presses, three files)"
