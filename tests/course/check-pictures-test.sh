#!/usr/bin/env bash
# The picture check passes on the real resources and fails, naming the fault, when a named picture is
# missing, when an interface picture is missing, when a picture is used by nothing and when a question
# picture's outline does not stand out on the board.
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

# A 256x256 picture, transparent but for a 100x100 square at (78,78): light grey (200,200,200) with the
# first DARK pixels of its left column in a dark grey (50,55,60), which hardly stands out on the board.
# The square's outline has 396 pixels.
square_picture() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
path, dark = sys.argv[1], int(sys.argv[2])
rows = []
for y in range(256):
    row = bytearray(256 * 4)
    if 78 <= y < 178:
        for x in range(78, 178):
            colour = (50, 55, 60) if x == 78 and y - 78 < dark else (200, 200, 200)
            row[4 * x:4 * x + 4] = bytes(colour) + b"\xff"
    rows.append(b"\x00" + bytes(row))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))
PY
}

# A fifth of the outline may be faint: 79 of 396 pass, 80 do not.
fresh
square_picture "$work/res/q_apple.png" 79
expect_pass "faint outline, 79 of 396 pixels"
square_picture "$work/res/q_apple.png" 80
expect_fail "faint outline, 80 of 396 pixels" "q_apple.png: 396 outline pixels, 80 faint .*does not stand out"

# A question picture that the renderer drew without the outline: dark frames on the dark board.
fresh
square_picture "$work/res/q_glasses.png" 100
expect_fail "dark picture" "q_glasses.png: 396 outline pixels, 100 faint"

echo "check-pictures-test: all cases behave"
