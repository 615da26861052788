#!/usr/bin/env bash
# The program's toolbar and Test menu on a real X server (Xvfb), driven with xdotool: the menus "Wordmere",
# "Test" and "Window" in this order, the title strip showing the preferences picture alone at launch, a
# click on it opening the "Preferences" window (Escape closes it), and the Test menu's keys at launch
# reporting nothing.
# usage: toolbar_xvfb.sh WORDMERE_BINARY WINDOW_PIXELS_BINARY
set -euo pipefail
export bin=$1 pixels=$2 support=$(cd "$(dirname "$0")/../support" && pwd)
export work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$support/xvfb-wait.sh"
fail() { echo "FAIL: $*"; exit 1; }
wait_named() { wait_for named_count "$1" "$2"; }  # pattern count
focus_on() { wait_for focused "$1"; }
# The title of the one open menu window in `menu`.
menu_open() {
  local id
  for id in $(named '.'); do
    [ "$id" = "$wid" ] && continue
    menu=$(xdotool getwindowname "$id")
    [ -n "$menu" ] && return 0
  done
  return 1
}
# An open menu other than the one named.
other_menu_open() { menu_open && [ "$menu" != "$1" ]; }
events_lines() { cat "$work"/data/Wordmere/reporter/events.log 2>/dev/null | wc -l; }

"$bin" >>"$work/out.txt" 2>&1 &
pid=$!
wait_named '^Wordmere$' 1 || fail "no visible window titled Wordmere$(why_no_window "$pid")"
wid=$(named '^Wordmere$')
focus_on "$wid" || fail "the window does not hold the keyboard focus"

# The menus, walked from the first with the arrow keys.
xdotool mousemove --window "$wid" 20 10 click 1
wait_for menu_open || fail "clicking the menu bar opened no menu"
menus=$menu
for _ in 1 2; do
  xdotool key Right
  wait_for other_menu_open "${menus##*,}" || fail "Right after the menu ${menus##*,} opened no other"
  menus="$menus,$menu"
done
xdotool key Escape
[ "$menus" = "Wordmere,Test — Wordmere,Window — Wordmere" ] || fail "menus in order: $menus"
echo "ok: menus Wordmere, Test, Window"

# The strip's middle row: only one button's worth of pixels differs from the header behind it.
read_top() {
  top=$("$pixels" "$wid" 990 | awk '$2>=69 && $2<=75 && $3>=68 && $3<=74 && $4>=76 && $4<=82 {print $1; exit}')
  [ -n "$top" ]
}
wait_for read_top || fail "no row of the strip's top colour"
row=$((top + 26))
"$pixels" "$wid" --row "$row" >"$work/row.txt" || fail "could not read the strip's row"
read -r first last count bright < <(awk 'NR==1 {r=$2; g=$3; b=$4}
  function off(a, c) { d = a - c; return d > 3 || d < -3 }
  off($2, r) || off($3, g) || off($4, b) { if (!n) f = $1; l = $1; n++; if ($2 > 150) w++ }
  END { print f + 0, l + 0, n + 0, w + 0 }' "$work/row.txt")
[ "$count" -gt 0 ] || fail "the strip shows nothing"
[ $((last - first + 1)) -eq "$count" ] || fail "the strip shows more than one button: columns $first to $last, $count differ"
[ "$count" -eq 44 ] || fail "the strip's one button is $count wide, not the preferences picture's 24 + 20"
[ "$bright" -gt 0 ] || fail "the button shows no picture"
echo "ok: at launch the strip shows one button, columns $first to $last, with a picture"

xdotool mousemove --window "$wid" $(((first + last) / 2)) "$row" click 1
wait_named '^Preferences' 1 || fail "clicking the preferences button opened no window titled Preferences"
echo "ok: the preferences button opened \"$(xdotool getwindowname "$(named '^Preferences')")\""
xdotool key Escape
wait_named '^Preferences' 0 || fail "Escape did not close the preferences"
focus_on "$wid" || fail "the main window did not get the focus back"
echo "ok: Escape closed the preferences"

before=$(events_lines)
for key in ctrl+1 ctrl+2 ctrl+3 ctrl+4 ctrl+n ctrl+s ctrl+b ctrl+r; do xdotool key "$key"; done
# The keys reach the window: Ctrl+W after them minimises it (this X server has no tray).
xdotool key ctrl+w
wait_for iconic || fail "the window took no keys"
after=$(events_lines)
[ "$after" -eq "$before" ] || fail "the Test menu's keys at launch added $((after - before)) reporter lines"
echo "ok: Ctrl+1 to Ctrl+R at launch added no reporter line ($before before and after)"

kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
INNER
chmod +x "$work/inner.sh"
if ! bash "$(dirname "$0")/../support/with-xvfb.sh" "$work/inner.sh"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
