#!/usr/bin/env bash
# Time to a viewable window on Xvfb: the program against a bare Qt main window of the same size,
# interleaved, medians and their ratio (bench_window_launch), and the program's resident size 3 s after
# its window showed. The program runs with settings, data and caches of its own in a temporary folder,
# its catalogue, look-ups and uploads sent to a loopback catalogue that answers with a still banner;
# its settings exist already (a start after the first), as for a learner.
#   bench/shell/window_launch.sh [BUILD_DIR] [RUNS] [OTHER_WORDMERE...]
# Further wordmere binaries (another build's) run in the same interleaved rounds, for a before and after.
# With WORDMERE_NO_MEDIA=1 the program runs from a copy of its bundle without the music track, so that no
# media player is made and the media framework (GStreamer) is never loaded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-15}
export work=$(mktemp -d)
catalogue_pid=
trap '[ -n "$catalogue_pid" ] && kill "$catalogue_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$root/tests/shell/promo_catalogue.sh"
start_promo_catalogue "$build/bin/promo_catalogue" "$root/brevalo/resources/Banners/bannerHarrowin.gif" "$work"
enter_program_world
write_promo_settings "$settings"
program=$build/bin/wordmere
if [ "${WORDMERE_NO_MEDIA:-0}" = 1 ]; then
  mkdir -p "$work/bundle/bin" "$work/bundle/share/wordmere/Resources"
  cp "$program" "$work/bundle/bin/wordmere"
  cp "$build/share/wordmere/Info.plist" "$work/bundle/share/wordmere/"
  for f in "$(readlink -f "$build/share/wordmere/Resources")"/*; do
    [ "$(basename "$f")" = main.wav ] || ln -s "$f" "$work/bundle/share/wordmere/Resources/"
  done
  program=$work/bundle/bin/wordmere
fi
bash "$root/tests/support/with-xvfb.sh" "$build/bin/bench_window_launch" --runs "$runs" --rss-after 3000 "$program" "${@:3}"
