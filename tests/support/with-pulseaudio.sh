#!/usr/bin/env bash
# Runs a command with a PulseAudio server of its own, one null sink as its audio device, so that media
# players find a real sound server. The server lives in a temporary folder (its runtime, home and
# configuration folders and its socket), reads no configuration script, uses no shared memory and is
# reached through PULSE_SERVER only, without a cookie (PULSE_COOKIE names one in the same folder, so no
# client writes one in the user's folders): no system or user daemon is started, asked or changed. It is
# stopped when the command ends.
# usage: with-pulseaudio.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d)
mkdir -m 700 "$dir/runtime" "$dir/home"
env -i PATH="$PATH" HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home" \
  pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 --disable-shm=yes \
  --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  --load="module-null-sink sink_name=null" >"$dir/log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
export PULSE_SERVER=unix:$dir/native PULSE_COOKIE=$dir/cookie
deadline=$(($(date +%s) + 20))
until HOME="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" pactl info >/dev/null 2>&1; do
  if ! kill -0 "$server" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
    echo "with-pulseaudio: the sound server did not start" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
