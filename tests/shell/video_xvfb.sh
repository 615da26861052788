#!/usr/bin/env bash
# The splash's video in the program on a real X server (Xvfb), against a catalogue on the loopback
# interface whose video is an H.264 MP4 with sound and whose end picture is one flat colour.
#   sound:  with a sound server of its own (tests/support/with-pulseaudio.sh, a null sink): the splash plays
#           the bundle's promo clip, its picture changing across 3 s or more while its sound is a stream on
#           the server, and then shows the end picture.
#   silent: the same with no sound server at all (no audio device).
#   limit:  with the sound server, a clip of 60 s whose movie header declares 3 s: the picture still changes
#           after 3 s, and the splash ends the clip at twice the length it declares with the end picture,
#           long before its real end.
# Each step waits for what the next one needs (tests/support/xvfb-wait.sh).
# With WORDMERE_SHOTS set to a folder, a PNG of the screens is saved there.
# usage: video_xvfb.sh sound|silent|limit WORDMERE_BINARY WINDOW_PIXELS_BINARY PROMO_CATALOGUE_BINARY BANNER_GIF
set -euo pipefail
export mode=$1 bin=$2 pixels=$3 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"

case "$mode" in
sound | silent) cp "$(dirname "$bin")/../share/wordmere/Resources/Farrowlight 2 bannershit.mp4" "$work/clip.mp4" ;;
limit)
  # Ten frames a second of ffmpeg's test picture (its counter changes every second) with a tone.
  ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=10 -f lavfi -i sine=frequency=440 -t 60 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac "$work/clip.mp4"
  # The movie header's length (version 0: time scale at byte 20 of the box, length at 24) set to 3 s; the
  # tracks keep theirs, so the clip plays all of its 60 s.
  python3 - "$work/clip.mp4" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"mvhd") - 4
assert data[at + 8] == 0, "a version 0 movie header"
scale = struct.unpack_from(">I", data, at + 20)[0]
struct.pack_into(">I", data, at + 24, 3 * scale)
open(sys.argv[1], "wb").write(data)
PY
  ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
ffmpeg -v error -f lavfi -i color=c=0xC828A0:s=600x100:d=0.1 \
  -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=none" -frames:v 1 "$work/end.gif"
start_promo_catalogue "$4" "$5" "$work" still "--video=$work/clip.mp4 --end-picture=$work/end.gif"
enter_program_world
python3 "$here/progress_settings.py" write "$settings" Easy:1=50 \
  "BrevaloCatalogueURL=http://127.0.0.1:$catalogue_port" "BrevaloLookupURL=http://127.0.0.1:$catalogue_port" \
  "TallyvaneUploadURL=http://127.0.0.1:$catalogue_port/upload"

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$here/../support/xvfb-wait.sh"
shots=video-$mode
# The video view paints black where the picture does not reach (the splash's top left corner).
video_shown() { pixel_near 20 $((top + 60)) "0 0 0" 6; }
end_picture_shown() { pixel_near 500 "$middle" "200 40 160" 8; }
# A digest of a band of 80 rows across the middle of the splash, clear of its countdown and buttons.
picture() { "$pixels" "$wid" --digest $((middle - 40)) $((middle + 40)); }
# A stream of the program's on the sound server that plays (is not corked): the splash's sound, as the
# music pauses while the splash shows.
sound_playing() {
  pactl list sink-inputs 2>/dev/null | awk -v pid="$pid" '
    /^Sink Input/ {corked = ""; mine = 0}
    /Corked: no/ {corked = "no"}
    $1 == "application.process.id" && $3 == "\"" pid "\"" {mine = 1}
    corked == "no" && mine {found = 1}
    END {exit !found}'
}

launch "$bin"
launched=$(date +%s)  # the library counts from before the window shows
wait_for find_top || fail "no row of the strip's top colour"
height=$(xdotool getwindowgeometry "$wid" | awk -F'[ x]+' '/Geometry/ {print $4}')
middle=$(((top + 52 + height) / 2))
wait_for on_modes || fail "no mode menu at launch"
if [ "$mode" = silent ]; then
  ! pactl info >/dev/null 2>&1 || fail "a sound server answers"
else
  pactl info >/dev/null || fail "no sound server"
fi
# Easy's class menu once 30 s have passed since launch (the library's own waiting time, so a time here).
sleep $((launched + 31 - $(date +%s)))
xdotool mousemove --window "$wid" 200 330 click 1
wait_for splash_shown || fail "no splash below the strip: $(pixel 20 $((top + 60)))"
wait_for video_shown || fail "the splash shows no video: $(pixel 20 $((top + 60)))"
started=$(now_ms)
shot video
# The picture while the video shows, a digest every tenth of a second or so, until the end picture.
: >"$work/pictures.txt"
heard=
deadline=$((started + 60000))
while video_shown && [ "$(now_ms)" -lt "$deadline" ]; do
  echo "$(($(now_ms) - started)) $(picture)" >>"$work/pictures.txt"
  [ "$mode" = silent ] || [ -n "$heard" ] || ! sound_playing || heard=$(($(now_ms) - started))
  sleep 0.1
done
wait_for -t 2 end_picture_shown || fail "no end picture after the video: $(pixel 500 "$middle"); $(tail -1 "$work/pictures.txt")"
ended=$(($(now_ms) - started))
shot end
# The first and the last change of the picture, and how many pictures were seen.
read -r seen first last < <(awk 'NR == 1 {prev = $2; next}
  $2 != prev {if (!first) first = $1; last = $1; prev = $2} {all[$2]} END {print length(all), first + 0, last + 0}' \
  "$work/pictures.txt")
echo "ok: the video showed for $ended ms: $seen pictures, changing from $first ms to $last ms"
[ "$seen" -ge 5 ] || fail "the video showed $seen pictures"
[ $((last - first)) -ge 3000 ] || fail "the video's picture changed for $((last - first)) ms only"
if [ "$mode" != silent ]; then
  [ -n "$heard" ] || fail "the program played no sound on the sound server while the video showed"
  echo "ok: the video's sound played on the sound server ($heard ms into the video)"
fi
if [ "$mode" = limit ]; then
  # It played on past the 3 s it declares, and its limit (6 s) ended it, not its real end (60 s).
  [ "$last" -ge 3500 ] || fail "the clip's picture stopped changing at $last ms"
  [ "$ended" -le 30000 ] || fail "the clip that declares 3 s ended after $ended ms"
  echo "ok: the clip that declares 3 s and runs 60 s was ended after $ended ms"
fi
echo "ok: the end picture shows after the video"
close_splash() {
  xdotool mousemove --window "$wid" 962 $((top + 52 + 38)) click 1
  wait_for -t 1 class_tiles_shown
}
wait_for close_splash || fail "the splash did not close on its close button"
grep -q '^GET /media/clip.mp4' "$promo_requests" || fail "the catalogue's video was never fetched"
cmp -s "$XDG_CACHE_HOME/Wordmere/clip.mp4" "$work/clip.mp4" || fail "the catalogue's video was not kept as it came"
kill -TERM "$pid"; wait "$pid" || fail "the program did not end cleanly"
INNER
chmod +x "$work/inner.sh"
if [ "$mode" = silent ]; then
  # No sound server, also where the user who runs the test has one.
  export PULSE_SERVER=unix:$work/no-sound-server
  run=(bash "$here/../support/with-xvfb.sh" "$work/inner.sh")
else
  run=(bash "$here/../support/with-pulseaudio.sh" bash "$here/../support/with-xvfb.sh" "$work/inner.sh")
fi
if ! "${run[@]}"; then
  echo "== program output"; cat "$work/out.txt"
  exit 1
fi
