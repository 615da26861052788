# Waiting for the program on an X server (Xvfb): each step of a script waits for what the next one needs
# (a window, a colour on screen, a line in a file) by asking again every 0.1 s until a deadline, so a slow
# build (ASan) or a loaded machine takes longer but does not fail. Source it; `pixels` names the
# window_pixels binary and `wid` the program's window for the pixel helpers.

# WORDMERE_WAIT_SCALE (a whole number, 1 unless set) multiplies every deadline: ctest sets it for the
# sanitizer build, whose program is several times slower.
wait_scale=${WORDMERE_WAIT_SCALE:-1}
# wait_for [-t SECONDS] COMMAND [ARG...]: runs COMMAND until it succeeds; status 1 once SECONDS (20 unless
# given) times the scale have passed without.
wait_for() {
  local seconds=20
  if [ "$1" = -t ]; then seconds=$2; shift 2; fi
  local deadline=$(($(date +%s%N) + seconds * wait_scale * 1000000000))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The visible windows whose title matches PATTERN.
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
# named_count PATTERN COUNT: exactly COUNT such windows.
named_count() { [ "$(named "$1" | wc -l)" -eq "$2" ]; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# launch BINARY: starts the program (its output added to $work/out.txt) and waits until its one window
# shows and holds the keyboard focus; sets `pid` and `wid`. Fails through the script's own fail().
launch() {
  "$1" >>"$work/out.txt" 2>&1 &
  pid=$!
  wait_for named_count '^Wordmere$' 1 || fail "no visible window titled Wordmere$(why_no_window "$pid")"
  wid=$(named '^Wordmere$')
  wait_for focused "$wid" || fail "the window does not hold the keyboard focus"
}
# The program's window `wid` asks to be minimised (with no window manager to iconify it, it stays mapped).
iconic() { xprop -id "$wid" WM_HINTS 2>/dev/null | grep -q 'Initial state is Iconic State'; }
alive() { kill -0 "$1" 2>/dev/null; }
# why_no_window PID: for a start that shows no window, the windows on the server and what the program's
# threads are doing (their stacks where gdb is installed).
why_no_window() {
  echo
  echo "== windows: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
    printf '[%s] ' "$(xdotool getwindowname "$w")"; done)"
  alive "$1" || { echo "== the program has ended"; return; }
  echo "== threads: $(for t in /proc/"$1"/task/*; do printf '%s:%s ' "$(cat "$t/comm")" "$(cat "$t/wchan")"; done)"
  command -v gdb >/dev/null && gdb -p "$1" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep '^#\|^Thread'
}
# shot NAME [WINDOW]: with WORDMERE_SHOTS set, the window (`wid` unless WINDOW) as
# $WORDMERE_SHOTS/$shots-NAME.png; `shots` names the script's run.
shot() {
  [ -n "${WORDMERE_SHOTS:-}" ] || return 0
  mkdir -p "$WORDMERE_SHOTS"
  "$pixels" "${2:-$wid}" --png "$WORDMERE_SHOTS/${shots:-xvfb}-$1.png" || fail "no screenshot $1"
}
# fail MESSAGE: ends the script, the program (`pid`) killed, the window as it was kept as the shot "failed".
fail() {
  echo "FAIL: $*"
  [ -n "${WORDMERE_SHOTS:-}" ] && [ -n "${wid:-}" ] && "$pixels" "$wid" --png "$WORDMERE_SHOTS/${shots:-xvfb}-failed.png"
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}
# line_count FILE COUNT: FILE holds COUNT lines (a missing file none).
line_count() { [ "$(cat "$1" 2>/dev/null | wc -l)" -eq "$2" ]; }

# near "R G B" "R G B" TOLERANCE: each channel within TOLERANCE.
near() {
  local a b c x y z d
  read -r a b c <<<"$1"
  read -r x y z <<<"$2"
  [ -n "$a" ] && [ -n "$x" ] || return 1
  for d in $((a - x)) $((b - y)) $((c - z)); do [ "${d#-}" -le "$3" ] || return 1; done
}
# pixel X Y: "R G B" of the window's pixel.
pixel() { "$pixels" "$wid" --row "$2" 2>/dev/null | awk -v x="$1" '$1 == x {print $2, $3, $4}'; }
# pixel_near X Y "R G B" TOLERANCE
pixel_near() { near "$(pixel "$1" "$2")" "$3" "$4"; }

# The program's screens, told apart by a few pixels of each (window coordinates, the menu bar included).
on_welcome() { pixel_near 420 398 "28 155 255" 12; }  # BEGIN TEST's blue
# The mode menu's three tiles: Easy's green ring, Medium's orange one and Hard's red one.
on_modes() {
  local rings
  rings=$("$pixels" "$wid" --row 249 2>/dev/null | awk '$1 == 139 || $1 == 439 || $1 == 739 {printf "%s %s %s,", $2, $3, $4}')
  echo "$rings" | awk -F, '{split($1, e, " "); split($2, m, " "); split($3, h, " ")
    exit !(e[2] > e[1] + 50 && m[1] > 200 && m[2] > 120 && h[1] > 180 && h[2] < 100)}'
}
# Easy's segment chosen on the strip, and class 1's light frame below it (the strip alone shows through
# the promo splash).
easy_chosen() { pixel_near 545 50 "59 168 112" 12; }
on_easy_classes() { easy_chosen && pixel_near 35 299 "236 234 242" 12; }
# The x of the current question's dot (bright blue on the dot row), empty on other screens.
current_dot() { "$pixels" "$wid" --row 133 2>/dev/null | awk '$2 < 30 && $3 > 70 && $3 < 110 && $4 > 190 {print $1; exit}'; }
question_open() { [ -n "$(current_dot)" ]; }
# The results: the light chalk rule across the window under the score.
on_results() { "$pixels" "$wid" --row 265 2>/dev/null | awk '$1 >= 40 && $1 <= 960 && $2 > 140 {n++} END {exit !(n > 850)}'; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# event_ms PATTERN: the time (ms since the epoch, the program's own clock) of the first line of the
# reporter's events file `events` that matches PATTERN; empty when none does.
event_ms() {
  local time
  time=$(grep -m1 -- "$1" "$events" 2>/dev/null | sed -n 's/.*"time":"\([^"]*\)".*/\1/p')
  [ -n "$time" ] && echo $(($(date -d "$time" +%s%N) / 1000000))
}

# The promo splash, which the program shows below the strip at a move between screens once 30 s have
# passed since launch, when the mode's class 1 has a result: a slow run of a script can meet it where a
# quick one does not. Its colour at the left edge, below the strip (rows 18 to 69 of the window).
splash_over() { pixel_near 20 78 "50 49 56" 3; }
# past_splash PREDICATE [ARG...]: waits for the screen PREDICATE tells (by what the splash would cover);
# should the splash cover it, closes the splash with its close button once it is offered (10 s into the
# show) and waits for the screen then. A screen counts only once seen: a failed read of the window is no
# proof that the splash has gone.
past_splash() {
  wait_for screen_or_splash "$@" || return 1
  "$@" && return 0
  splash_over || return 1
  echo "note: the promo splash covers the screen; closed with its close button"
  wait_for -t 40 close_splash_then "$@" || return 1
  xdotool mousemove --window "$wid" 990 590
}
screen_or_splash() { "$@" || splash_over; }
close_splash_then() { xdotool mousemove --window "$wid" 962 108 click 1; wait_for -t 1 "$@"; }
# find_top: sets `top`, the first row of the title strip's top colour (the menu bar's height above it).
find_top() {
  top=$("$pixels" "$wid" 990 | awk '$2>=69 && $2<=75 && $3>=68 && $3<=74 && $4>=76 && $4<=82 {print $1; exit}')
  [ -n "$top" ]
}
# Below the strip (`top`): the promo splash's start screen, and a class menu's first two tiles (their light
# frames, which the splash covers).
splash_shown() { pixel_near 20 $((top + 60)) "50 49 56" 3; }
class_tiles_shown() { pixel_near 35 $((top + 281)) "236 234 242" 12 && pixel_near 35 $((top + 381)) "236 234 242" 12; }
