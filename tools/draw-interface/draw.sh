#!/usr/bin/env bash
# Draws the interface pictures of the program as SVG and turns them into PNG with rsvg-convert
# (librsvg2-bin), into resources/. One dark style that sits on the window header's colours
# (72,71,79) at the top and (36,34,47) at the bottom; light line work; the modes keep their colours
# everywhere: Easy green, Medium amber, Hard red.
#   tools/draw-interface/draw.sh [output-folder]
# The list of the pictures made here is tools/draw-interface/pictures.txt; keep both in step.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/resources}
command -v rsvg-convert >/dev/null || { echo "draw-interface: rsvg-convert missing (bash scripts/setup.sh)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

HEAD_TOP='#48474F'      # (72,71,79)
HEAD_BOTTOM='#24222F'   # (36,34,47)
PANEL='#343240'
EDGE='#626069'          # (98,96,105)
INK='#ECEAF2'
BLUE='#1C9BFF'          # (28,155,255)
GREEN='#23B26D'
RED='#E51A34'           # (229,26,52)
EASY='#3DBE7A'
MEDIUM='#F2A93B'
HARD='#E5484D'

made=0
# picture NAME WIDTH HEIGHT  (SVG body on stdin, drawn in a WIDTH x HEIGHT view)
picture() {
    local name=$1 w=$2 h=$3
    {
        printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n' "$w" "$h" "$w" "$h"
        cat
        printf '</svg>\n'
    } >"$work/$name.svg"
    rsvg-convert -w "$w" -h "$h" -f png -o "$out/$name.png" "$work/$name.svg"
    made=$((made + 1))
}

# A vertical gradient definition, TOP colour at the top, BOTTOM at the bottom: vgradient ID TOP BOTTOM
vgradient() {
    printf '<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">' "$1"
    printf '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>\n' "$2" "$3"
}

# --- the application icon, also the icon of the confirmation sheets ---------------------------------
picture icon 256 256 <<SVG
$(vgradient bg "$HEAD_TOP" "$HEAD_BOTTOM")
<rect x="8" y="8" width="240" height="240" rx="56" fill="url(#bg)" stroke="$EDGE" stroke-width="4"/>
<path d="M60 64 h136 a20 20 0 0 1 20 20 v76 a20 20 0 0 1 -20 20 h-84 l-36 30 v-30 h-16 a20 20 0 0 1 -20 -20 v-76 a20 20 0 0 1 20 -20 z"
      fill="$INK"/>
<rect x="84" y="128" width="22" height="30" rx="5" fill="$EASY"/>
<rect x="117" y="108" width="22" height="50" rx="5" fill="$MEDIUM"/>
<rect x="150" y="88" width="22" height="70" rx="5" fill="$HARD"/>
SVG

# --- the lock of a closed class tile ----------------------------------------------------------------
picture lockClass 64 64 <<SVG
<path d="M20 29 v-8 a12 12 0 0 1 24 0 v8" fill="none" stroke="$INK" stroke-width="6" stroke-linecap="round"/>
<rect x="12" y="28" width="40" height="30" rx="7" fill="$INK"/>
<circle cx="32" cy="40" r="4.5" fill="$HEAD_BOTTOM"/>
<rect x="30" y="41" width="4" height="9" rx="2" fill="$HEAD_BOTTOM"/>
SVG

# --- the veil over a closed class tile (172 x 300, the tile's size), under its lock ---------------------
stripes=""
for x in $(seq -300 22 172); do
    stripes+="<path d=\"M$x 300 l300 -300\"/>"
done
picture blockClass 172 300 <<SVG
<defs><clipPath id="tile"><rect x="0" y="0" width="172" height="300" rx="14"/></clipPath></defs>
<g clip-path="url(#tile)">
<rect width="172" height="300" fill="$HEAD_BOTTOM" fill-opacity="0.88"/>
<g stroke="$INK" stroke-opacity="0.05" stroke-width="8">$stripes</g>
</g>
<rect x="1" y="1" width="170" height="298" rx="13" fill="none" stroke="$EDGE" stroke-opacity="0.5" stroke-width="2"/>
SVG

# --- backgrounds of the choice tiles and of the typed-answer field: neutral, right, wrong -----------
tile() {
    picture "$1" 300 60 <<SVG
$(vgradient g "$2" "$3")
<rect x="1.5" y="1.5" width="297" height="57" rx="12" fill="url(#g)" stroke="$4" stroke-width="3"/>
SVG
}
tile answerDefolt '#3C3A4A' "$PANEL" "$EDGE"
tile answerRight '#2AC47C' '#1A955A' '#5BE3A2'
tile answerWrong '#F0374F' '#B8142B' '#FF7385'

# --- the OK buttons: before an answer, and after a right or a wrong one (then without a title) ------
button() {
    picture "$1" 120 44 <<SVG
$(vgradient g "$2" "$3")
<rect x="1" y="1" width="118" height="42" rx="10" fill="url(#g)" stroke="$HEAD_BOTTOM" stroke-opacity="0.6" stroke-width="2"/>
$4
SVG
}
button new_btn '#45B0FF' '#1879CC' ''
button new_right '#2AC47C' '#1A955A' \
    "<path d=\"M46 22 l10 10 l19 -19\" fill=\"none\" stroke=\"$INK\" stroke-width=\"5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
button new_wrong '#F0374F' '#B8142B' \
    "<path d=\"M49 12 l22 20 M71 12 l-22 20\" fill=\"none\" stroke=\"$INK\" stroke-width=\"5\" stroke-linecap=\"round\"/>"

# --- the word tiles of the sentence board: a word (black text on chalk white) and an empty slot ------
picture dnd_fill 130 68 <<SVG
$(vgradient g "#FBF9F3" "#E4DFD2")
<rect x="0" y="0" width="130" height="68" rx="10" fill="url(#g)"/>
<rect x="2" y="2" width="126" height="64" rx="9" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="2"/>
SVG
picture dnd_stroke 130 68 <<SVG
<rect x="3" y="3" width="124" height="62" rx="10" fill="$INK" fill-opacity="0.06"
      stroke="$INK" stroke-opacity="0.75" stroke-width="4" stroke-dasharray="12 8"/>
SVG

# --- the chalk that the test screen's divider lines are drawn with (a repeating pattern) ------------
picture mel 64 64 <<SVG
<defs>
  <filter id="grain" x="0" y="0" width="100%" height="100%">
    <feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="7" stitchTiles="stitch" result="n"/>
    <feColorMatrix in="n" type="matrix" values="0 0 0 0 0.93  0 0 0 0 0.92  0 0 0 0 0.88  0 0 0 -1.6 1.45"/>
  </filter>
</defs>
<rect width="64" height="64" fill="#D9D6CE" fill-opacity="0.55"/>
<rect width="64" height="64" filter="url(#grain)"/>
SVG

# --- the highlight behind the toolbar's button of the current mode ---------------------------------
highlight() {
    picture "$1" 80 26 <<SVG
<rect x="1" y="1" width="78" height="24" rx="12" fill="$2" fill-opacity="0.85" stroke="$INK" stroke-opacity="0.35" stroke-width="1.5"/>
<rect x="6" y="3" width="68" height="9" rx="4.5" fill="#FFFFFF" fill-opacity="0.18"/>
SVG
}
highlight easyToolbar "$EASY"
highlight mediumToolbar "$MEDIUM"
highlight hardToolbar "$HARD"

# --- the seven toolbar commands: light line icons on the header --------------------------------------
icon() {
    picture "$1" 24 24 <<SVG
<g fill="none" stroke="$INK" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
$2
</g>
SVG
}
teeth=""
for a in 0 45 90 135 180 225 270 315; do
    teeth+="<path d=\"M12 2.5 v3\" transform=\"rotate($a 12 12)\" stroke-width=\"3\"/>"
done
icon preferences "<circle cx=\"12\" cy=\"12\" r=\"6.5\"/><circle cx=\"12\" cy=\"12\" r=\"2.5\"/>$teeth"
icon menu '<rect x="3" y="3" width="7.5" height="7.5" rx="1.5"/><rect x="13.5" y="3" width="7.5" height="7.5" rx="1.5"/>
<rect x="3" y="13.5" width="7.5" height="7.5" rx="1.5"/><rect x="13.5" y="13.5" width="7.5" height="7.5" rx="1.5"/>'
icon firstTest '<rect x="4.5" y="4" width="15" height="18" rx="2"/><path d="M9 3 h6 v3 h-6 z"/><path d="M8 13 l3 3 l5 -6"/>'
icon reset '<path d="M5 7.5 a8 8 0 1 1 -1.2 7"/><path d="M4.5 3 v5 h5"/><path d="M10 10 l4 4 M14 10 l-4 4"/>'
icon restart '<path d="M19 7.5 a8 8 0 1 0 1.2 7"/><path d="M19.5 3 v5 h-5"/>'
icon skip '<path d="M4 5 l7 7 l-7 7"/><path d="M12 5 l7 7 l-7 7"/>'
icon back '<path d="M20 12 h-15"/><path d="M11 5 l-7 7 l7 7"/>'

# --- the mode pictures: one, two or three bars lit in the mode's colour ----------------------------
mode() {
    local name=$1 colour=$2 lit=$3 bars="" i x h fill
    for i in 1 2 3; do
        x=$((22 + (i - 1) * 30)); h=$((20 + i * 18))
        fill='#4A4856'; [ "$i" -le "$lit" ] && fill=$colour
        bars+="<rect x=\"$x\" y=\"$((98 - h))\" width=\"24\" height=\"$h\" rx=\"6\" fill=\"$fill\"/>"
    done
    picture "$name" 128 128 <<SVG
$(vgradient bg "$HEAD_TOP" "$HEAD_BOTTOM")
<circle cx="64" cy="64" r="60" fill="url(#bg)" stroke="$colour" stroke-width="5"/>
$bars
<rect x="18" y="100" width="92" height="4" rx="2" fill="$INK" fill-opacity="0.5"/>
SVG
}
mode Easy "$EASY" 1
mode Medium "$MEDIUM" 2
mode Hard "$HARD" 3

# --- the background of the splash screen ------------------------------------------------------------
picture splashshit 1024 640 <<SVG
<defs>
  <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="$HEAD_TOP"/><stop offset="1" stop-color="$HEAD_BOTTOM"/>
  </linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.42" r="0.6">
    <stop offset="0" stop-color="$BLUE" stop-opacity="0.22"/><stop offset="1" stop-color="$BLUE" stop-opacity="0"/>
  </radialGradient>
</defs>
<rect width="1024" height="640" fill="url(#bg)"/>
<rect width="1024" height="640" fill="url(#glow)"/>
<circle cx="120" cy="540" r="150" fill="$EASY" fill-opacity="0.07"/>
<circle cx="930" cy="110" r="180" fill="$HARD" fill-opacity="0.07"/>
<circle cx="860" cy="560" r="90" fill="$MEDIUM" fill-opacity="0.08"/>
<g fill="none" stroke="$INK" stroke-opacity="0.06" stroke-width="2">
  <path d="M0 470 C 220 400, 420 560, 640 480 S 930 380, 1024 430"/>
  <path d="M0 500 C 240 430, 430 590, 660 510 S 940 410, 1024 460"/>
</g>
SVG

echo "draw-interface: $made pictures in $out"
