#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and GUI tests, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the content checker and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
jobs=$(nproc)

bash scripts/setup.sh

echo "== build"
bash scripts/build.sh normal
# A test that fails is run once more before the run fails, so that a test disturbed by the machine's load
# does not stop CI on its own; every failed attempt stays in the log ("Failed" lines) to be looked into.
retry=(--repeat until-pass:2)

echo "== tests"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300 "${retry[@]}"

if [ -x build/bin/content-check ] && [ -f resources/FirstTest.txt ]; then
  echo "== content"
  build/bin/content-check resources
fi

echo "== sanitizer build"
bash scripts/build.sh asan
echo "== tests under ASan and UBSan"
# Leaks are not checked: the system's GUI libraries (D-Bus, fontconfig) keep allocations until exit.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 600 "${retry[@]}"

echo "== fuzzers"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
