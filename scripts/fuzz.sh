#!/usr/bin/env bash
# Runs every fuzzer of build-fuzz/bin for the given seconds (default 60), all at once, seeded from
# fuzz/corpus/<name>/ where present. Fails when any fuzzer finds a crash, or an input that takes more than
# 5 s or 1 GB (a reader bomb is a finding).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
export ASAN_OPTIONS=detect_leaks=0
export QT_QPA_PLATFORM=offscreen
pids=()
names=()
for f in build-fuzz/bin/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  work=build-fuzz/work/$name
  mkdir -p "$work/corpus" "$work/artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  "$f" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=5 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "${seeds[@]}" >"$work/log.txt" 2>&1 &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: no finding in ${seconds}s ($(grep -Eo '#[0-9]+' "build-fuzz/work/${names[$i]}/log.txt" | tail -1) runs)"
  else
    echo "fuzz: ${names[$i]} FAILED; its log:"
    tail -60 "build-fuzz/work/${names[$i]}/log.txt"
    status=1
  fi
done
exit $status
