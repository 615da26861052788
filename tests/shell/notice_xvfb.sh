#!/usr/bin/env bash
# The failed-save notice and a window away from the screen, with a window manager (openbox) that iconifies
# windows; the program starts with its settings folder read-only, so that its first save fails.
#   minimised: the program minimises its window at once (Ctrl+W, no tray here); the notice of the failed
#           save does not show without its window, and a second start brings the window back with the
#           notice on it.
#   iconified: in many rounds the window manager itself takes the window away while the notice waits, opens
#           or is open: it iconifies the window (an iconify message as soon as the window shows, or 0 to 30 ms
#           after the window or its notice takes the keyboard, or its own Iconify action on a click), or sends
#           it to another desktop (which leaves it iconic without _NET_WM_STATE_HIDDEN, so Qt counts it as
#           shown). Each time a second start brings the window back on screen (WM_STATE Normal, not hidden,
#           mapped) with the notice on it, as the window's own.
# Run as root, the program gives up root's right to write any folder.
# usage: notice_xvfb.sh minimised|iconified WORDMERE_BINARY
set -euo pipefail
export mode=$1 bin=$2 here=$(cd "$(dirname "$0")" && pwd)
case "$mode" in minimised | iconified) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
export work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
enter_program_world

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$here/../support/xvfb-wait.sh"
pid=
# run ARG...: becomes the program, as a user whom file permissions bind (root without its file rights).
run() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search,-fowner "$bin" "$@"
  else
    exec "$bin" "$@"
  fi
}
wm_state() { xprop -id "$wid" WM_STATE 2>/dev/null | grep -q "window state: $1"; }
notice_shown() { [ -n "$(named '^Progress not saved')" ]; }
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The window manager's own actions: Iconify on a click with Ctrl+Alt+Shift on a window (whichever window
# holds the keyboard, the notice included), and SendToDesktop 2 by a key, without following the window.
sed -e 's|<keyboard>|<keyboard><keybind key="C-A-S-F10"><action name="SendToDesktop"><to>2</to><follow>no</follow></action></keybind>|' \
  -e 's|<context name="Frame">|<context name="Frame"><mousebind button="C-A-S-Left" action="Press"><action name="Iconify"/></mousebind>|' \
  /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
openbox --config-file "$work/openbox-rc.xml" >"$work/openbox.txt" 2>&1 &
wait_for managed || fail "the window manager did not start"
folder=$(dirname "$settings")
printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>
<key>BrevaloCatalogueURL</key><string>http://127.0.0.1:9</string>
<key>BrevaloLookupURL</key><string>http://127.0.0.1:9</string>
<key>TallyvaneUploadURL</key><string>http://127.0.0.1:9/upload</string>
</dict></plist>\n' >"$settings"
cp "$settings" "$work/settings-before"
chmod 555 "$folder"

if [ "$mode" = iconified ]; then
  # on_screen: the window `wid` is shown by the window manager on the current desktop.
  on_screen() {
    local props
    props=$(xprop -id "$wid" WM_STATE _NET_WM_STATE 2>/dev/null) || return 1
    grep -q 'window state: Normal' <<<"$props" && ! grep -q _NET_WM_STATE_HIDDEN <<<"$props" &&
      xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable'
  }
  # away: the window manager keeps the window `wid` off screen (iconic, on another desktop or both).
  away() { wm_state Iconic && ! xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
  # notice_on_window: the notice shows, on screen, as the window `wid`'s own.
  notice_on_window() {
    local notice
    notice=$(named '^Progress not saved') || return 1
    [ "$(wc -w <<<"$notice")" -eq 1 ] &&
      xprop -id "$notice" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id # $(printf '0x%x' "$wid")$" &&
      xprop -id "$notice" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
  }
  # windows_now: the window's and the notice's states, and which window holds the keyboard focus.
  windows_now() {
    local notice
    echo "window $(xprop -id "$wid" WM_STATE _NET_WM_STATE 2>&1 | tr -s '\n\t ' ' ')"
    for notice in $(xdotool search --name '^Progress not saved' 2>/dev/null); do
      echo "notice $notice $(xprop -id "$notice" WM_STATE _NET_WM_STATE 2>&1 | tr -s '\n\t ' ' ')"
    done
    echo "focus $(xdotool getwindowfocus getwindowname 2>&1)"
  }
  # The window manager's keys act on the window that holds the keyboard focus: the window, or its notice.
  focused_here() { focused "$wid" || { notice_shown && focused "$(named '^Progress not saved')"; }; }
  # take_away: the window manager takes the window `wid` away the round's `way`.
  take_away() {
    case $way in
    early)
      xdotool windowminimize "$wid" ;;
    focus)
      wait_for focused_here || fail "round $round: neither the window nor its notice holds the keyboard focus"
      sleep "$(printf '0.%03d' $((round % 4 * 10)))"
      xdotool windowminimize "$wid" ;;
    action)
      # Left of where the notice opens, on the window.
      xdotool mousemove --window "$wid" 20 300 keydown ctrl+alt+shift click 1 keyup ctrl+alt+shift ;;
    desktop)
      wait_for focused_here || fail "round $round: neither the window nor its notice holds the keyboard focus"
      xdotool key ctrl+alt+shift+F10 ;;
    esac
  }
  # The rounds cycle through the ways. The save fails soon after the window shows and the notice takes a
  # moment to open, so an iconify as the window shows mostly finds the notice waiting, and one once the
  # keyboard has gone to the window mostly finds it opening or open.
  ways=(early action desktop focus early focus action desktop)
  rounds=${WORDMERE_NOTICE_ROUNDS:-16}
  for round in $(seq 1 "$rounds"); do
    way=${ways[$(((round - 1) % ${#ways[@]}))]}
    out=$work/out-$round.txt
    run >"$out" 2>&1 &
    pid=$!
    wait_for named_count '^Wordmere$' 1 || fail "round $round: no window$(why_no_window "$pid")"
    wid=$(named '^Wordmere$')
    take_away
    # Taken away just as its notice opens, the window can come back with the notice at once (a loaded
    # machine shows it now and then): it is then taken away again, the notice now open.
    for attempt in 1 2 3; do
      wait_for eval 'away || { on_screen && notice_on_window; }' ||
        fail "round $round: the window manager did not take the window away ($way): $(windows_now)"
      away && break
      echo "note: round $round ($way): the window came back with its notice at once; taken away again"
      [ "$attempt" -lt 3 ] || fail "round $round: the window came back at once three times ($way)"
      take_away
    done
    wait_for grep -q "could not save the settings file $settings: " "$out" || fail "round $round: no save failed: $(cat "$out")"
    second=$work/out-second-$round.txt
    timeout 20 bash -c "$(declare -f run); run" >"$second" 2>&1; code=$?
    [ $code -eq 0 ] || fail "round $round: the second start exited $code"
    ! grep -q . "$second" || fail "round $round: the second start did not hand over: $(cat "$second")"
    wait_for on_screen || fail "round $round ($way): the second start left the window away: $(windows_now)"
    wait_for notice_on_window || fail "round $round ($way): no notice on the window that came back: $(windows_now)"
    on_screen || fail "round $round ($way): the window went away again"
    echo "ok: round $round ($way): the window came back, the notice on it"
    kill -TERM "$pid"; wait "$pid"; code=$?; pid=
    [ $code -eq 0 ] || fail "round $round: exit $code after SIGTERM"
    wait_for eval '[ -z "$(named "^Wordmere$")" ]' || fail "round $round: the window stays after the end"
  done
  cmp -s "$settings" "$work/settings-before" || fail "the settings changed"
  exit 0
fi

# A save that fails while the window still shows opens the notice on it, as it should; the check needs the
# window minimised first, which a loaded machine can miss: the start is then tried again, a few times at most.
for attempt in 1 2 3 4 5; do
  run >"$work/out-first.txt" 2>&1 &
  pid=$!
  wait_for named_count '^Wordmere$' 1 || fail "no window$(why_no_window "$pid")"
  wid=$(named '^Wordmere$')
  wait_for eval 'focused "$wid" || notice_shown' || fail "the window does not hold the keyboard focus"
  if ! notice_shown; then
    xdotool key ctrl+w
    wait_for eval 'wm_state Iconic || notice_shown' || fail "Ctrl+W did not minimise the window"
    wm_state Iconic && break
  fi
  echo "note: attempt $attempt: a save failed before the window was minimised; starting again"
  kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
  wait_for eval '[ -z "$(named "^Wordmere$")" ]' || fail "the window of the last attempt stays"
  [ "$attempt" -lt 5 ] || fail "five starts in a row failed a save before the window was minimised"
done
wait_for grep -q "could not save the settings file $settings: " "$work/out-first.txt" ||
  fail "no save failed: $(cat "$work/out-first.txt")"
# The notice would open at once after the failure; it waits for its window instead.
! wait_for -t 2 notice_shown || fail "the notice showed without its window"
wm_state Iconic || fail "the window came back by itself"
echo "ok: the save failed while the window was minimised; no notice showed without it"

timeout 20 bash -c "$(declare -f run); run" >"$work/out-second.txt" 2>&1; code=$?
[ $code -eq 0 ] || fail "the second start exited $code"
wait_for wm_state Normal || fail "the second start did not bring the window back"
wait_for notice_shown || fail "no notice on the window that came back"
[ "$(named '^Wordmere$')" = "$wid" ] || fail "another window"
cmp -s "$settings" "$work/settings-before" || fail "the settings changed"
echo "ok: the second start brought the window back, the notice on it"
kill -TERM "$pid"; wait "$pid"; code=$?; pid=
[ $code -eq 0 ] || fail "exit $code after SIGTERM"
INNER
chmod +x "$work/inner.sh"
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  for f in "$work"/out-*.txt; do echo "== $f"; head -c 3000 "$f"; done
  exit 1
fi
