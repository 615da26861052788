#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [normal|asan|fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
case "$kind" in
  normal) dir=build; args=() ;;
  asan)   dir=build-asan; args=(-DWORDMERE_SANITIZE=ON -DWORDMERE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  fuzz)   dir=build-fuzz; args=(-DWORDMERE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  *) echo "usage: $0 [normal|asan|fuzz]" >&2; exit 2 ;;
esac
# ccache speeds up rebuilds in several checkouts of the same tree.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "${WORDMERE_JOBS:-$(nproc)}"
