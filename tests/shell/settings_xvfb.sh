#!/usr/bin/env bash
# The settings file against the real program on an X server (Xvfb):
#   one writer: a second start with another runtime folder and the same settings file ends at once (exit
#     0, one console line naming the file) without writing it; two starts with a runtime folder that is not
#     the user's alone share a folder of their own beside the settings and hand over;
#   hostile files: deep XML, a pipe and a link to nothing at the settings path: the window shows within
#     a second or so, the console says why saves fail, nothing is made outside the settings folder, and the
#     pipe and the link are still there after the run; a socket there survives a run and its save.
# usage: settings_xvfb.sh WORDMERE_BINARY
set -euo pipefail
export bin=$1 here=$(cd "$(dirname "$0")" && pwd)
export work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/promo_catalogue.sh"
enter_program_world

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
source "$here/../support/xvfb-wait.sh"
pid=
fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
windows() { named '^Wordmere$' | wc -l; }
# start NAME: the program in the background, its console in out-NAME.txt; `pid` is its process.
start() { "$bin" >"$work/out-$1.txt" 2>&1 & pid=$!; }
# stop: SIGTERM, as the desktop ends a program; it must end with 0.
stop() { kill -TERM "$pid"; wait "$pid"; local code=$?; pid=; [ $code -eq 0 ] || fail "exit $code after SIGTERM"; }
# start_saved: the running copy's start-up saves are on disk: the file is the program's own (binary) and
# holds what a start writes, the sound settings and the usage reporter's first-launch record. A start
# writes them in one save or in two (the sound settings a second after they are set, the record once the
# reporter has started after the first frame); a later save of a start writes the same bytes again.
start_saved() {
  python3 - "$settings" <<'PY'
import plistlib, sys
try:
    with open(sys.argv[1], "rb") as f:
        binary = f.read(8) == b"bplist00"
        f.seek(0)
        values = plistlib.load(f)
except Exception:
    sys.exit(1)
keys = ("E_music_currentVolume", "E_music_isMuted", "E_music_volumeBorder", "E_sound_currentVolume",
        "E_sound_isMuted", "E_sound_volumeBorder", "last_version")
sys.exit(not (binary and all(key in values for key in keys)))
PY
}
folder=$(dirname "$settings")
printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>E_music_isMuted</key><true/></dict></plist>\n' >"$settings"

# Another runtime folder, the same settings file: the second start does not run a second writer.
start first
wait_for named_count '^Wordmere$' 1 || fail "no window"
wait_for start_saved || fail "the start-up saves are not on disk"
cp "$settings" "$work/settings-before"
mkdir -p "$work/runtime-2" && chmod 700 "$work/runtime-2"
t0=$(now_ms)
XDG_RUNTIME_DIR=$work/runtime-2 timeout $((20 * wait_scale)) "$bin" >"$work/out-second.txt" 2>&1; code=$?
ms=$(($(now_ms) - t0))
[ $code -eq 0 ] || fail "the second start exited $code"
grep -q "another copy of the program is using the settings file $settings and does not answer" "$work/out-second.txt" ||
  fail "the second start did not name the file: $(cat "$work/out-second.txt")"
[ "$(windows)" -eq 1 ] || fail "$(windows) windows"
cmp -s "$settings" "$work/settings-before" || fail "the second start changed the settings"
echo "ok: a start with another runtime folder ended in $ms ms with exit 0, naming the file, settings unchanged"
stop

# A runtime folder that is not the user's alone (unwritable, or shared): a folder of their own beside the
# settings serves, and the second start hands over.
if [ "$(id -u)" -eq 0 ]; then shared=/proc; else shared=$work/runtime-ro; mkdir -p "$shared"; chmod 500 "$shared"; fi
export XDG_RUNTIME_DIR=$shared
start first
wait_for named_count '^Wordmere$' 1 || fail "no window with the runtime folder $shared"
wid=$(named '^Wordmere$')
wait_for focused "$wid" || fail "the window does not hold the keyboard focus"
wait_for start_saved || fail "the start-up saves are not on disk"
cp "$settings" "$work/settings-before"
# With no tray here Ctrl+W minimises the window; the second start brings it back.
xdotool key ctrl+w
wait_for iconic || fail "Ctrl+W did not minimise the window"
timeout $((20 * wait_scale)) "$bin" >"$work/out-second.txt" 2>&1; code=$?
[ $code -eq 0 ] || fail "the second start exited $code"
wait_for named_count '^Wordmere$' 1 || fail "the second start did not hand over"
wait_for eval '! iconic' || fail "the second start did not bring the window back"
cmp -s "$settings" "$work/settings-before" || fail "the second start changed the settings"
[ "$(stat -c %a "$settings.run")" = 700 ] || fail "the socket folder is not the user's alone"
echo "ok: runtime folder $shared: the socket lives in $settings.run (0700); the second start handed over"
stop
export XDG_RUNTIME_DIR=$work/runtime

# Hostile settings files: the window shows at once and nothing outside the settings folder is made.
baseline=
for kind in plain deep-xml pipe dangling-link socket; do
  rm -rf "$folder" "$work/elsewhere"; mkdir -p "$folder"
  case $kind in
  plain) ;;
  deep-xml)
    { printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>k</key>'
      python3 -c 'import sys; sys.stdout.write("<array>" * 175000 + "<true/>" + "</array>" * 175000)'
      printf '</dict></plist>\n'; } >"$settings" ;;
  pipe) mkfifo "$settings" ;;
  dangling-link) ln -s "$work/elsewhere/settings.plist" "$settings" ;;
  socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$settings" ;;
  esac
  t0=$(now_ms)
  start "$kind"
  wait_for named_count '^Wordmere$' 1 || fail "$kind: no window"
  ms=$(($(now_ms) - t0))
  [ -n "$baseline" ] || baseline=$ms
  [ $ms -lt $((baseline + 1000 * wait_scale)) ] || fail "$kind: the window took $ms ms (a sound file $baseline ms)"
  # The run goes on to its start-up saves: on disk, or told as failed.
  case $kind in
  plain | deep-xml) wait_for start_saved || fail "$kind: the start-up saves are not on disk" ;;
  *) wait_for grep -q "could not save the settings file $settings: " "$work/out-$kind.txt" ||
    fail "$kind: the failed start-up save was not told" ;;
  esac
  stop
  [ ! -e "$work/elsewhere" ] || fail "$kind: something was made outside the settings folder"
  case $kind in
  plain | deep-xml)
    [ -f "$settings" ] || fail "$kind: no settings file after the run" ;;&
  deep-xml)
    ls "$settings".damaged-* >/dev/null 2>&1 || fail "deep XML was not kept aside"
    grep -q "could not be read; it was moved to $settings.damaged-" "$work/out-$kind.txt" || fail "no line for deep XML" ;;
  pipe | dangling-link | socket)
    grep -q "could not save the settings file $settings: " "$work/out-$kind.txt" || fail "$kind: the failed save was not told"
    case $kind in
    pipe) [ -p "$settings" ] ;;
    dangling-link) [ -L "$settings" ] && [ ! -e "$settings" ] ;;
    socket) [ -S "$settings" ] ;;
    esac || fail "$kind: the settings path changed"
    ;;
  esac
  echo "ok: $kind: window in $ms ms; $(grep -c 'settings file' "$work/out-$kind.txt") console lines on the settings file"
done
INNER
chmod +x "$work/inner.sh"
if ! bash "$here/../support/with-xvfb.sh" "$work/inner.sh"; then
  for f in "$work"/out-*.txt; do echo "== $f"; head -c 3000 "$f"; done
  exit 1
fi
