#!/usr/bin/env bash
# The picture check passes on the real resources and fails, naming the fault, when a named picture is
# missing, when an interface picture is missing and when a picture is used by nothing.
#   tests/course/check-pictures-test.sh SOURCE-ROOT
set -euo pipefail
root=$1
check=$root/tools/render-pictures/check-pictures.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
    rm -rf "$work/res"
    mkdir "$work/res"
    cp "$root"/resources/*.txt "$root"/resources/*.png "$work/res/"
}

expect_pass() {
    if ! out=$(bash "$check" "$work/res" 2>&1); then
        echo "FAIL ($1): the check failed on good resources:"; echo "$out"; exit 1
    fi
}

expect_fail() {
    local what=$1 pattern=$2
    if out=$(bash "$check" "$work/res" 2>&1); then
        echo "FAIL ($what): the check passed"; exit 1
    fi
    if ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAIL ($what): no line matching '$pattern' in:"; echo "$out"; exit 1
    fi
}

fresh
expect_pass "real resources"

# A picture named by a content line goes missing.
named=$(awk -F'\302\247' 'NF == 8 { print $8; exit }' "$work/res/Medium.txt")
rm "$work/res/$named.png"
expect_fail "named picture missing" "names the picture \"$named\""

# An interface picture goes missing.
fresh
rm "$work/res/lockClass.png"
expect_fail "interface picture missing" "interface picture \"lockClass\" is missing"

# A picture that nothing names.
fresh
cp "$work/res/q_apple.png" "$work/res/q_unused_pear.png"
expect_fail "unused picture" "q_unused_pear.png is used by no content line"

# A picture that only a removed content line named becomes unused.
fresh
grep -v 'q_snail' "$work/res/Medium.txt" >"$work/res/Medium.new" && mv "$work/res/Medium.new" "$work/res/Medium.txt"
expect_fail "picture left over" "q_snail.png is used by no content line"

echo "check-pictures-test: all cases behave"
