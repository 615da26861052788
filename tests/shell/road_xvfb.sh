#!/usr/bin/env bash
# A learner's road through the program on a real X server (Xvfb), driven with xdotool and read back from
# the window's pixels, the settings file and the reporter's events file.
#   road:   fresh settings: welcome, Skip, the Easy tile, class 1; choice questions answered with Ctrl+1 to
#           Ctrl+4, the typed one with text and Return, sentences with drags and OK; the results, and Ctrl+N
#           for the percentage obtained; then a bundle whose class 1 the script answers right: Ctrl+N at
#           100 % starts class 2; kill -9 after the results and a relaunch keep class 1's result.
#   race:   MENU pressed within a second of the last answer leaves the mode menu with its toolbar.
#   screens: each screen at rest (a still catalogue banner) under 1 % CPU over 10 s.
# With WORDMERE_SHOTS set to a folder, a PNG of each screen is saved there.
# usage: road_xvfb.sh road|race|screens WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
start_promo_catalogue "$4" "$5" "$work"
enter_program_world

# A copy of the program whose bundle has a class 1 of Easy the script answers right (every choice of a
# question is the same text, the typed answer and the sentence are known) and a class 2 of three questions.
make_known_bundle() {
  local root=$work/known
  mkdir -p "$root/bin" "$root/share/wordmere/Resources"
  cp "$bin" "$root/bin/wordmere"
  cp "$(dirname "$bin")/../share/wordmere/Info.plist" "$root/share/wordmere/"
  local resources
  resources=$(readlink -f "$(dirname "$bin")/../share/wordmere/Resources")
  for f in "$resources"/*; do ln -s "$f" "$root/share/wordmere/Resources/"; done
  rm "$root/share/wordmere/Resources/Easy.txt"
  {
    printf 'class1§Pick any answer.§yes§yes§yes§yes§Every answer is right.\n'
    printf 'class1§Pick any word.§hello§hello§hello§hello§Every answer is right.\n'
    printf 'class1§It ___ a cat. Type the missing word.§q_cat§is\n'
    printf 'class1§Put the words in order.§go||go§go go\n'
    printf 'class1§Pick any colour.§red§red§red§red§Every answer is right.\n'
    grep '^class2§' "$resources/Easy.txt" | head -3
    grep -v '^class[12]§' "$resources/Easy.txt"
  } >"$root/share/wordmere/Resources/Easy.txt"
  echo "$root/bin/wordmere"
}
export known_bin=
[ "$mode" = race ] || [ "$mode" = road ] || [ "$mode" = screens ] || { echo "unknown mode $mode" >&2; exit 2; }
known_bin=$(make_known_bundle)
case "$mode" in
screens) write_promo_settings "$settings" ;;
esac

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
visible() { xdotool search --onlyvisible --name '^Wordmere$' 2>/dev/null; }
launch() {  # binary
  "$1" >>"$work/out.txt" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do wid=$(visible) && [ -n "$wid" ] && break; sleep 0.1; done
  [ -n "$wid" ] || fail "no visible window titled Wordmere"
  for _ in $(seq 1 50); do [ "$(xdotool getwindowfocus)" = "$wid" ] && break; sleep 0.1; done
  sleep 1
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
shot() {  # name
  [ -n "${WORDMERE_SHOTS:-}" ] || return 0
  mkdir -p "$WORDMERE_SHOTS"; "$pixels" "$wid" --png "$WORDMERE_SHOTS/$mode-$1.png" || fail "no screenshot $1"
}
hotkeys() { grep -c "Сlicked hotkey" "$events" 2>/dev/null || echo 0; }
# The x of the current question's dot (bright blue on the dot row), empty on other screens.
current_dot() { "$pixels" "$wid" --row 133 | awk '$2 < 30 && $3 > 70 && $3 < 110 && $4 > 190 {print $1; exit}'; }
# A signature of the content (rows 75 to 595 of five columns), the banner left out.
content() { for x in 120 330 500 670 880; do "$pixels" "$wid" "$x" | awk '$1 >= 75 && $1 < 595'; done | md5sum; }
wait_content_change() {  # old signature
  for _ in $(seq 1 40); do [ "$(content)" != "$1" ] && return 0; sleep 0.1; done; return 1
}
sentence_open() { "$pixels" "$wid" --row 338 | awk '$2 >= 180 && $2 <= 192 && $4 >= 190 && $4 <= 200 {f = 1} END {exit !f}'; }
# Drags the word tiles, the first one left each time, into the first empty place, then presses OK.
build_sentence() {
  for _ in 1 2 3 4 5 6 7 8; do
    local tile place
    tile=$("$pixels" "$wid" --row 272 | awk 'function w() { return $2 >= 230 && $3 >= 225 && $4 >= 205 }
      w() { if (!s) s = $1; e = $1; next } s { print int((s + e) / 2); exit }')
    [ -n "$tile" ] || break
    place=$("$pixels" "$wid" --row 338 | awk '$2 >= 180 && $2 <= 192 && $4 >= 190 && $4 <= 200 {print $1 - 31; exit}')
    [ -n "$place" ] || fail "a word tile is left but no empty place"
    xdotool mousemove --window "$wid" "$tile" 272 mousedown 1 mousemove --window "$wid" $(((tile + place) / 2)) 300 \
      mousemove --window "$wid" "$place" 338 mouseup 1
    sleep 0.3
  done
  click 500 471
}
# Answers the open question: a sentence by drags and OK; otherwise Ctrl+KEY, and when that changes
# nothing on screen (a typed-answer question, whose hidden tiles take the key) the text and Return.
# Counts the accepted keys in `pressed`.
answer() {  # key text
  if sentence_open; then build_sentence; answered_sentence=1; return; fi
  local before; before=$(content)
  xdotool key "ctrl+$1"; pressed=$((pressed + 1))
  if wait_content_change "$before"; then answered_choice=1; return; fi
  xdotool type --delay 50 "$2"; xdotool key Return; answered_typed=1
}
# Answers every question of the class, waiting for each next one; stops on the results scene.
answer_all() {  # text
  local dot key=0 n=0
  answered_choice=0 answered_typed=0 answered_sentence=0
  for _ in $(seq 1 20); do
    dot=$(current_dot); [ -n "$dot" ] || fail "no question on screen"
    [ $n -eq 0 ] && shot question
    answer $((key % 4 + 1)) "$1"; key=$((key + 1)); n=$((n + 1))
    for _ in $(seq 1 60); do now=$(current_dot); [ "$now" != "$dot" ] && break; sleep 0.1; done
    [ "$now" = "$dot" ] && fail "question $n stays open after its answer"
    [ -z "$now" ] && { sleep 1; [ -z "$(current_dot)" ] && { questions=$n; return 0; }; }
  done
  fail "more than 20 questions"
}
stored() { python3 "$here/progress_settings.py" read "$settings" "$@"; }
version=$(awk '/CFBundleShortVersionString/ {getline; gsub(/.*<string>|<\/string>.*/, ""); print; exit}' \
  "$(dirname "$bin")/../share/wordmere/Info.plist")
check_hotkey_lines() {  # expected count
  local lines; lines=$(hotkeys)
  [ "$lines" -eq "$1" ] || fail "$lines hotkey lines in the events file for $1 accepted keys"
  [ "$(grep "Сlicked hotkey" "$events" | grep -c " v$version\"")" -eq "$1" ] || fail "a hotkey line without \" v$version\""
}

case "$mode" in
road)
  pressed=0
  launch "$bin"; shot welcome
  click 500 467; sleep 1; shot modes          # Skip
  click 200 330; sleep 1; shot classes        # the Easy tile
  click 120 330; sleep 1                      # class 1
  [ -n "$(current_dot)" ] || fail "class 1 did not start"
  answer_all is
  [ $answered_choice = 1 ] && [ $answered_typed = 1 ] && [ $answered_sentence = 1 ] || fail "not every kind of question was met"
  shot results
  percent=$(stored Easy 1) || fail "no stored result for Easy class 1 at the results"
  python3 -c "import sys; sys.exit(not 0 < $percent < 75)" ||
    echo "note: Easy class 1 at $percent % (random choices)"
  echo "ok: class 1 of $questions questions answered by Ctrl+1..4, typing and Return, drags and OK: results at $percent %"
  before=$(content); lines=$(hotkeys)
  xdotool key ctrl+n; sleep 1.5
  if python3 -c "import sys; sys.exit(not $percent < 75)"; then
    [ "$(content)" = "$before" ] || fail "Ctrl+N below 75 % changed the screen"
    [ "$(hotkeys)" -eq "$lines" ] || fail "Ctrl+N below 75 % was reported"
    echo "ok: Ctrl+N at $percent % does nothing and reports nothing"
  else
    pressed=$((pressed + 1)); [ -n "$(current_dot)" ] || fail "Ctrl+N at $percent % did not start the next class"
  fi
  check_hotkey_lines "$pressed"
  echo "ok: $pressed hotkey lines, each with \" v$version\""
  kill -9 "$pid"; wait "$pid" 2>/dev/null
  [ "$(stored Easy 1)" = "$percent" ] || fail "after kill -9 the stored result is $(stored Easy 1), not $percent"
  launch "$bin"; click 200 330; sleep 1      # the welcome screen is not shown again; the Easy tile
  kill -TERM "$pid"; wait "$pid" || fail "the relaunched program did not end cleanly"
  [ "$(stored Easy 1)" = "$percent" ] || fail "the relaunch lost class 1's result"
  echo "ok: kill -9 after the results, relaunch: class 1 keeps $percent %"

  rm -f "$settings" "$events"; pressed=0
  launch "$known_bin"
  click 500 467; sleep 1; click 200 330; sleep 1; click 120 330; sleep 1
  answer_all is
  [ "$(stored Easy 1)" = 100.0 ] || fail "the known class 1 gave $(stored Easy 1) %"
  xdotool key ctrl+n; pressed=$((pressed + 1))
  # Class 2 shows its three dots once the results have gone; wait for them (a slow build takes longer).
  for _ in $(seq 1 100); do
    dots=$("$pixels" "$wid" --row 133 | awk '$4 > 120 && !d {n++; d = 1} $4 <= 120 {d = 0} END {print n + 0}')
    [ "$dots" -eq 3 ] && break
    sleep 0.1
  done
  [ "$dots" -eq 3 ] || fail "Ctrl+N at 100 % shows $dots question dots, not class 2's three"
  check_hotkey_lines "$pressed"
  echo "ok: at 100 % Ctrl+N started class 2 (three questions); $pressed hotkey lines with \" v$version\""
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
race)
  launch "$known_bin"; click 500 467; sleep 1; shot modes  # Skip
  xdotool mousemove --window "$wid" 990 590; sleep 0.3
  strip_modes=$("$pixels" "$wid" --row 45 | md5sum)
  click 200 330; sleep 1; click 120 330; sleep 1
  pressed=0
  for _ in 1 2 3 4; do
    dot=$(current_dot); answer 1 is
    for _ in $(seq 1 60); do [ "$(current_dot)" != "$dot" ] && break; sleep 0.1; done
  done
  # The fifth and last answer, then MENU at once.
  answer 1 is; t0=$(date +%s%N)
  click 108 45
  ms=$((($(date +%s%N) - t0) / 1000000))
  [ $ms -lt 1000 ] || fail "MENU was pressed $ms ms after the last answer"
  sleep 2; xdotool mousemove --window "$wid" 990 590; sleep 1; shot race
  [ -z "$(current_dot)" ] || fail "a question is on screen after MENU"
  # The mode menu's three tiles: Easy's green ring, Medium's orange one and Hard's red one.
  rings=$("$pixels" "$wid" --row 249 | awk '$1 == 139 || $1 == 439 || $1 == 739 {printf "%s %s %s,", $2, $3, $4}')
  echo "$rings" | awk -F, '{split($1, e, " "); split($2, m, " "); split($3, h, " ")
    exit !(e[2] > e[1] + 50 && m[1] > 200 && m[2] > 120 && h[1] > 180 && h[2] < 100)}' ||
    fail "no mode menu after MENU (rings $rings)"
  [ "$("$pixels" "$wid" --row 45 | md5sum)" = "$strip_modes" ] || fail "the toolbar is not the mode menu's"
  echo "ok: MENU $ms ms after the last answer: the mode menu stays, with its toolbar, and no results open"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
screens)
  launch "$known_bin"
  for _ in $(seq 1 250); do grep -q '^GET /imp/banner' "$promo_requests" && break; sleep 0.1; done
  grep -q '^GET /imp/banner' "$promo_requests" || fail "the still catalogue banner did not show"
  rest() {  # name
    shot "$1"
    local before after hz; before=$(awk '{print $14 + $15}' "/proc/$pid/stat"); sleep 10
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat"); hz=$(getconf CLK_TCK)
    [ $(((after - before) * 100)) -lt $((hz * 10)) ] || fail "$1 used $((after - before)) ticks of $((hz * 10)) in 10 s"
    echo "ok: $1 at rest: $((after - before)) CPU ticks in 10 s"
  }
  pressed=0; rest welcome
  click 500 467; sleep 1; rest modes
  click 200 330; sleep 1; rest classes
  click 120 330; sleep 1; rest question
  answer_all is; rest results
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
esac
INNER
chmod +x "$work/inner.sh"
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
