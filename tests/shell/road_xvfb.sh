#!/usr/bin/env bash
# A learner's road through the program on a real X server (Xvfb), driven with xdotool and read back from
# the window's pixels, the settings file and the reporter's events file.
#   road:   fresh settings: welcome, Skip, the Easy tile, class 1; choice questions answered with Ctrl+1 to
#           Ctrl+4, the typed one with text and Return, sentences with drags and OK; the results, and Ctrl+N
#           for the percentage obtained; then a bundle whose class 1 the script answers right: Ctrl+N at
#           100 % starts class 2; kill -9 after the results and a relaunch keep class 1's result; the
#           results' next button lies whole above the banner's room.
#   race:   MENU pressed within a second of the last answer leaves the mode menu with its toolbar, and
#           the finished class keeps its result: stored, reported, and shown by the class menu; Ctrl+Q
#           in that second keeps it too.
#   screens: each screen at rest (a still catalogue banner): at most 2 CPU ticks in 10 s (see rest()).
#   house:  the catalogue lists no banner, so a house banner shows: once it has played its three loops,
#           the welcome scene at rest, at most 2 CPU ticks in 10 s (see rest()).
#   placement: the placement test restarted with Ctrl+R and OK in the pause after its 15th answer runs
#           as a placement test again: its toolbar (SKIP) and Ctrl+1.
#   pausekill: kill -9 at 0.1, 0.5 and 0.9 s after the last answer of a class, in the pause before its
#           results: each time the relaunched program's settings hold the class's 100 %.
#   minimised: with a window manager (Openbox, started on this X server) and the catalogue's banner on
#           show (a new rotation every 30 s), Ctrl+W minimises the window (there is no tray): no
#           impression within 70 s after, and at most 1 CPU tick in 10 s (see rest()).
# The rest checks allow 2 ticks where a quiet machine shows 0 or 1: the analytics session's 5-second
# refresh and the banner's rotation (a beacon every 30 s) may each cost a tick on a loaded machine.
# WORDMERE_REST_TICKS (2 unless set) is the most ticks allowed: the sanitizer build, where the periodic
# work costs several times more, allows more.
# WORDMERE_REST_SETTLE (seconds, 4 unless set) is the wait between a screen showing and its measure: the
# question-dot row's watch rests after 3 quiet seconds.
# Each step waits for the screen the next one needs (tests/support/xvfb-wait.sh).
# With WORDMERE_SHOTS set to a folder, a PNG of each screen is saved there.
# usage: road_xvfb.sh road|race|screens|house|placement|pausekill|minimised WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
banners=still
[ "$mode" = house ] && banners=none
start_promo_catalogue "$4" "$5" "$work" "$banners"
enter_program_world

# A copy of the program whose bundle has a class 1 of Easy the script answers right (every choice of a
# question is the same text, the typed answer and the sentence are known) and a class 2 of three questions.
make_known_bundle() {
  local root=$work/known resources
  copy_program "$root"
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
  # A placement test of choice questions only.
  rm "$root/share/wordmere/Resources/FirstTest.txt"
  for block in 1 2 3 4 5; do
    for _ in $(seq 1 10); do printf 'block%s§Pick any answer.§yes§no§maybe§never§The first is right.\n' "$block"; done
  done >"$root/share/wordmere/Resources/FirstTest.txt"
  echo "$root/bin/wordmere"
}
# A copy of the program whose class 1 of Easy is three choice questions, every choice of each right.
make_choice_bundle() {
  local root=$work/choices
  copy_program "$root"
  rm "$root/share/wordmere/Resources/Easy.txt"
  {
    for q in 1 2 3; do printf 'class1§Pick any answer (%s).§yes§yes§yes§yes§Every answer is right.\n' "$q"; done
    grep -v '^class1§' "$resources/Easy.txt"
  } >"$root/share/wordmere/Resources/Easy.txt"
  echo "$root/bin/wordmere"
}
export known_bin= choice_bin=
case "$mode" in road | race | screens | house | placement | pausekill | minimised) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
known_bin=$(make_known_bundle)
[ "$mode" = pausekill ] && choice_bin=$(make_choice_bundle)
case "$mode" in
screens | house | minimised) write_promo_settings "$settings" ;;
esac
export settle=${WORDMERE_REST_SETTLE:-4} rest_ticks=${WORDMERE_REST_TICKS:-2}
[ "$mode" = minimised ] && rest_ticks=${WORDMERE_REST_TICKS:-1}

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$here/../support/xvfb-wait.sh"
shots=$mode
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# go X Y SCREEN WHAT: a click, then the screen it opens (a predicate of xvfb-wait.sh), past the promo
# splash should it come.
go() { click "$1" "$2"; past_splash "$3" || fail "$4"; }
hotkeys() { grep -c "Сlicked hotkey" "$events" 2>/dev/null || echo 0; }
# rest NAME: after `settle` seconds (the screen's own animations, the progress bar's fill the longest at
# about a second, have ended by then), the program's CPU ticks (user and system) in the quieter of two
# 10 s windows: at most `rest_ticks`. Work that runs all the time shows in both windows; the one burst of
# work that comes less often than every 20 s (the banner's rotation with its beacon) in one at most.
rest() {
  shot "$1"
  sleep "$settle"
  local first second third
  first=$(awk '{print $14 + $15}' "/proc/$pid/stat"); sleep 10
  second=$(awk '{print $14 + $15}' "/proc/$pid/stat"); sleep 10
  third=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local a=$((second - first)) b=$((third - second))
  local least=$((a < b ? a : b))
  [ "$least" -le "$rest_ticks" ] || fail "$1 used $a and $b CPU ticks in two 10 s windows at rest"
  echo "ok: $1 at rest: $a and $b CPU ticks in two 10 s windows"
}
# A signature of the content (rows 75 to 595 of five columns), the banner left out.
content() { for x in 120 330 500 670 880; do "$pixels" "$wid" "$x" | awk '$1 >= 75 && $1 < 595'; done | md5sum; }
content_changed() { [ "$(content)" != "$1" ]; }  # old signature
# The x of the first empty place of a sentence, empty when none is left.
first_place() { "$pixels" "$wid" --row 338 | awk '$2 >= 180 && $2 <= 192 && $4 >= 190 && $4 <= 200 {print $1 - 31; exit}'; }
first_place_moved() { [ "$(first_place)" != "$1" ]; }  # old x
typed_open() { pixel_near 660 471 "44 93 131" 12; }  # the OK button beside the text field
# The answer tiles' fill, at the left edge of the first or the second row (the pointer may rest on one).
choice_open() { pixel_near 195 451 "56 54 69" 12 || pixel_near 195 531 "56 54 69" 12; }
# A grey picture can show the places' grey on the same row: a sentence is neither of the others.
sentence_open() { ! typed_open && ! choice_open && [ -n "$(first_place)" ]; }
question_shown() { sentence_open || typed_open || choice_open; }
# Drags the word tiles, the first one left each time, into the first empty place, then presses OK.
build_sentence() {
  for _ in 1 2 3 4 5 6 7 8; do
    local tile place
    tile=$("$pixels" "$wid" --row 272 | awk 'function w() { return $2 >= 230 && $3 >= 225 && $4 >= 205 }
      w() { if (!s) s = $1; e = $1; next } s { print int((s + e) / 2); exit }')
    [ -n "$tile" ] || break
    place=$(first_place)
    [ -n "$place" ] || fail "a word tile is left but no empty place"
    xdotool mousemove --window "$wid" "$tile" 272 mousedown 1 mousemove --window "$wid" $(((tile + place) / 2)) 300 \
      mousemove --window "$wid" "$place" 338 mouseup 1
    wait_for first_place_moved "$place" || fail "the word tile dropped at $place did not take its place"
  done
  sent_ms=$(now_ms); click 500 471; then_at_once
}
# Answers the open question: a sentence by drags and OK, a typed-answer question with the text and
# Return, a choice with Ctrl+KEY. Counts the accepted keys in `pressed`. `sent_ms` is the time just before
# the key or click that answers. With `at_once` set to a command, runs it straight after that key or click
# (no wait for the answer to show).
answer() {  # key text
  # A sentence board lays itself out a moment after its question shows: tell the kinds apart only once
  # one of them is on screen.
  wait_for question_shown || fail "no question kind could be told from the screen"
  if sentence_open; then build_sentence; answered_sentence=1; return; fi
  if typed_open; then
    xdotool type --delay 50 "$2"; sent_ms=$(now_ms); xdotool key Return; then_at_once; answered_typed=1; return
  fi
  local before; before=$(content)
  sent_ms=$(now_ms); xdotool key "ctrl+$1"; pressed=$((pressed + 1))
  [ -z "${at_once:-}" ] || { then_at_once; answered_choice=1; return; }
  wait_for content_changed "$before" || fail "Ctrl+$1 changed nothing on a choice question"
  answered_choice=1
}
then_at_once() { [ -z "${at_once:-}" ] || $at_once; }
# After an answer: the next question (another dot) or the results. Sets `now` to the current dot.
moved_on() {  # dot of the answered question
  now=$(current_dot)
  { [ -n "$now" ] && [ "$now" != "$1" ]; } || { [ -z "$now" ] && on_results; }
}
# Answers every question of the class, waiting for each next one; stops on the results scene.
answer_all() {  # text
  local dot key=0 n=0
  answered_choice=0 answered_typed=0 answered_sentence=0
  for _ in $(seq 1 20); do
    dot=$(current_dot); [ -n "$dot" ] || fail "no question on screen"
    [ $n -eq 0 ] && shot question
    answer $((key % 4 + 1)) "$1"; key=$((key + 1)); n=$((n + 1))
    wait_for moved_on "$dot" || fail "question $n stays open after its answer"
    [ -z "$now" ] && { questions=$n; return 0; }
  done
  fail "more than 20 questions"
}
stored() { python3 "$here/progress_settings.py" read "$settings" "$@"; }
# The results' next button (blue, in the middle column) ends above the banner's room, the bottom 100 rows,
# with rows of the content's background between them. Sets `last_blue` and `height`.
next_button_whole() {
  height=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $4}')
  last_blue=$("$pixels" "$wid" 500 | awk -v from=$((height - 200)) '$1 >= from && $4 > 180 && $2 < 90 && $3 > 90 {l = $1} END {print l + 0}')
  [ "$last_blue" -gt 0 ] && [ $((last_blue + 3)) -lt $((height - 100)) ]
}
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
  launch "$bin"; wait_for on_welcome || fail "no welcome screen"; shot welcome
  go 500 467 on_modes "Skip did not open the mode menu"; shot modes
  go 200 330 on_easy_classes "the Easy tile did not open its class menu"; shot classes
  go 120 330 question_open "class 1 did not start"
  answer_all is
  [ $answered_choice = 1 ] && [ $answered_typed = 1 ] && [ $answered_sentence = 1 ] || fail "not every kind of question was met"
  shot results
  percent=$(stored Easy 1) || fail "no stored result for Easy class 1 at the results"
  python3 -c "import sys; sys.exit(not 0 < $percent < 75)" ||
    echo "note: Easy class 1 at $percent % (random choices)"
  echo "ok: class 1 of $questions questions answered by Ctrl+1..4, typing and Return, drags and OK: results at $percent %"
  before=$(content); lines=$(hotkeys)
  xdotool key ctrl+n
  if python3 -c "import sys; sys.exit(not $percent < 75)"; then
    sleep 1.5  # a time for Ctrl+N to show an effect it must not have
    [ "$(content)" = "$before" ] || fail "Ctrl+N below 75 % changed the screen"
    [ "$(hotkeys)" -eq "$lines" ] || fail "Ctrl+N below 75 % was reported"
    echo "ok: Ctrl+N at $percent % does nothing and reports nothing"
  else
    pressed=$((pressed + 1)); past_splash question_open || fail "Ctrl+N at $percent % did not start the next class"
  fi
  check_hotkey_lines "$pressed"
  echo "ok: $pressed hotkey lines, each with \" v$version\""
  kill -9 "$pid"; wait "$pid" 2>/dev/null
  [ "$(stored Easy 1)" = "$percent" ] || fail "after kill -9 the stored result is $(stored Easy 1), not $percent"
  # Skip leaves the welcome on for the next launch (only the preferences turn it off).
  launch "$bin"; wait_for on_welcome || fail "no welcome screen after the relaunch"
  go 500 467 on_modes "Skip did not open the mode menu after the relaunch"
  go 200 330 on_easy_classes "the Easy tile did not open its class menu after the relaunch"
  kill -TERM "$pid"; wait "$pid" || fail "the relaunched program did not end cleanly"
  [ "$(stored Easy 1)" = "$percent" ] || fail "the relaunch lost class 1's result"
  echo "ok: kill -9 after the results, relaunch: class 1 keeps $percent %"

  rm -f "$settings" "$events"; pressed=0
  launch "$known_bin"
  wait_for on_welcome || fail "no welcome screen with fresh settings"
  go 500 467 on_modes "Skip did not open the mode menu"
  go 200 330 on_easy_classes "the Easy tile did not open its class menu"
  go 120 330 question_open "the known class 1 did not start"
  answer_all is
  [ "$(stored Easy 1)" = 100.0 ] || fail "the known class 1 gave $(stored Easy 1) %"
  next_button_whole || fail "the next button ends at row $last_blue of a window $height high: the banner's room cuts it"
  echo "ok: the results' next button ends at row $last_blue, above the banner's room from row $((height - 100))"
  xdotool key ctrl+n; pressed=$((pressed + 1))
  # Class 2 shows its three dots once the results have gone.
  three_dots() {
    dots=$("$pixels" "$wid" --row 133 | awk '$4 > 120 && !d {n++; d = 1} $4 <= 120 {d = 0} END {print n + 0}')
    [ "$dots" -eq 3 ]
  }
  past_splash three_dots || fail "Ctrl+N at 100 % shows $dots question dots, not class 2's three"
  check_hotkey_lines "$pressed"
  echo "ok: at 100 % Ctrl+N started class 2 (three questions); $pressed hotkey lines with \" v$version\""
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
race)
  strip() { "$pixels" "$wid" --row 45 | md5sum; }
  strip_is() { [ "$(strip)" = "$1" ]; }
  # to_last_question: the known program with fresh settings, from its start to the last of class 1's five
  # questions.
  to_last_question() {
    rm -f "$settings" "$events"
    launch "$known_bin"; wait_for on_welcome || fail "no welcome screen"
    go 500 467 on_modes "Skip did not open the mode menu"; shot modes
    strip_modes=$(strip)
    go 200 330 on_easy_classes "the Easy tile did not open its class menu"
    go 120 330 question_open "class 1 did not start"
    pressed=0
    for n in 1 2 3 4; do
      dot=$(current_dot); answer 1 is
      wait_for moved_on "$dot" || fail "question $n stays open after its answer"
      [ -n "$now" ] || fail "the results after $n of five questions"
    done
  }
  # in_pause ACTION...: the last answer, ACTION straight after it. The results' end message tells whether
  # ACTION came inside the second's pause that follows the answer: the results step writes it 1000 ms
  # after the program took the answer, which it cannot have taken before the script sent it; leaving in
  # the pause writes it at once. Written less than 1000 ms after the answer was sent, ACTION came in the
  # pause; otherwise it may not have (status 1; `late_ms` says by how much).
  in_pause() {
    at_once="$*"; answer 1 is; at_once=
    wait_for eval '[ -n "$(event_ms "Test Level Easy Class 1 end")" ]' ||
      fail "no results' end message after $* in the pause"
    late_ms=$(($(event_ms "Test Level Easy Class 1 end") - sent_ms))
    [ "$late_ms" -lt 1000 ]
  }
  attempts=4
  for attempt in $(seq 1 $attempts); do
    to_last_question
    in_pause click 108 45 && break
    echo "note: attempt $attempt: the results were settled $late_ms ms after the last answer, MENU may have missed the pause; again"
    kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
    [ "$attempt" -lt $attempts ] || fail "MENU missed the pause after the last answer $attempts times"
  done
  wait_for on_modes || fail "no mode menu after MENU"
  [ "$(stored Easy 1)" = 100.0 ] || fail "after MENU in the pause the stored result of class 1 is $(stored Easy 1)"
  grep -q "Test Level Easy Class 1 end v$version" "$events" || fail "after MENU in the pause no results' end message"
  # The results would follow the last answer's feedback, were they still to open: give them the time.
  sleep 2
  [ -z "$(current_dot)" ] || fail "a question is on screen after MENU"
  on_modes || fail "the mode menu did not stay after MENU"
  # The toolbar once the pointer has left MENU's place (its button there shows the pointer over it).
  xdotool mousemove --window "$wid" 990 590
  wait_for strip_is "$strip_modes" || fail "the toolbar is not the mode menu's"
  shot race
  echo "ok: MENU in the pause after the last answer: the mode menu stays, with its toolbar, and no results open"
  echo "ok: class 1's 100 % and its end message were settled $late_ms ms after the last answer"
  # The class menu shows it: class 2's tile is open (its plain face where a closed tile has its lock).
  class2_open() { pixel_near 300 345 "52 50 64" 8; }
  click 200 330
  past_splash on_easy_classes || fail "the Easy tile did not open its class menu after MENU"
  wait_for class2_open || fail "the class menu after MENU keeps class 2 closed"
  shot race-classes
  echo "ok: MENU in the pause stored class 1's 100 %, sent the results' messages, and the class menu opened class 2"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"

  # Quitting with Ctrl+Q in the pause keeps the result as well.
  for attempt in $(seq 1 $attempts); do
    to_last_question
    if in_pause xdotool key ctrl+q; then
      wait "$pid" || fail "Ctrl+Q in the pause did not end the program cleanly"
      break
    fi
    echo "note: attempt $attempt: the results were settled $late_ms ms after the last answer, Ctrl+Q may have missed the pause; again"
    wait "$pid" || fail "Ctrl+Q after the pause did not end the program cleanly"
    [ "$attempt" -lt $attempts ] || fail "Ctrl+Q missed the pause after the last answer $attempts times"
  done
  [ "$(stored Easy 1)" = 100.0 ] || fail "after Ctrl+Q in the pause the stored result of class 1 is $(stored Easy 1)"
  grep -q "Test Level Easy Class 1 end v$version" "$events" || fail "after Ctrl+Q in the pause no results' end message"
  echo "ok: Ctrl+Q in the pause after the last answer ($late_ms ms) stored class 1's 100 % and its end message"
  ;;
placement)
  strip() { "$pixels" "$wid" --row 45 | md5sum; }
  strip_is() { [ "$(strip)" = "$1" ]; }
  # The strip the same twice, 0.3 s apart (its buttons' hover and their change have ended); sets `strip_now`.
  strip_still() { strip_now=$(strip); sleep 0.3; [ "$(strip)" = "$strip_now" ]; }
  windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
  windows_are() { [ "$(windows)" -eq "$1" ]; }
  # The line number of the first line of the events file that matches PATTERN, empty when none does.
  event_line() { grep -n -m1 -- "$1" "$events" 2>/dev/null | cut -d: -f1; }
  attempts=4
  for attempt in $(seq 1 $attempts); do
    rm -f "$settings" "$events"
    launch "$known_bin"; wait_for on_welcome || fail "no welcome screen"
    go 420 398 question_open "BEGIN TEST did not start the placement test"
    # The placement toolbar (MENU, RESTART, SKIP), once the pointer has left the button it clicked.
    xdotool mousemove --window "$wid" 990 590
    wait_for strip_still || fail "the placement toolbar does not come to rest"
    strip_placement=$strip_now
    pressed=0
    for n in $(seq 1 14); do
      dot=$(current_dot); answer 1 is
      wait_for moved_on "$dot" || fail "question $n stays open after its answer"
      [ -n "$now" ] || fail "the results after $n of 15 questions"
    done
    # The 15th answer, Ctrl+R at once; the results step comes due under the sheet (its end message).
    before=$(windows)
    at_once="xdotool key ctrl+r"; answer 1 is; at_once=
    restart_written() { restart_line=$(event_line "licked hotkey 'Restart test'"); [ -n "$restart_line" ]; }
    wait_for restart_written || fail "Ctrl+R after the 15th answer wrote no hotkey line"
    wait_for eval '[ -n "$(event_line "Test Level FirstTest end")" ]' || fail "the placement's results never came due"
    # Ctrl+R came inside the pause when its hotkey line comes before the results' end message.
    if [ "$restart_line" -lt "$(event_line "Test Level FirstTest end")" ]; then
      wait_for windows_are $((before + 1)) || fail "Ctrl+R in the pause opened no sheet"
      break
    fi
    echo "note: attempt $attempt: Ctrl+R came after the pause; again"
    kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
    [ "$attempt" -lt $attempts ] || fail "Ctrl+R missed the pause after the 15th answer $attempts times"
  done
  # Cancel is the sheet's default button: OK is chosen with Tab, then pressed with Space.
  xdotool key Tab space
  wait_for windows_are "$before" || fail "Tab and Space did not answer the sheet"
  wait_for question_open || fail "OK on the sheet did not start the placement test again"
  xdotool mousemove --window "$wid" 990 590
  wait_for strip_is "$strip_placement" || fail "the restarted placement test does not show the placement toolbar (SKIP)"
  shot placement-restarted
  # With no window manager here nothing hands the focus back to the window once the sheet has gone.
  focused "$wid" || xdotool windowfocus "$wid"
  wait_for focused "$wid" || fail "the window does not take the keyboard focus back from the sheet"
  dot=$(current_dot); answer 1 is
  wait_for moved_on "$dot" || fail "Ctrl+1 did not answer the restarted placement test"
  echo "ok: the 15th placement answer, Ctrl+R in the pause, OK once the results came due: the placement toolbar and Ctrl+1 answers"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
pausekill)
  # The answer keys' lines in the events file: a key is reported once its answer has been judged.
  answer_keys() { cat "$events" 2>/dev/null | grep -c "Сlicked hotkey 'Choose answer"; }
  # When the last of them was written, in ms since the epoch (the events file's own UTC stamp).
  last_key_ms() {
    date -u -d "$(grep "Сlicked hotkey 'Choose answer" "$events" | tail -1 | sed 's/.*"time":"\([^"]*\)".*/\1/')" +%s%3N
  }
  # Each moment is tried until the kill lands in the pause: after the last answer's key line, less than
  # the pause's second after it, with none of the results' messages written; at most 4 tries a moment.
  for delay_ms in 100 500 900; do
    landed=
    for try in 1 2 3 4; do
      rm -f "$settings" "$events"
      launch "$choice_bin"; wait_for on_welcome || fail "no welcome screen"
      go 500 467 on_modes "Skip did not open the mode menu"
      go 200 330 on_easy_classes "the Easy tile did not open its class menu"
      go 120 330 question_open "class 1 did not start"
      pressed=0
      for n in 1 2; do
        dot=$(current_dot); answer 1 yes
        wait_for moved_on "$dot" || fail "question $n stays open after its answer"
        [ -n "$now" ] || fail "the results after $n of three questions"
      done
      wait_for question_shown || fail "the third question did not show"
      xdotool key ctrl+1
      # Asked every 10 ms: the shortest moment is a tenth of a second after the answer.
      deadline=$(($(date +%s%N) + 20000000000))
      until [ "$(answer_keys)" -ge 3 ]; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "Ctrl+1 on the last question was not reported"
        sleep 0.01
      done
      judged=$(last_key_ms)
      left=$((judged + delay_ms - $(date +%s%3N)))
      [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
      kill -9 "$pid"; killed=$(date +%s%3N)
      wait "$pid" 2>/dev/null
      after=$((killed - judged))
      if [ "$after" -ge 1000 ] || grep -q "Level Easy Class 1 performed" "$events"; then
        echo "note: try $try for $delay_ms ms: the kill came $after ms after the last answer, once the pause was over; again"
        continue
      fi
      landed=1
      result=$(stored Easy 1 2>/dev/null)
      [ "$result" = 100.0 ] ||
        fail "kill -9 $after ms after the last answer, in the pause: the stored result of class 1 is '${result:-none}', not 100.0"
      echo "ok: kill -9 $after ms after the last answer (aimed at $delay_ms ms), in the pause: class 1 keeps 100 %"
      break
    done
    [ -n "$landed" ] || fail "in 4 tries no kill aimed at $delay_ms ms landed in the pause"
  done
  ;;
screens)
  launch "$known_bin"
  # The catalogue's banner takes the house banner's place at the first rotation, 15 s in.
  wait_for -t 45 grep -q '^GET /imp/banner' "$promo_requests" || fail "the still catalogue banner did not show"
  wait_for on_welcome || fail "no welcome screen"
  pressed=0; rest welcome
  go 500 467 on_modes "Skip did not open the mode menu"; rest modes
  go 200 330 on_easy_classes "the Easy tile did not open its class menu"; rest classes
  go 120 330 question_open "class 1 did not start"; rest question
  answer_all is; rest results
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
house)
  launch "$known_bin"
  wait_for on_welcome || fail "no welcome screen"
  # The catalogue's answer (no banner) comes within a second; the house banner, shown at start, plays
  # three times 3 s and then rests: about 10 s after the window showed it has played.
  wait_for grep -q '^POST /mac/5' "$promo_requests" || fail "the catalogue was not asked"
  # The banner's middle row (the banner takes the window's bottom 100 rows): a picture of many colours,
  # the same before and after the 10 s at rest.
  height=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $4}')
  banner_row() { "$pixels" "$wid" --row $((height - 50)); }
  # At rest once its row holds still for a second and a half (its frames change every eighth of a second).
  banner_still() { local row; row=$(banner_row | md5sum); sleep 1.5; [ "$(banner_row | md5sum)" = "$row" ]; }
  sleep 8  # most of the three loops (9 s)
  wait_for -t 30 banner_still || fail "the house banner does not come to rest"
  colours=$(banner_row | awk '$1 >= 200 && $1 < 800 {print $2, $3, $4}' | sort -u | wc -l)
  [ "$colours" -gt 10 ] || fail "no house banner at the bottom ($colours colours in its row)"
  before=$(banner_row | md5sum)
  settle=0; rest welcome
  [ "$(banner_row | md5sum)" = "$before" ] || fail "the house banner changed while at rest"
  echo "ok: the house banner rests on its last frame"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
minimised)
  # A window manager of this X server's own, ended with the script.
  openbox >"$work/openbox.txt" 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for wm_ready || fail "Openbox did not start: $(cat "$work/openbox.txt")"
  launch "$known_bin"
  wait_for on_welcome || fail "no welcome screen"
  impressions() { grep -c '^GET /imp/banner' "$promo_requests"; }
  # The catalogue's banner takes the house banner's place at the first rotation, 15 s in.
  wait_for -t 45 grep -q '^GET /imp/banner' "$promo_requests" || fail "the catalogue banner did not show"
  xdotool key ctrl+w
  minimised() { xprop -id "$wid" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
  wait_for minimised || fail "Ctrl+W did not minimise the window"
  since=$(date +%s); before=$(impressions)
  echo "ok: Ctrl+W minimised the window, $before impressions so far"
  # (No screenshot of a window that is not on screen.)
  WORDMERE_SHOTS= rest minimised
  left=$((since + 70 - $(date +%s)))
  [ "$left" -le 0 ] || sleep "$left"
  [ "$(impressions)" -eq "$before" ] || fail "$(($(impressions) - before)) impressions in the 70 s after the window was minimised"
  echo "ok: no impression in the 70 s after the window was minimised"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
esac
INNER
chmod +x "$work/inner.sh"
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
