#!/usr/bin/env bash
# The program on a real X server (Xvfb), driven with xdotool: one visible window "Wordmere" of 1000 × 700
# under its menu bar with the keyboard focus, the title strip's gradient, an idle process, Ctrl+W
# minimising the window (no tray here), a second start handing over without touching the settings and
# bringing the window back, a program with other settings beside it, a start after kill -9, and Ctrl+Q
# and SIGTERM quitting with the progress stored. The promo catalogue is one on
# the loopback interface serving a still banner, so that the idle check measures the window at rest.
# usage: shell_xvfb.sh WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export bin=$1 pixels=$2 support=$(cd "$(dirname "$0")/../support" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/promo_catalogue.sh"
start_promo_catalogue "$3" "$4" "$work"
write_promo_settings "$work/a/config/Wordmere/Wordmere.plist"
unset QT_QPA_PLATFORM
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$support/xvfb-wait.sh"
fail() { echo "FAIL: $*"; exit 1; }
use() { export XDG_CONFIG_HOME=$work/$1/config XDG_DATA_HOME=$work/$1/data XDG_CACHE_HOME=$work/$1/cache; }
start() { "$bin" >>"$work/out-$1.txt" 2>&1 & }
visible() { named '^Wordmere$'; }
wait_visible() { wait_for named_count '^Wordmere$' "$1"; }  # count
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The strip's column once the window shows it: `top` is its first row of the top colour.
read_strip() {
  "$pixels" "$wid" 990 >"$work/column.txt" || return 1
  top=$(awk '$2>=69 && $2<=75 && $3>=68 && $3<=74 && $4>=76 && $4<=82 {print $1; exit}' "$work/column.txt")
  [ -n "$top" ]
}
settings=$work/a/config/Wordmere/Wordmere.plist
keys_stored() { grep -aq levels "$settings" && grep -aq showWelcomeScrene "$settings"; }

use a; start a; pid=$!
wait_visible 1 || fail "no visible window titled Wordmere$(why_no_window "$pid")"
wid=$(visible)
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
wait_for focused "$wid" || fail "the window does not hold the keyboard focus"
echo "ok: one window $wid, $geometry, focused"

# The strip: the first row of the top colour, 52 rows down the bottom colour; from its top to the
# window's bottom 700 rows (the menu bar above it takes none of them).
wait_for read_strip || fail "no row of the strip's top colour"
near "$(awk -v y="$top" '$1==y {print $2, $3, $4}' "$work/column.txt")" "72 71 79" 3 || fail "top row"
bottom=$(awk -v y=$((top + 51)) '$1==y {print $2, $3, $4}' "$work/column.txt")
near "$bottom" "36 34 47" 3 || fail "bottom row of the strip is $bottom"
[ "$top" -gt 0 ] || fail "no menu bar above the strip"
[ "$geometry" = "1000x$((top + 700))" ] || fail "window is $geometry with the strip at row $top"
echo "ok: strip rows $top to $((top + 51)): top (72,71,79), bottom $bottom; window $geometry, 700 rows from the strip down"

# The house banner shows first; the catalogue's takes its place at the first rotation, 15 s in.
wait_for -t 45 grep -q '^GET /imp/banner' "$promo_requests"
grep -q '^GET /media/banner.gif' "$promo_requests" || fail "the catalogue banner was not fetched"
grep -q '^GET /imp/banner' "$promo_requests" || fail "no impression request for the catalogue banner"
echo "ok: the catalogue banner was fetched and its impression reached the catalogue"

before=$(cpu_ticks "$pid"); sleep 10; after=$(cpu_ticks "$pid")  # the window at rest for 10 s
ticks=$((after - before)); hz=$(getconf CLK_TCK)
[ $((ticks * 100)) -lt $((hz * 10)) ] || fail "the idle window used $ticks ticks of $((hz * 10)) in 10 s"
echo "ok: idle for 10 s: $ticks CPU ticks (under 1%)"

# This X server has no system tray, so nothing could show a hidden window again: Ctrl+W minimises it
# (it asks to be iconic; with no window manager to iconify it, it stays mapped).
iconic && fail "the window is iconic before Ctrl+W"
xdotool key ctrl+w
wait_for iconic || fail "Ctrl+W did not minimise the window"
kill -0 "$pid" || fail "the program ended on Ctrl+W"
echo "ok: Ctrl+W without a tray minimised the window, the program lives"

[ -f "$settings" ] && cp "$settings" "$work/settings-before" || : >"$work/settings-before"
t0=$(date +%s%N)
timeout $((20 * wait_scale)) "$bin" >>"$work/out-second.txt" 2>&1; code=$?
ms=$(( ($(date +%s%N) - t0) / 1000000 ))
[ $code -eq 0 ] || fail "second start exited $code"
wait_visible 1 || fail "the window was not mapped again"
wait_for eval '! iconic' || fail "the second start left the window minimised"
if [ -f "$settings" ]; then cmp -s "$settings" "$work/settings-before" || fail "the second start changed the settings"; fi
echo "ok: second start exited 0 in $ms ms, window back, settings unchanged"

use b; start b; other=$!
wait_visible 2 || fail "a program with other settings did not run beside"
kill -TERM "$other"; wait "$other" || fail "the other program did not end cleanly"
echo "ok: a program with other XDG folders ran beside"

kill -KILL "$pid"; wait "$pid" 2>/dev/null
use a; start a; pid=$!
wait_visible 1 || fail "no window after kill -9"
wid=$(visible)
wait_for focused "$wid" || fail "the window after kill -9 does not hold the keyboard focus"
xdotool key ctrl+q
wait_for eval '! alive "$pid"' || fail "Ctrl+Q did not end the program"
wait "$pid"; code=$?
[ $code -eq 0 ] || fail "Ctrl+Q exit $code"
keys_stored || fail "Ctrl+Q did not store both progress keys"
echo "ok: started after kill -9; Ctrl+Q exit 0 with both keys stored"

rm -f "$settings"; start a; pid=$!
wait_visible 1 || fail "no window"
kill -TERM "$pid"; wait "$pid"; code=$?
[ $code -eq 0 ] || fail "SIGTERM exit $code"
keys_stored || fail "SIGTERM did not store both progress keys"
echo "ok: SIGTERM exit 0 with both keys stored"
INNER
chmod +x "$work/inner.sh"
if ! bash "$(dirname "$0")/../support/with-xvfb.sh" "$work/inner.sh"; then
  for f in "$work"/out-*.txt; do echo "== $f"; cat "$f"; done
  exit 1
fi
