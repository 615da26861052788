#!/usr/bin/env bash
# Installs what is missing, builds Wordmere and launches it (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting Wordmere under Xvfb (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/wordmere "$@"
fi
exec build/bin/wordmere "$@"
