#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb picks a free display itself (-displayfd), so tests
# that run at the same time never share or pull down each other's server, as xvfb-run -a can.
# -noreset: a server that resets when its last client leaves can drop a client that connects meanwhile
# (a script's xdotool leaving as the program arrives), and the program then fails with "could not
# connect to display".
# usage: with-xvfb.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
read -r -t $((20 * ${WORDMERE_WAIT_SCALE:-1})) number <"$dir/display" || { echo "with-xvfb: the X server did not start" >&2; exit 1; }
export DISPLAY=":$number"
unset XAUTHORITY
"$@"
