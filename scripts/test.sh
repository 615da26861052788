#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and GUI tests, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the content checker and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
# No JACK probing in tests: its shared lock, left held by a killed process, hangs every later media start.
export GST_PLUGIN_FEATURE_RANK=jackaudiosink:NONE
jobs=${WORDMERE_JOBS:-$(nproc)}

bash scripts/setup.sh

# run_tests DIR TIMEOUT XVFB_JOBS: runs every test of a build tree once: the unit and GUI tests, then the
# Xvfb scripts (label "xvfb", each a real X server and the real program), XVFB_JOBS at once. Only the tests
# labelled "load-sensitive" (loopback servers with time-outs) get a second run, one at a time, when they
# fail; each test that needed it is named, so a flaky test stays in sight.
run_tests() {
  local dir=$1 timeout=$2 xvfb_jobs=$3 retried=none
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout "$timeout" -LE 'load-sensitive|xvfb'
  if ! ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout "$timeout" -L load-sensitive; then
    retried=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" | paste -sd ' ' -)
    echo "== running again: $retried"
    ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" --rerun-failed
  fi
  echo "== tests that needed their retry: $retried"
  echo "== Xvfb scripts, $xvfb_jobs at once"
  ctest --test-dir "$dir" --output-on-failure --parallel "$xvfb_jobs" --timeout "$timeout" -L xvfb
}

echo "== build"
bash scripts/build.sh normal

echo "== tests"
run_tests build 300 "${WORDMERE_XVFB_JOBS:-$jobs}"

if [ -x build/bin/content-check ] && [ -f resources/FirstTest.txt ]; then
  echo "== content"
  build/bin/content-check resources
fi

echo "== sanitizer build"
bash scripts/build.sh asan
echo "== tests under ASan and UBSan"
# Leaks are checked; tests/support/lsan-suppressions.txt names the system libraries' leaks to look past.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitizer build's program is several times slower: a quarter as many Xvfb scripts at once.
run_tests build-asan 600 "${WORDMERE_XVFB_JOBS:-$(((jobs + 3) / 4))}"

echo "== fuzzers"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
