#!/usr/bin/env bash
# The promo banner and splash of the program on a real X server (Xvfb), against a catalogue on the
# loopback interface.
#   banner: the catalogue's banner (a still GIF of 600 × 100) lies in the window's bottom 100 px.
#   splash: with Easy class 1 above 0 stored, Easy's class menu opened 30 s or more after launch (the
#           library's waiting time) shows the splash below the title strip; while it shows, clicks on the
#           toolbar and Ctrl+S, Ctrl+B, Ctrl+R do nothing and add no line to the reporter's events file;
#           after its close button both work again.
# With WORDMERE_SHOTS set to a folder, a PNG of the screens is saved there.
# usage: promo_xvfb.sh banner|splash WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
start_promo_catalogue "$4" "$5" "$work"
# The banner's first frame as raw RGB, to compare the window with.
ffmpeg -v error -i "$work/still-banner.gif" -f rawvideo -pix_fmt rgb24 "$work/banner.rgb"
enter_program_world
case "$mode" in
banner) write_promo_settings "$settings" ;;
splash)
  python3 "$here/progress_settings.py" write "$settings" Easy:1=50 \
    "BrevaloCatalogueURL=http://127.0.0.1:$catalogue_port" "BrevaloLookupURL=http://127.0.0.1:$catalogue_port" \
    "TallyvaneUploadURL=http://127.0.0.1:$catalogue_port/upload"
  ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
visible() { xdotool search --onlyvisible --name '^Wordmere$' 2>/dev/null; }
shot() {
  [ -n "${WORDMERE_SHOTS:-}" ] || return 0
  mkdir -p "$WORDMERE_SHOTS"; "$pixels" "$wid" --png "$WORDMERE_SHOTS/promo-$1.png" || fail "no screenshot $1"
}
lines() { cat "$events" 2>/dev/null | wc -l; }
near() {  # "r g b" "r g b" tolerance
  read -r a b c <<<"$1"; read -r x y z <<<"$2"
  for d in $((a - x)) $((b - y)) $((c - z)); do [ "${d#-}" -le "$3" ] || return 1; done
}
pixel() { "$pixels" "$wid" --row "$2" | awk -v x="$1" '$1 == x {print $2, $3, $4}'; }
strip() { xdotool mousemove --window "$wid" 990 "$((top + 80))"; sleep 0.4; "$pixels" "$wid" --row "$((top + 26))" | md5sum; }

"$bin" >>"$work/out.txt" 2>&1 &
pid=$!
launched=$(date +%s)
for _ in $(seq 1 100); do wid=$(visible) && [ -n "$wid" ] && break; sleep 0.1; done
[ -n "$wid" ] || fail "no visible window titled Wordmere"
for _ in $(seq 1 50); do [ "$(xdotool getwindowfocus)" = "$wid" ] && break; sleep 0.1; done
"$pixels" "$wid" 990 >"$work/column.txt" || fail "could not read the window's pixels"
top=$(awk '$2>=69 && $2<=75 && $3>=68 && $3<=74 && $4>=76 && $4<=82 {print $1; exit}' "$work/column.txt")
[ -n "$top" ] || fail "no row of the strip's top colour"
height=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $4}')

case "$mode" in
banner)
  for _ in $(seq 1 250); do grep -q '^GET /imp/banner' "$promo_requests" && break; sleep 0.1; done
  grep -q '^GET /imp/banner' "$promo_requests" || fail "no impression request for the catalogue banner"
  sleep 1; shot banner
  # Points of the banner picture against the window: the banner's 600 × 100 centred on the bottom 100 rows.
  width=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $3}')
  left=$(((width - 600) / 2)); bottom=$((height - 100))
  for point in "10 10" "300 50" "590 90" "100 80" "5 95"; do
    read -r x y <<<"$point"
    want=$(od -An -tu1 -j $(((y * 600 + x) * 3)) -N3 "$banner_rgb" | xargs)
    got=$(pixel $((left + x)) $((bottom + y)))
    near "$got" "$want" 8 || fail "banner point ($x,$y) is ($got) in the window, ($want) in the picture"
  done
  above=$(pixel $((left + 300)) $((bottom - 5)))
  near "$above" "$(od -An -tu1 -j $(((50 * 600 + 300) * 3)) -N3 "$banner_rgb" | xargs)" 8 &&
    fail "the banner's colour above the bottom 100 px"
  echo "ok: the catalogue banner fills columns $left to $((left + 599)) of rows $bottom to $((height - 1)), the bottom 100 px"
  ;;
splash)
  # The mode menu first (the welcome is off); Easy's class menu once 30 s have passed since launch.
  sleep $((launched + 31 - $(date +%s)))
  xdotool mousemove --window "$wid" 200 330 click 1
  for _ in $(seq 1 50); do near "$(pixel 20 $((top + 60)))" "50 49 56" 3 && break; sleep 0.1; done
  near "$(pixel 20 $((top + 60)))" "50 49 56" 3 || fail "no splash below the strip: $(pixel 20 $((top + 60)))"
  near "$(pixel 990 "$top")" "72 71 79" 3 || fail "the strip is covered: $(pixel 990 "$top")"
  shot splash
  echo "ok: $(($(date +%s) - launched)) s after launch Easy's class menu shows the splash below the strip (rows from $((top + 52)))"
  before=$(lines); strip_before=$(strip)
  for x in 160 225 623 686; do xdotool mousemove --window "$wid" "$x" "$((top + 26))" click 1; sleep 0.2; done
  for key in ctrl+s ctrl+b ctrl+r; do xdotool key "$key"; sleep 0.2; done
  sleep 1
  [ "$(lines)" -eq "$before" ] || fail "toolbar clicks and keys under the splash added $(($(lines) - before)) lines"
  [ "$(strip)" = "$strip_before" ] || fail "a toolbar click under the splash changed the strip"
  near "$(pixel 20 $((top + 60)))" "50 49 56" 3 || near "$(pixel 20 $((top + 60)))" "0 0 0" 30 ||
    fail "the splash went away on the clicks and keys"
  echo "ok: under the splash clicks on the toolbar and Ctrl+S, Ctrl+B, Ctrl+R do nothing and add no line ($before)"
  # The close button, in the splash's top right corner, once it is offered.
  closed=
  for _ in $(seq 1 30); do
    xdotool mousemove --window "$wid" 962 $((top + 52 + 38)) click 1; sleep 1
    [ -n "$(pixel 962 $((top + 52 + 38)))" ] || continue
    if ! near "$(pixel 20 $((top + 60)))" "50 49 56" 3 && ! near "$(pixel 20 $((top + 60)))" "0 0 0" 30; then
      closed=1; break
    fi
  done
  [ -n "$closed" ] || fail "the splash did not close on its close button"
  shot closed
  strip_before=$(strip)
  xdotool mousemove --window "$wid" 686 $((top + 26)) click 1; sleep 1   # Hard
  [ "$(strip)" != "$strip_before" ] || fail "the toolbar does not answer after the splash"
  # The keys act in a test: class 1 from the class menu, then Ctrl+S skips its first question.
  xdotool mousemove --window "$wid" 120 330 click 1; sleep 1
  before=$(lines); xdotool key ctrl+s; sleep 1
  [ "$(lines)" -eq $((before + 1)) ] || fail "Ctrl+S after the splash added $(($(lines) - before)) lines"
  echo "ok: after the close button the toolbar and the keys work again ($(tail -1 "$events" | cut -c1-60))"
  ;;
esac
kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
INNER
chmod +x "$work/inner.sh"
export banner_rgb=$work/banner.rgb
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
