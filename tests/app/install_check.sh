#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the installed program finds its own libraries
# (through RPATH) and its bundle, that the desktop entry is there, and that its Icon= names a PNG of the
# hicolor theme in each size a desktop uses.
# usage: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/wordmere"
test -f "$prefix/share/applications/wordmere.desktop"
test -f "$prefix/share/wordmere/Info.plist"
test -d "$prefix/share/wordmere/Resources"
icon=$(awk -F= '$1 == "Icon" {print $2}' "$prefix/share/applications/wordmere.desktop")
[ -n "$icon" ] || { echo "the desktop entry names no icon"; exit 1; }
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  file "$png" | grep -q "PNG image data, $size x $size," || { echo "Icon=$icon: no ${size}x${size} PNG at $png"; exit 1; }
done
echo "ok: Icon=$icon resolves in share/icons/hicolor, 16 to 256 px"
# Every library of ours resolves inside the prefix.
if ldd "$prefix/bin/wordmere" | grep -E 'libplatformkit|libbrevalo' | grep -v "$prefix" ; then
  echo "a library of ours resolves outside the prefix"; exit 1
fi
ldd "$prefix/bin/wordmere" | grep -q "not found" && { echo "missing library"; exit 1; }
version=$(env -u DISPLAY "$prefix/bin/wordmere" --version)
echo "$version" | grep -Eq '^Wordmere [0-9]' || { echo "unexpected version line: $version"; exit 1; }
echo "ok: installed program runs: $version"
