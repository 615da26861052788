#!/usr/bin/env bash
# Checks the pictures of the resources folder against what uses them:
#  - every picture that a content line names exists as a PNG;
#  - every interface picture of tools/draw-interface/pictures.txt exists as a PNG;
#  - every picture file in the folder is named by a content line or by that list (no unused picture);
#  - every picture that a content line names stands out on the test board: at most a fifth of its
#    outline (opaque pixels next to transparent ones) may have a contrast below 1.5:1 against the
#    board colour (34,43,48) (outline-contrast.py; needs python3).
#   tools/render-pictures/check-pictures.sh [resources-folder]
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
res=${1:-$root/resources}
interface_list=$root/tools/draw-interface/pictures.txt
errors=0
fail() { echo "check-pictures: $*" >&2; errors=$((errors + 1)); }

[ -d "$res" ] || { echo "check-pictures: no folder $res" >&2; exit 2; }
[ -f "$interface_list" ] || { echo "check-pictures: no list $interface_list" >&2; exit 2; }

# FILE:LINE NAME for every picture a content line names, by the line's kind (its number of fields).
content_pictures() {
    local file
    for file in "$res"/Easy.txt "$res"/Medium.txt "$res"/Hard.txt "$res"/FirstTest.txt; do
        [ -f "$file" ] || { fail "missing content file $(basename "$file")"; continue; }
        awk -F'\302\247' -v f="$(basename "$file")" '
            NF == 4 && index($3, "||") == 0 { print f ":" NR, $3 }
            NF == 8  { print f ":" NR, $8 }
            NF == 11 { for (i = 8; i <= 11; i++) print f ":" NR, $i }
        ' "$file"
    done
}

declare -A used=() question=()
while read -r where name; do
    used[$name]=1
    if [ -f "$res/$name.png" ]; then
        question[$name]=1
    else
        fail "$where names the picture \"$name\", but $name.png is missing"
    fi
done < <(content_pictures)

while read -r name; do
    case $name in ''|\#*) continue ;; esac
    used[$name]=1
    [ -f "$res/$name.png" ] || fail "interface picture \"$name\" is missing ($name.png)"
done <"$interface_list"

shopt -s nullglob
for f in "$res"/*.png "$res"/*.jpg "$res"/*.jpeg "$res"/*.gif "$res"/*.bmp "$res"/*.tiff "$res"/*.tif "$res"/*.icns; do
    base=$(basename "$f")
    name=${base%.*}
    [ -n "${used[$name]:-}" ] || fail "$base is used by no content line and is not an interface picture"
done

# The question pictures on the board: one line per picture that does not stand out.
if [ "${#question[@]}" -gt 0 ]; then
    command -v python3 >/dev/null || { echo "check-pictures: python3 missing (bash scripts/setup.sh)" >&2; exit 2; }
    files=()
    for name in "${!question[@]}"; do files+=("$res/$name.png"); done
    status=0
    report=$(python3 "$here/outline-contrast.py" "${files[@]}") || status=$?
    while read -r line; do
        case $line in FAIL\ *) fail "${line#FAIL } (the outline does not stand out on the board)" ;; esac
    done <<<"$report"
    [ "$status" -le 1 ] || fail "the outline check stopped (status $status)"
fi

if [ "$errors" -gt 0 ]; then
    echo "check-pictures: $errors problem(s)" >&2
    exit 1
fi
echo "check-pictures: ${#used[@]} pictures named, all present, none unused; ${#question[@]} question pictures stand out on the board"
