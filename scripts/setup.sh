#!/usr/bin/env bash
# Installs the Debian 12 packages Wordmere needs to build, run and test. Only what is missing is
# installed, so a second run is quick.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache clang-format-14
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimediawidgets6 libgl-dev libxkbcommon-dev
  # libraries
  libplist-dev libplist-utils libsqlite3-dev sqlite3
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # media: Qt's GStreamer backend and its plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # headless runs: a window manager (Openbox) for the checks that minimise the window, and a sound server of
  # the tests' own (PulseAudio with a null sink) for the splash video
  xvfb xauth x11-utils xdotool python3 openbox pulseaudio pulseaudio-utils
  # asset tools and checks
  ffmpeg sox librsvg2-bin fonts-dejavu-core
)
# The bundled fonts are committed copies from fonts-bebas-neue, fonts-inter and fonts-comic-neue; those
# packages are not installed, so that the program is tested as a learner's machine without them runs it.

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: all packages present"
fi
