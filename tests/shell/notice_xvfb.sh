#!/usr/bin/env bash
# The failed-save notice and a minimised window, with a window manager (openbox) that iconifies windows:
# the program starts with its settings folder read-only and is minimised at once (Ctrl+W, no tray here);
# the notice of its first failed save does not show without its window, and a second start brings the
# window back with the notice on it. Run as root, the program gives up root's right to write any folder.
# usage: notice_xvfb.sh WORDMERE_BINARY
set -euo pipefail
export bin=$1 here=$(cd "$(dirname "$0")" && pwd)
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

openbox >"$work/openbox.txt" 2>&1 &
wait_for managed || fail "the window manager did not start"
folder=$(dirname "$settings")
printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>
<key>BrevaloCatalogueURL</key><string>http://127.0.0.1:9</string>
<key>BrevaloLookupURL</key><string>http://127.0.0.1:9</string>
<key>TallyvaneUploadURL</key><string>http://127.0.0.1:9/upload</string>
</dict></plist>\n' >"$settings"
cp "$settings" "$work/settings-before"
chmod 555 "$folder"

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
