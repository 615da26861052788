#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says: tools/check-format.sh [source-root]
# Prints clang-format's complaint for each line that differs; exit 1 if any file differs.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 clang-format-14 --dry-run -Werror
echo "check-format: every tracked C++ file is formatted"
