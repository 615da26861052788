#!/usr/bin/env bash
# The promo banner and splash of the program on a real X server (Xvfb), against a catalogue on the
# loopback interface.
#   banner: the catalogue's banner (a still GIF of 600 × 100) lies in the window's bottom 100 px.
#   splash: with Easy class 1 above 0 stored, Easy's class menu opened 30 s or more after launch (the
#           library's waiting time) shows the splash below the title strip; while it shows, clicks on the
#           toolbar and Ctrl+S, Ctrl+B, Ctrl+R do nothing and add no line to the reporter's events file;
#           after its close button both work again. The catalogue's video is a GIF: it is fetched but
#           never kept, and the splash goes on without it.
# Each step waits for what the next one needs (tests/support/xvfb-wait.sh).
# With WORDMERE_SHOTS set to a folder, a PNG of the screens is saved there.
# usage: promo_xvfb.sh banner|splash WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
start_promo_catalogue "$4" "$5" "$work" still "$([ "$mode" = splash ] && echo gif-video)"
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
source "$here/../support/xvfb-wait.sh"
shots=promo
lines() { cat "$events" 2>/dev/null | wc -l; }
strip() { "$pixels" "$wid" --row "$((top + 26))" | md5sum; }
strip_is() { [ "$(strip)" = "$1" ]; }
# The splash or the dark of its closing.
splash_or_dark() { splash_shown || pixel_near 20 $((top + 60)) "0 0 0" 30; }

launch "$bin"
launched=$(date +%s)  # the library counts from before the window shows
wait_for find_top || fail "no row of the strip's top colour"
height=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $4}')

case "$mode" in
banner)
  # The catalogue's banner takes the house banner's place at the first rotation, 15 s in.
  wait_for -t 45 grep -q '^GET /imp/banner' "$promo_requests" || fail "no impression request for the catalogue banner"
  # Points of the banner picture against the window: the banner's 600 × 100 centred on the bottom 100 rows.
  width=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $3}')
  left=$(((width - 600) / 2)); bottom=$((height - 100))
  banner_points() {  # prints the first point that differs
    local point x y want got
    for point in "10 10" "300 50" "590 90" "100 80" "5 95"; do
      read -r x y <<<"$point"
      want=$(od -An -tu1 -j $(((y * 600 + x) * 3)) -N3 "$banner_rgb" | xargs)
      got=$(pixel $((left + x)) $((bottom + y)))
      near "$got" "$want" 8 || { echo "banner point ($x,$y) is ($got) in the window, ($want) in the picture"; return 1; }
    done
  }
  banner_shown() { banner_points >/dev/null; }
  wait_for banner_shown || fail "$(banner_points)"
  shot banner
  above=$(pixel $((left + 300)) $((bottom - 5)))
  near "$above" "$(od -An -tu1 -j $(((50 * 600 + 300) * 3)) -N3 "$banner_rgb" | xargs)" 8 &&
    fail "the banner's colour above the bottom 100 px"
  echo "ok: the catalogue banner fills columns $left to $((left + 599)) of rows $bottom to $((height - 1)), the bottom 100 px"
  ;;
splash)
  # The mode menu first (the welcome is off); Easy's class menu once 30 s have passed since launch (the
  # library's own waiting time, so a time here).
  wait_for on_modes || fail "no mode menu at launch"
  sleep $((launched + 31 - $(date +%s)))
  xdotool mousemove --window "$wid" 200 330 click 1
  wait_for splash_shown || fail "no splash below the strip: $(pixel 20 $((top + 60)))"
  near "$(pixel 990 "$top")" "72 71 79" 3 || fail "the strip is covered: $(pixel 990 "$top")"
  shot splash
  echo "ok: $(($(date +%s) - launched)) s after launch Easy's class menu shows the splash below the strip (rows from $((top + 52)))"
  xdotool mousemove --window "$wid" 990 "$((top + 80))"
  before=$(lines); strip_before=$(strip)
  for x in 160 225 623 686; do xdotool mousemove --window "$wid" "$x" "$((top + 26))" click 1; done
  for key in ctrl+s ctrl+b ctrl+r; do xdotool key "$key"; done
  # The clicks and keys must change nothing: a time for them to show an effect they must not have.
  sleep 1.5
  [ "$(lines)" -eq "$before" ] || fail "toolbar clicks and keys under the splash added $(($(lines) - before)) lines"
  xdotool mousemove --window "$wid" 990 "$((top + 80))"
  wait_for strip_is "$strip_before" || fail "a toolbar click under the splash changed the strip"
  wait_for -t 2 splash_or_dark && ! class_tiles_shown || fail "the splash went away on the clicks and keys"
  echo "ok: under the splash clicks on the toolbar and Ctrl+S, Ctrl+B, Ctrl+R do nothing and add no line ($before)"
  # The close button, in the splash's top right corner, once it is offered. The splash has gone once the
  # class menu is seen again: "the splash is not seen" would also hold on a read of the window that failed.
  close_splash() {
    xdotool mousemove --window "$wid" 962 $((top + 52 + 38)) click 1
    wait_for -t 1 class_tiles_shown
  }
  wait_for -t 30 close_splash || fail "the splash did not close on its close button"
  shot closed
  grep -q '^GET /media/clip.mp4' "$promo_requests" || fail "the catalogue's video was never fetched"
  [ ! -e "$XDG_CACHE_HOME/Wordmere/clip.mp4" ] || fail "a GIF was kept as the video"
  echo "ok: the catalogue's video, a GIF, was fetched and not kept; the splash went on without it"
  xdotool mousemove --window "$wid" 990 "$((top + 80))"
  wait_for on_easy_classes || fail "no class menu of Easy after the splash"
  strip_before=$(strip)
  xdotool mousemove --window "$wid" 686 $((top + 26)) click 1   # Hard
  wait_for eval '! on_easy_classes' || fail "the toolbar does not answer after the splash"
  [ "$(strip)" != "$strip_before" ] || fail "the toolbar does not answer after the splash"
  # The keys act in a test: class 1 from the class menu, then Ctrl+S skips its first question.
  xdotool mousemove --window "$wid" 120 330 click 1
  wait_for question_open || fail "class 1 did not start after the splash"
  before=$(lines); xdotool key ctrl+s
  wait_for line_count "$events" $((before + 1)) || fail "Ctrl+S after the splash added $(($(lines) - before)) lines"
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
