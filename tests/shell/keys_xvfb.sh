#!/usr/bin/env bash
# The keyboard road on a real X server (Xvfb, no window manager), driven with xdotool keys only and read
# back from the window's pixels and the settings file.
#   road:   fresh settings: Begin Test by Space, the placement test answered by keys (Space on the focused
#           tile, typing and Return, Space on the words and OK), Space on Next, the recommended mode's
#           class 1 answered the same way: the stored results are the expected ones and no toolbar button
#           fired on the way; Ctrl+1 on a typed question writes no usage line.
#   tab:    on the class menu, a question of each kind and the results, every Tab press changes the
#           picture and a full round of presses comes back to the first one.
#   sheets: RESET then Return keeps the mode's results (class 2's); RESTART in a test then Return keeps the test at
#           its question, and the typed field has the keyboard again; so after Escape on an open menu.
# The splash screen, against a promo catalogue on the loopback interface, 30 s or more after launch (the
# library's first wait); Tab, Space, Return, Tab, Space pressed on it change nothing beneath it, and once
# its close button is offered the keyboard closes it within 45 s of its start:
#   splash-classes: over Easy's class menu (class 1 passed), closed by Tab to the close button (which then
#           wears the focus ring) and Space; the class menu is then as a fresh visit shows it, the
#           keyboard on its first open class.
#   splash-next: the welcome scene off, the launch shows the mode menu with the preferences button and
#           TEST, and TEST starts the placement test; then class 1 of Easy by keys and Space on Next class:
#           the splash comes over class 2 as it starts, Escape closes it, and class 2 is at its first
#           question, whose control then has the keyboard.
# Each step waits for the screen the next one needs (tests/support/xvfb-wait.sh).
# With WORDMERE_SHOTS set to a folder, a PNG of each screen is saved there.
# usage: keys_xvfb.sh road|tab|sheets WORDMERE_BINARY WINDOW_PIXELS_BINARY
#        keys_xvfb.sh splash-classes|splash-next WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY
#                     BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
case "$mode" in road | tab | sheets | splash-classes | splash-next) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
source "$here/promo_catalogue.sh"
enter_program_world
case "$mode" in
splash-*)
  start_promo_catalogue "$4" "$5" "$work" still gif-video
  promo=("BrevaloCatalogueURL=http://127.0.0.1:$catalogue_port" "BrevaloLookupURL=http://127.0.0.1:$catalogue_port"
    "TallyvaneUploadURL=http://127.0.0.1:$catalogue_port/upload")
  passed=()
  [ "$mode" = splash-classes ] && passed=(Easy:1=100)
  python3 "$here/progress_settings.py" write "$settings" "${passed[@]}" "${promo[@]}"
  ;;
esac

# A copy of the program whose placement test and class 1 of Easy and of Hard hold questions the script
# answers right: choices whose four answers are the same text, two typed words, a sentence of two equal
# words.
make_known_bundle() {
  local root=$work/known resources
  copy_program "$root"
  known() {  # field 0
    printf '%s§Pick any answer.§yes§yes§yes§yes§Every answer is right.\n' "$1"
    printf '%s§It ___ a cat. Type the missing word.§q_cat§is\n' "$1"
    printf '%s§Put the words in order.§go||go§go go\n' "$1"
    printf '%s§Pick any word.§hello§hello§hello§hello§Every answer is right.\n' "$1"
    printf '%s§Pick any colour.§red§red§red§red§Every answer is right.\n' "$1"
    printf '%s§It ___ a cat. Type the missing word.§q_cat§is\n' "$1"
  }
  local m
  for m in Easy Hard; do
    rm "$root/share/wordmere/Resources/$m.txt"
    { known class1; grep -v '^class1§' "$resources/$m.txt"; } >"$root/share/wordmere/Resources/$m.txt"
  done
  rm "$root/share/wordmere/Resources/FirstTest.txt"
  for block in 1 2 3 4 5; do known "block$block"; known "block$block"; done >"$root/share/wordmere/Resources/FirstTest.txt"
  echo "$root/bin/wordmere"
}
export known_bin
known_bin=$(make_known_bundle)

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$here/../support/xvfb-wait.sh"
shots=keys-$mode
launch_known() {
  launch "$known_bin"
  # The pointer far from the window: no control shows it hovering.
  xdotool mousemove 1270 790
}
key() { xdotool key --window "$wid" "$@"; }
# The window above the banner (menu bar, strip and screen); the typed field's inside, where the text
# cursor blinks, left out.
picture() { "$pixels" "$wid" --digest 0 595 320,440,574,480; }
changed() { [ "$(picture)" != "$1" ]; }  # old picture
# Still: the same picture twice, 0.3 s apart (bars and fades have ended).
still() { local a; a=$(picture); sleep 0.3; [ "$(picture)" = "$a" ]; }
# The screens, told apart by a few pixels (xvfb-wait.sh has on_welcome, on_modes, on_results and the dot).
# Hard's segment chosen on the strip: red.
on_hard_classes() { "$pixels" "$wid" --row 50 | awk '$1 == 670 {ok = $2 > 160 && $3 < 110 && $4 < 120} END {exit !ok}'; }
first_place() { "$pixels" "$wid" --row 338 | awk '$2 >= 180 && $2 <= 192 && $4 >= 190 && $4 <= 200 {print $1 - 31; exit}'; }
typed_open() { pixel_near 660 471 "44 93 131" 12; }
choice_open() { pixel_near 195 531 "56 54 69" 12 || pixel_near 505 531 "56 54 69" 12; }
# A grey picture can show the places' grey on the same row: a sentence is neither of the others.
sentence_open() { ! typed_open && ! choice_open && [ -n "$(first_place)" ]; }
question_shown() { sentence_open || typed_open || choice_open; }
other_focused() { local f; f=$(xdotool getwindowfocus 2>/dev/null); [ -n "$f" ] && [ "$f" != "$wid" ] && [ "$f" -gt 1 ]; }
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
stored() { python3 "$here/progress_settings.py" read "$settings" "$@"; }
hotkeys() { local n; n=$(grep -c "Сlicked hotkey" "$events" 2>/dev/null); echo "${n:-0}"; }

# tab_round NAME: Tab from the screen's first control all the way round; each press changes the picture.
tab_round() {
  wait_for still || fail "$1 does not come to rest"
  local start before now presses=0
  start=$(picture); before=$start
  shot "$1-start"
  while :; do
    key Tab; presses=$((presses + 1))
    wait_for -t 5 changed "$before" || fail "Tab press $presses on $1 changed nothing on screen"
    now=$(picture)
    [ $presses -le 3 ] && shot "$1-tab$presses"
    [ "$now" = "$start" ] && break
    [ $presses -lt 25 ] || fail "25 Tab presses on $1 did not come back to the start"
    before=$now
  done
  echo "ok: $1: $presses Tab presses, each visible, come back to the start"
}

# Answers the open question with keys only: Space on the focused tile, the text and Return, or the
# sentence's words by Space (Shift+Tab to the word left in the tray) and Space on OK.
answer_by_keys() {
  wait_for question_shown || fail "no question kind could be told from the screen"
  local dot; dot=$(current_dot)
  if [ -n "${try_ctrl1:-}" ] && ! choice_open; then
    # Ctrl+1 on a typed or sentence question: nothing happens (checked once each).
    local kind=typed; sentence_open && kind=sentence
    case "$tried" in *$kind*) ;; *)
      local before; before=$(picture); key ctrl+1
      sleep 1  # a time for Ctrl+1 to show an effect it must not have
      [ "$(picture)" = "$before" ] || fail "Ctrl+1 on a $kind question changed the screen"
      tried="$tried $kind" ;;
    esac
  fi
  if sentence_open; then
    local place; place=$(first_place)
    key space; wait_for first_place_moved "$place" || fail "Space did not place the first word"
    key shift+Tab space
    wait_for no_place_left || fail "Shift+Tab and Space did not place the second word"
    key Tab space
    kinds=$kinds" sentence"
  elif typed_open; then
    xdotool type --window "$wid" --delay 40 is; key Return
    kinds=$kinds" typed"
  else
    key space
    kinds=$kinds" choice"
  fi
  wait_for moved_on "$dot" || fail "question $dot stays open after its answer by keys"
}
first_place_moved() { [ "$(first_place)" != "$1" ]; }
no_place_left() { [ -z "$(first_place)" ]; }
moved_on() {
  now=$(current_dot)
  { [ -n "$now" ] && [ "$now" != "$1" ]; } || { [ -z "$now" ] && on_results; }
}
answer_all_by_keys() {
  kinds=
  for _ in $(seq 1 20); do
    answer_by_keys
    [ -z "$now" ] && return 0
  done
  fail "more than 20 questions"
}

# The splash has shown a video or pictures since its start screen (splash_shown), so it has gone once the
# screen beneath is seen again: the class menu's first two tiles (class_tiles_shown), or a question.
question_seen() { question_open && pixel_near 20 $((top + 60)) "34 43 48" 6 && pixel_near 500 $((top + 560)) "34 43 48" 6; }
# The close button (centre 962, top + 90, 36 wide) wears the focus ring: its light band at the left edge
# and the dark line inside it.
close_ringed() { pixel_near 945 $((top + 90)) "236 234 242" 12 && pixel_near 947 $((top + 90)) "24 23 29" 30; }
# The screen below the strip, above the banner.
screen_picture() { "$pixels" "$wid" --digest $((top + 52)) 595; }
# The buttons on the strip's middle row, one "first last" line each, from the left.
strip_buttons() {
  "$pixels" "$wid" --row $((top + 26)) | awk 'NR == 1 {r = $2; g = $3; b = $4}
    function off(a, c) { d = a - c; return d > 3 || d < -3 }
    off($2, r) || off($3, g) || off($4, b) { if (n && $1 - l > 6) { print f, l; n = 0 } if (!n) f = $1; l = $1; n++ }
    END { if (n) print f, l }'
}
# click_strip_button N: clicks the strip's Nth button from the left, then takes the pointer away.
# Space on the mode menu, whose Easy tile holds the focus, opens Easy's class menu.
space_opens_easy() {
  wait_for focused "$wid" || fail "the window does not hold the keyboard on the mode menu"
  key space
  wait_for on_easy_classes ||
    fail "Space on the mode menu did not open Easy's class menu (keyboard on $(xdotool getwindowfocus), window $wid)"
}
click_strip_button() {
  local a b
  read -r a b < <(strip_buttons | sed -n "$1p")
  [ -n "$b" ] || fail "the strip has no button $1"
  xdotool mousemove --window "$wid" $(((a + b) / 2)) $((top + 26)) click 1
  xdotool mousemove 1270 790
}
# The current question is the first: no other dot of the row lies left of it.
at_first_question() {
  "$pixels" "$wid" --row 133 | awk '$2 < 30 && $3 > 70 && $3 < 110 && $4 > 190 {current = 1}
    !current && $2 > 50 && $2 < 76 && $3 > 86 && $3 < 112 && $4 > 126 && $4 < 152 {other = 1}
    END {exit !(current && !other)}'
}
# wait_for_first_show: the library shows no splash before 30 s have passed since the window registered.
wait_for_first_show() {
  local left=$((launched + 31 - $(date +%s)))
  if [ "$left" -gt 0 ]; then sleep "$left"; fi
}
# keys_on_splash BENEATH: Tab, Space, Return, Tab, Space on the splash before its close button is offered:
# the splash stays (BENEATH, the screen beneath it, is not seen), and what lies beneath is checked once it
# has gone.
keys_on_splash() {
  local k
  for k in Tab space Return Tab space; do key "$k"; done
  sleep 1.5  # a time for the keys to show an effect they must not have
  ! "$1" || fail "the splash went away on Tab, Space, Return before its close button was offered"
}
closed_in_time() {
  local took=$(($(date +%s) - splash_started))
  [ "$took" -le 45 ] || fail "the splash closed $took s after its start, not within 45 s"
  echo "ok: $1 closed the splash $took s after its start"
}

kinds= try_ctrl1= tried=
case "$mode" in
splash-classes)
  launch_known; launched=$(date +%s)
  wait_for find_top || fail "no row of the strip's top colour"
  wait_for on_modes || fail "no mode menu at launch"
  wait_for_first_show
  key space  # Easy's tile holds the focus
  wait_for splash_shown || fail "Space on the mode menu 30 s after launch showed no splash"
  splash_started=$(date +%s)
  shot splash
  easy_chosen || fail "the splash does not lie over Easy's class menu"
  keys_on_splash class_tiles_shown
  # Tab gives the close button the keyboard once it is offered (10 s after the start); until then Tab
  # does nothing.
  tab_to_close() { key Tab; wait_for -t 1 close_ringed; }
  wait_for -t 40 tab_to_close || fail "Tab never gave the close button the keyboard and its ring"
  shot close-ring
  key space
  wait_for class_tiles_shown || fail "Space on the close button did not close the splash"
  closed_in_time "Tab to the close button and Space"
  on_easy_classes || fail "no class menu of Easy after the splash"
  wait_for still || fail "the class menu does not come to rest after the splash"
  after=$(screen_picture); shot after-splash
  # Easy's class menu on a visit of its own (the next splash is two minutes away): the same picture, so
  # no class started beneath the splash and the first open class holds the keyboard.
  click_strip_button 2  # MENU
  wait_for on_modes || fail "MENU did not open the mode menu"
  space_opens_easy
  wait_for still || fail "the class menu does not come to rest"
  shot classes
  [ "$(screen_picture)" = "$after" ] || fail "Easy's class menu after the splash differs from a visit of its own"
  echo "ok: the keys on the splash started no class; after it, Easy's class menu is as a visit shows it, the keyboard on its first open class"
  key space; wait_for question_open || fail "Space on the class menu after the splash did not start a class"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
splash-next)
  launch_known; launched=$(date +%s)
  wait_for find_top || fail "no row of the strip's top colour"
  wait_for on_modes || fail "no mode menu at launch"
  buttons() { [ "$(strip_buttons | wc -l)" -eq "$1" ]; }
  wait_for buttons 2 || fail "the mode menu at launch shows $(strip_buttons | wc -l) buttons on the strip, not the preferences button and TEST"
  read -r a b < <(strip_buttons | sed -n 1p)
  [ $((b - a + 1)) -eq 44 ] || fail "the strip's first button is $((b - a + 1)) wide, not the preferences picture's 44"
  shot modes
  click_strip_button 2  # TEST
  wait_for question_open || fail "TEST on the mode menu at launch did not start the placement test"
  echo "ok: at launch without the welcome scene the mode menu offers the preferences button and TEST, which starts the placement test"
  click_strip_button 1  # MENU
  wait_for on_modes || fail "MENU did not leave the placement test for the mode menu"
  space_opens_easy
  key space; wait_for question_open || fail "Space on the class menu did not start class 1"
  answer_all_by_keys
  wait_for on_results || fail "no results of class 1"
  wait_for_first_show
  key space  # Next class holds the focus
  wait_for splash_shown || fail "Next class 30 s after launch showed no splash"
  splash_started=$(date +%s)
  shot splash
  keys_on_splash question_seen
  escape_closes() { key Escape; wait_for -t 1 question_seen; }
  wait_for -t 40 escape_closes || fail "Escape did not close the splash"
  closed_in_time Escape
  wait_for still || fail "class 2 does not come to rest after the splash"
  shot after-splash
  at_first_question || fail "after the splash class 2 is not at its first question: something answered it"
  # The question's own control has the keyboard: Space answers a choice or places a sentence's first
  # word, and a typed answer goes in with Return.
  wait_for question_shown || fail "no question kind could be told from the screen"
  dot=$(current_dot)
  if sentence_open; then
    place=$(first_place); key space
    wait_for first_place_moved "$place" || fail "Space after the splash did not place the sentence's first word"
  else
    if typed_open; then xdotool type --window "$wid" --delay 40 is; key Return; else key space; fi
    wait_for moved_on "$dot" || fail "the keyboard after the splash did not answer the first question"
  fi
  echo "ok: the keys on the splash answered nothing; class 2 stood at its first question, whose control then had the keyboard"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
road)
  launch_known; wait_for on_welcome || fail "no welcome screen"
  key space  # Begin Test holds the focus
  wait_for question_open || fail "Space on the welcome scene did not begin the placement test"
  answer_all_by_keys
  echo "ok: the placement test answered by keys:$kinds"
  wait_for still || fail "the results do not come to rest"; shot placement-results
  key space  # Next holds the focus: the recommended mode's class menu
  wait_for on_hard_classes || fail "Space on the placement results did not open Hard's class menu"
  shot classes
  key space  # the first open class holds the focus
  wait_for question_open || fail "Space on the class menu did not start class 1"
  try_ctrl1=1 tried=
  answer_all_by_keys
  [ "$(echo $tried | wc -w)" -eq 2 ] || fail "Ctrl+1 was tried only on:$tried"
  case "$kinds" in *choice*typed* | *typed*choice*) ;; *) fail "class 1 met only:$kinds" ;; esac
  case "$kinds" in *sentence*) ;; *) fail "class 1 met no sentence:$kinds" ;; esac
  shot class-results
  [ "$(stored Hard 1)" = 100.0 ] || fail "Hard class 1 stored $(stored Hard 1) %, not 100.0"
  for m in Easy Medium; do [ "$(stored $m 1)" = 0.0 ] || fail "$m class 1 stored $(stored $m 1) %"; done
  grep -q "Restart over again\|Restert test" "$events" "$work/out.txt" && fail "a restart or reset ran on the way"
  echo "ok: class 1 of Hard (the recommendation) answered by keys:$kinds; stored 100.0, nothing else"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  [ "$(hotkeys)" -eq 0 ] || fail "Ctrl+1 on a typed or sentence question wrote a usage line"
  echo "ok: Ctrl+1 on a typed and on a sentence question changed nothing and wrote no usage line"
  ;;
tab)
  launch_known; wait_for on_welcome || fail "no welcome screen"
  key Tab space  # to Skip, and press it
  wait_for on_modes || fail "Tab and Space on the welcome scene did not open the mode menu"
  space_opens_easy
  tab_round "the class menu"
  key space; wait_for question_open || fail "Space did not start class 1"
  seen=
  for _ in $(seq 1 6); do
    wait_for question_shown || fail "no question kind could be told from the screen"
    if sentence_open; then what=sentence; elif typed_open; then what=typed; else what=choice; fi
    case "$seen" in *"$what"*) ;; *) tab_round "a $what question"; seen="$seen $what" ;; esac
    answer_by_keys
    [ -z "$now" ] && break
  done
  [ "$(echo $seen | wc -w)" -eq 3 ] || fail "met only:$seen"
  wait_for on_results || fail "no results"
  tab_round "the results"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  ;;
sheets)
  # Class 1 at 0: with a result there, a move between screens 30 s after launch (a slow run) would bring
  # the promo splash over the screen. Class 1 has a result only once its results show, after their move.
  python3 "$here/progress_settings.py" write "$settings" Easy:2=80
  launch_known; wait_for on_modes || fail "no mode menu"
  space_opens_easy
  wait_for still || fail "the class menu does not come to rest"
  classes=$(picture)
  # RESET, then Return: Cancel.
  xdotool mousemove --window "$wid" 225 45 click 1
  wait_for named_count '^Reset mode$' 1 || fail "RESET opened no sheet"
  sheet=$(named '^Reset mode$')
  wait_for focused "$sheet" || fail "the reset sheet does not hold the keyboard"
  shot reset-sheet "$sheet"
  key Return
  wait_for named_count '^Reset mode$' 0 || fail "Return did not close the reset sheet"
  wait_for focused "$wid" || fail "the window did not take the keyboard back from the reset sheet"
  xdotool mousemove 1270 790
  # The class menu as it was before the sheet, once the sheet's window has gone from over it.
  picture_is() { [ "$(picture)" = "$1" ]; }
  wait_for picture_is "$classes" || fail "the class menu changed after RESET and Return"
  echo "ok: RESET then Return: the sheet closed, the class menu is as it was and has the keyboard"

  key space; wait_for question_open || fail "Space on the class menu did not start class 1"
  # To the first typed question.
  for _ in $(seq 1 6); do
    wait_for question_shown || fail "no question kind could be told from the screen"
    typed_open && break
    answer_by_keys
  done
  typed_open || fail "class 1 shows no typed question"
  dot=$(current_dot)
  # RESTART, then Return: the test goes on at the same question, and the field has the keyboard again.
  xdotool mousemove --window "$wid" 180 45 click 1
  wait_for other_focused || fail "RESTART opened no sheet that holds the keyboard"
  sheet=$(xdotool getwindowfocus)
  shot restart-sheet "$sheet"
  key Return
  wait_for unmapped "$sheet" || fail "Return did not close the restart sheet"
  wait_for focused "$wid" || fail "the window did not take the keyboard back from the restart sheet"
  [ "$(current_dot)" = "$dot" ] || fail "RESTART and Return moved the test from question dot $dot"
  answer_by_keys
  echo "ok: RESTART then Return: the test went on at its question and the typed field had the keyboard"

  # To the second typed question: Escape on the open Test menu leaves the keyboard with the field.
  for _ in $(seq 1 6); do
    wait_for question_shown || fail "no question kind could be told from the screen"
    typed_open && break
    answer_by_keys
  done
  typed_open || fail "class 1 shows no second typed question"
  xdotool mousemove --window "$wid" 97 8 click 1
  wait_for named_count '^Test$' 1 || fail "the Test menu did not open"
  key Escape
  wait_for named_count '^Test$' 0 || fail "Escape did not close the Test menu"
  xdotool mousemove 1270 790
  answer_by_keys
  echo "ok: Escape on the open Test menu: the typed field kept the keyboard"
  kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
  [ "$(stored Easy 2)" = 80.0 ] || fail "Easy's class 2 has $(stored Easy 2) after RESET and Return"
  echo "ok: Easy's class 2 keeps its 80.0"
  ;;
esac
INNER
chmod +x "$work/inner.sh"
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
