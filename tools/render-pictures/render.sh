#!/usr/bin/env bash
# Renders the question pictures listed in manifest.txt to 256x256 PNGs with a transparent background,
# from Twemoji's SVG sources (npm package @twemoji/svg, graphics CC-BY 4.0), into resources/.
# Every picture gets the same thin chalk-white outline round its drawing, so that dark parts (frames,
# tyres, ink) stand out on the dark test board; check-pictures.sh checks that they do.
#   tools/render-pictures/render.sh [output-folder]
# The SVG package is installed into a temporary folder that is removed afterwards; the PNGs are
# committed, so neither the build nor the program needs it. Needs npm and rsvg-convert (librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/resources}
manifest=$here/manifest.txt
package="@twemoji/svg@15.0.0"
size=256
# The outline: its colour (the chalk white of the word tiles) and its width in the 36-unit emoji canvas
# (0.5 is about 3.4 pixels at 256 on the canvas with its margin). The canvas gets a margin of that width and a little more for the
# outline's soft edge, so the outline is never cut off.
outline_colour='#F2EFE6'
outline_width=0.5

command -v rsvg-convert >/dev/null || { echo "render-pictures: rsvg-convert missing (bash scripts/setup.sh)" >&2; exit 1; }
command -v npm >/dev/null || { echo "render-pictures: npm missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-save --no-audit --no-fund --prefix "$work" "$package" >/dev/null
src=$work/node_modules/@twemoji/svg
mkdir -p "$out"

# The SVG file of one emoji; Twemoji leaves the variation selector FE0F out of some file names.
svg_of() {
    local cp=$1
    if [ -f "$src/$cp.svg" ]; then echo "$src/$cp.svg"; return; fi
    local bare=${cp//-fe0f/}
    if [ -f "$src/$bare.svg" ]; then echo "$src/$bare.svg"; return; fi
    echo "render-pictures: no Twemoji SVG for $cp" >&2
    return 1
}

# The inner drawing of one emoji placed at (x, y) with side s, its ids made unique by a prefix so that
# several emoji can share one document.
place() {
    local file=$1 x=$2 y=$3 s=$4 prefix=$5
    local inner
    inner=$(sed -e 's/^<svg[^>]*>//' -e 's#</svg>[[:space:]]*$##' "$file" |
        sed -e "s/id=\"\\([^\"]*\\)\"/id=\"${prefix}\\1\"/g" -e "s/url(#/url(#${prefix}/g" \
            -e "s/href=\"#/href=\"#${prefix}/g")
    printf '<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 36 36">%s</svg>' "$x" "$y" "$s" "$s" "$inner"
}

# Places for one to four emoji on the 36x36 canvas of the picture: x y side.
layout() {
    case $1 in
        1) printf "%s\n" "0 0 36" ;;
        2) printf "%s\n" "0 9 18" "18 9 18" ;;
        3) printf "%s\n" "9 0.5 18" "0 17.5 18" "18 17.5 18" ;;
        4) printf "%s\n" "0 0 18" "18 0 18" "0 18 18" "18 18 18" ;;
        *) return 1 ;;
    esac
}

# The drawing's shape grown by the outline width and softened a little, filled with the outline colour,
# under the drawing itself. Several emoji of one picture share one outline.
view=$(awk -v w="$outline_width" 'BEGIN { m = w + 0.5; printf "%g %g %g %g", -m, -m, 36 + 2 * m, 36 + 2 * m }')
outline_filter="<defs><filter id=\"outline\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"120%\" \
color-interpolation-filters=\"sRGB\">\
<feMorphology in=\"SourceAlpha\" operator=\"dilate\" radius=\"$outline_width\" result=\"grown\"/>\
<feGaussianBlur in=\"grown\" stdDeviation=\"0.15\" result=\"soft\"/>\
<feFlood flood-color=\"$outline_colour\" result=\"chalk\"/>\
<feComposite in=\"chalk\" in2=\"soft\" operator=\"in\" result=\"ring\"/>\
<feMerge><feMergeNode in=\"ring\"/><feMergeNode in=\"SourceGraphic\"/></feMerge>\
</filter></defs>"

declare -A wanted=()
count=0
while read -r name rest; do
    [ -z "$name" ] && continue
    case $name in \#*) continue ;; esac
    read -r -a emoji <<<"$rest"
    n=${#emoji[@]}
    mapfile -t places < <(layout "$n") || { echo "render-pictures: $name: 1 to 4 emoji" >&2; exit 1; }
    doc="<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"$view\">"
    doc+=$outline_filter
    doc+='<g filter="url(#outline)">'
    for i in "${!emoji[@]}"; do
        file=$(svg_of "${emoji[$i]}")
        read -r x y s <<<"${places[$i]}"
        doc+=$(place "$file" "$x" "$y" "$s" "e${i}_")
    done
    doc+='</g></svg>'
    printf '%s' "$doc" >"$work/$name.svg"
    rsvg-convert -w "$size" -h "$size" -f png -o "$out/$name.png" "$work/$name.svg"
    wanted[$name]=1
    count=$((count + 1))
done <"$manifest"

# A question picture that the manifest no longer lists is removed, so the folder mirrors the manifest.
for f in "$out"/q_*.png; do
    [ -e "$f" ] || continue
    base=$(basename "$f" .png)
    if [ -z "${wanted[$base]:-}" ]; then
        echo "render-pictures: removing $base.png (not in the manifest)"
        rm -f "$f"
    fi
done
echo "render-pictures: $count pictures in $out"
