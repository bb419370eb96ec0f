# Shared helpers of the end-to-end scripts: sourced, never run on its own.
#   . "$(dirname "$0")/lib.sh"
#   e2e_begin "$1"   # RUN = the run folder; the rest runs under its own Xvfb
# Globals the helpers use and set: RUN, WORK (a private folder, removed at
# exit), LOG (the program's Debug.txt there), OUT (its stdout and stderr),
# PID (the program under test), WIN (its window), SHOT (the grab file).
# The window is 800 x 600 (the default settings) showing the 1280 x 960
# virtual screen: window pixel = virtual unit x 0.625.

E2E_NAME="$(basename "$0" .sh)"

fail() {
  echo "$E2E_NAME: FAIL: $*"
  [ -n "${PID:-}" ] && kill -9 "$PID" 2>/dev/null
  exit 1
}

# Sets RUN from the script's argument and runs the script again under a
# private X server (1280 x 1024) unless this already is that run.
e2e_begin() {
  RUN="$(cd "$1" && pwd)" || exit 1
  if [ -z "${PELMORA_E2E_INNER:-}" ]; then
    PELMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$RUN"
  fi
}

# A private folder WORK, removed at exit; the grabs in it are kept first in
# $PELMORA_E2E_SHOTS when that names a folder.
make_work() {
  WORK="$(mktemp -d "/tmp/pelmora-$E2E_NAME.XXXXXX")" || fail "no temporary folder"
  trap e2e_cleanup EXIT
  LOG="$WORK/Files/Debug.txt"
  OUT="$WORK/stdout.txt"
  SHOT="$WORK/shot.png"
}
e2e_cleanup() {
  [ -n "${PELMORA_E2E_SHOTS:-}" ] && cp "$WORK"/shot*.png "$PELMORA_E2E_SHOTS"/ 2>/dev/null
  rm -rf "$WORK"
}

# A private copy of the run folder, so the files this run writes touch
# nothing else; the named files (below Files/) are removed from the copy.
copy_run() {
  make_work
  copy_run_to "$WORK" "$@"
}
# copy_run_to FOLDER [FILE...]: another copy of the run folder, in FOLDER
# (made when missing), the named files removed from it as above.
copy_run_to() {
  local to="$1" f
  shift
  mkdir -p "$to" && cp -a "$RUN/pelmora" "$RUN/Files" "$RUN/Levels" "$to/" || fail "cannot copy the run folder"
  for f in "$@"; do rm -f "$to/Files/$f"; done
}

# Starts a program (the copied game by default) from another folder, to
# show that it finds its own; PID is its process. The stop signals start
# at their defaults, as for a program started from a terminal, even where
# this run was started with them ignored (the game leaves those ignored).
launch() {
  (cd / && exec env --default-signal=HUP,INT,TERM "${1:-$WORK/pelmora}") >"$OUT" 2>&1 &
  PID=$!
}
# launch_in_terminal: the copied game started as the README's play command
# starts it, in the foreground of an interactive shell in a terminal of its
# own (terminal.py); PID is the game, TERMINAL the terminal's keeper.
launch_in_terminal() {
  rm -f "$WORK/terminal.txt"
  python3 "$(dirname "$0")/terminal.py" "$WORK/pelmora" "$WORK/terminal.txt" >"$OUT" 2>&1 &
  TERMINAL=$!
  for _ in $(seq 1 100); do
    PID="$(sed -n 's/^pid //p' "$WORK/terminal.txt" 2>/dev/null)"
    [ -n "$PID" ] && return 0
    sleep 0.05
  done
  fail "the game did not start in the terminal: $(cat "$OUT")"
}
# close_terminal: closes the terminal, as closing its window does; the game
# must then end within 10 s with status 0.
close_terminal() {
  kill -USR1 "$TERMINAL"
  wait "$TERMINAL"
  local status
  status="$(sed -n 's/^status //p' "$WORK/terminal.txt")"
  [ "$status" = none ] && fail "the game did not end within 10 s of the terminal's close"
  PID=""
  [ "$status" = 0 ] || fail "exit status $status after the terminal's close"
}
alive() { kill -0 "$PID" 2>/dev/null; }
# run_other PROGRAM FILE: another copy, started as launch does, run to its
# end (at most 20 s) with its output in FILE; returns its exit status.
run_other() {
  (cd / && exec timeout 20 env --default-signal=HUP,INT,TERM "$1") >"$2" 2>&1
}
ended() { fail "$1: $(cat "$OUT")"; }

# poll TRIES STEP MESSAGE COMMAND...: runs COMMAND until it succeeds, TRIES
# times STEP seconds apart; fails with MESSAGE when the program ends first,
# returns 1 when the time is up.
poll() {
  local tries="$1" step="$2" why="$3"
  shift 3
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    alive || ended "$why"
    sleep "$step"
  done
  "$@"
}

# wait_log TEXT TRIES STEP [MESSAGE]: polls the log until it holds TEXT,
# TRIES times STEP seconds apart; fails with MESSAGE when the program ends
# first, returns 1 when the time is up.
wait_log() {
  poll "$2" "$3" "${4:-the program ended while waiting for '$1'}" grep -qs -- "$1" "$LOG"
}

# find_window TRIES STEP [NAME]: WIN is the first window whose title matches
# the pattern NAME (the game's title by default), searched TRIES times.
find_window() {
  local tries="$1" step="$2" name="${3:-^#3 : Pelmora}"
  WIN=""
  for _ in $(seq 1 "$tries"); do
    WIN="$(timeout 5 xdotool search --name "$name" 2>/dev/null | head -n 1)"
    [ -n "$WIN" ] && return 0
    alive || ended "the program ended before its window opened"
    sleep "$step"
  done
  fail "no window titled '#3 : Pelmora '"
}
focus() { timeout 5 xdotool windowfocus "$WIN" 2>/dev/null; }

# tap KEY [HOLD] [AFTER]: the key held HOLD seconds (0.3; keys are read by
# level, a frame at a time), then a pause of AFTER seconds.
tap() {
  timeout 5 xdotool keydown "$1" 2>/dev/null
  sleep "${2:-0.3}"
  timeout 5 xdotool keyup "$1" 2>/dev/null
  sleep "${3:-0}"
}

# wait_end TRIES STEP MESSAGE: waits for the program to end, TRIES times
# STEP seconds apart, failing with MESSAGE if it does not; it must end with
# status 0.
wait_end() {
  for _ in $(seq 1 "$1"); do
    alive || break
    sleep "$2"
  done
  alive && fail "$3"
  wait "$PID"
  local status=$?
  PID=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$OUT")"
}

# farewell_logged: Debug.txt ends with the exit routine's last lines.
farewell_logged() {
  [ "$(tail -c 42 "$LOG" | od -An -c)" = "$(printf 'Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n' | od -An -c)" ]
}

# Escape leaves the title screen; the closing screen then waits for a key,
# and a key ends the program with status 0.
leave_title() {
  tap Escape
  wait_log "Closing Up" 100 0.05 || fail "Escape did not leave the title screen"
  sleep 0.5
  alive || fail "the closing screen did not wait for a key"
  tap space
  wait_end 100 0.05 "a key did not end the closing screen"
}

# key KEY: a quarter-second tap, then a quarter second's pause.
key() { tap "$1" 0.25 0.25; }

# wait_loaded: after launch, waits for the set-up's last log line and the
# window, then for the loading wait and the title's slide; the window has
# the focus.
wait_loaded() {
  wait_log "Finished Loading" 900 0.1 "the program ended during start-up"
  find_window 50 0.1
  sleep 4
  timeout 5 xdotool windowfocus --sync "$WIN" 2>/dev/null
}

# game_to_name NAME: Return on the title starts a game, which is quit at
# once from the pause screen (Escape, Down, Escape); after "Game Over" the
# name entry's last name is cleared (one Backspace a frame at most counts)
# and NAME typed. Return is the caller's.
game_to_name() {
  key Return
  sleep 2
  key Escape
  sleep 1
  key Down
  key Escape
  sleep 3
  for _ in $(seq 1 16); do timeout 5 xdotool key BackSpace; sleep 0.12; done
  timeout 5 xdotool type --delay 120 "$1"
}

# close_game: Escape leaves the title screen, then keys until the closing
# screen (which first waits for held input to be released) lets the program
# end with status 0.
close_game() {
  key Escape
  wait_log "Closing Up" 100 0.05 || fail "Escape did not leave the title screen"
  end_closing_screen
}
end_closing_screen() {
  for _ in $(seq 1 20); do
    alive || break
    key space
  done
  wait_end 1 0 "the program did not end"
}

# close_window: Alt+F4, the window's close, on any screen: held until the
# exit routine has written its last line, then the closing screen is ended.
close_window() {
  focus
  timeout 5 xdotool keydown alt F4 2>/dev/null
  wait_log "Play again, soon!!" 150 0.1 "the program ended on Alt+F4 without waiting" ||
    fail "Alt+F4 did not reach the exit within 15 s"
  timeout 5 xdotool keyup F4 alt 2>/dev/null
  end_closing_screen
}

# The score file's records, "name|score|world|mode|quit", newest first, as
# the score-file test program lists them; score_tool sets TOOL (that
# program) and GAME (the copy's game folder) for it.
score_tool() {
  TOOL="$RUN/tests/test_scorefile"
  [ -x "$TOOL" ] || fail "no $TOOL"
  GAME="$WORK/Files/003"
}
list_records() { PELMORA_SCOREFILE_LIST="$GAME" "$TOOL" --gtest_filter=ScoreFileTool.ListRecords | grep '^record: '; }

# Window pictures.
grab() { timeout 10 import -window "$WIN" "$SHOT" 2>/dev/null; }
# count FILE X Y W H COND: the pixels of a picture's region (window pixels)
# for which the awk condition on r, g and b holds.
count() {
  local file="$1" x="$2" y="$3" w="$4" h="$5" cond="$6"
  # The raw bytes, three a pixel, read as numbers: a text listing of the
  # pixels from convert itself takes several times as long.
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 |
    awk "{ r = \$1; g = \$2; b = \$3; if ($cond) n++ } END { print n + 0 }"
}
# wait_for WHAT TRIES LEAST X Y W H COND: grabs about 0.2 s apart until COND
# holds for more than LEAST pixels of the region, for at most TRIES grabs.
wait_for() {
  local what="$1" tries="$2" least="$3" x="$4" y="$5" w="$6" h="$7" cond="$8"
  for _ in $(seq 1 "$tries"); do
    grab
    [ "$(count "$SHOT" "$x" "$y" "$w" "$h" "$cond")" -gt "$least" ] && return 0
    alive || ended "the program ended while waiting for $what"
    sleep 0.2
  done
  fail "no $what"
}
# The settings hint in the title screen's top-left corner, white or yellow:
# drawn from the title screen's first frame on, standing still.
HINT='r > 200 && g > 200'
wait_title() { wait_for "title screen${2:+ $2}" "$1" 20 0 0 160 25 "$HINT"; }

# The display set-up opens its log section with this line; the window
# exists from then on.
SETUP_RULE="-=-=-=-=-=-=-=-=-=-=-=-=-=-"

# start_title [LAUNCH]: starts the program (with launch, or the command
# LAUNCH) and waits for its window and the title screen, which then slides
# in for about 1.5 s; the window has the focus.
start_title() {
  "${1:-launch}"
  wait_log "$SETUP_RULE" 1500 0.02 "the program ended during start-up"
  find_window 1200 0.05
  wait_title 100
  sleep 1.5
  focus
}

# The level editor. open_editor opens it with E on the title screen, seen by
# its row captions "Object" ... "Angle" (white, at virtual x 10), then moves
# the pointer to window (600, 300); start_editor starts the program first.
EDITOR_WHITE='r > 200 && g > 200 && b > 200'
start_editor() {
  start_title
  open_editor
}
open_editor() {
  grab
  local before
  before="$(count "$SHOT" 4 455 80 90 "$EDITOR_WHITE")"
  tap e 0.3 1
  wait_for "editor row captions" 50 $((before + 60)) 4 455 80 90 "$EDITOR_WHITE"
  timeout 5 xdotool mousemove --window "$WIN" 600 300 2>/dev/null
  sleep 0.3
}

# quit_editor: Escape opens the pause screen, Down chooses "Quit" and Space
# takes it; after "Game Over" the name entry ("Enter Your Name", green)
# takes Return, and the title comes back.
quit_editor() {
  tap Escape 0.3 1
  tap Down 0.3 0.3
  tap space 0.3 0.5
  wait_for "name entry" 100 100 150 180 500 80 'r < 80 && g > 200 && b < 80'
  sleep 0.3
  tap Return 0.3 0.5
  wait_title 100 "after the editor"
  sleep 1.5
}

# In the editor, a click of the left button on cell 5's kind row (window
# 260, 469: virtual 416, 750) puts an obstacle there in world 1's first
# level: kind 1, speed 3, depth 4, angle 0, which the pack holds as this
# line. The pointer then moves off the rows. Arguments make a command that
# runs as soon as the button is down (the cell changes in that frame).
CELL5_LINE="case 1: strcpy(LevDat,\"$(printf '%20s' '')1340$(printf '%77s' '')\"); break;"
click_cell5() {
  timeout 5 xdotool mousemove --window "$WIN" 260 469 2>/dev/null
  sleep 0.2
  timeout 5 xdotool mousedown 1 2>/dev/null
  [ $# -eq 0 ] || "$@"
  sleep 0.4
  timeout 5 xdotool mouseup 1 2>/dev/null
  sleep 0.2
  timeout 5 xdotool mousemove --window "$WIN" 600 300 2>/dev/null
}
