#!/usr/bin/env bash
# --help and --version answer without a display.
# usage: help_version.sh WORDMERE_BINARY EXPECTED_VERSION
set -euo pipefail
bin=$1
version=$2
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" --version)
[ "$out" = "Wordmere $version" ] || { echo "unexpected --version output: $out"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" --help | grep -q -- --version || { echo "--help does not list --version"; exit 1; }
echo "ok: $out"
