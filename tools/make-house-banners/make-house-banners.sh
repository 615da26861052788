#!/usr/bin/env bash
# Renders Brevalo's five house banners: small GIFs, 600x100, a slowly moving two-colour gradient with the
# brand's name and a line of text, and a light sweep across. Each plays LOOPS + 1 times (the GIF's loop
# count) and then rests on its last frame, where the sweep has left the picture, so that a banner on
# screen costs nothing once it has played.
# The output is committed under brevalo/resources/Banners/ and compiled into the library; run this again
# only to change them.
#   tools/make-house-banners/make-house-banners.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-brevalo/resources/Banners}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font_light=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for f in "$font" "$font_light"; do
  [ -r "$f" ] || { echo "make-house-banners: missing $f (package fonts-dejavu-core)" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "make-house-banners: ffmpeg is missing (scripts/setup.sh)" >&2; exit 1; }
mkdir -p "$out"

# The length in seconds is not called SECONDS: bash counts that variable on from the value it is given.
W=600 H=100 FPS=8 LENGTH=3 LOOPS=2

# name | brand | line | colour 1 | colour 2
while IFS='|' read -r name brand line c1 c2; do
  [ -n "$name" ] || continue
  frames=$((FPS * LENGTH))
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "gradients=s=${W}x${H}:c0=${c1}:c1=${c2}:x0=0:y0=0:x1=${W}:y1=${H}:speed=0.04:rate=${FPS}:d=${LENGTH}:seed=7" \
    -f lavfi -i "color=c=white@0.18:s=60x${H}:r=${FPS}:d=${LENGTH},format=rgba" \
    -filter_complex "
      [0:v]format=yuv444p[bg];
      [bg][1:v]overlay=x='n*(${W}+160)/(${frames}-1)-160':y=0:shortest=1,
      drawtext=fontfile=${font}:text='${brand}':fontsize=38:fontcolor=white:x=28:y=(h-text_h)/2-12:shadowcolor=black@0.35:shadowx=2:shadowy=2,
      drawtext=fontfile=${font_light}:text='${line}':fontsize=17:fontcolor=white@0.92:x=30:y=h/2+18,
      drawbox=x=iw-150:y=(ih-44)/2:w=124:h=44:color=white@0.9:t=fill,
      drawtext=fontfile=${font}:text='See apps':fontsize=18:fontcolor=${c2}:x=w-150+(124-text_w)/2:y=(h-text_h)/2,
      split[a][b];[a]palettegen=max_colors=48:stats_mode=full[p];[b][p]paletteuse=dither=bayer:bayer_scale=5" \
    -frames:v "$frames" -loop "$LOOPS" "$out/$name.gif"
  echo "make-house-banners: $out/$name.gif ($(stat -c %s "$out/$name.gif") bytes)"
done <<'TABLE'
bannerLumetra|Lumetra|Bright little tools for your desktop|0x1c9bff|0x2a3cc8
bannerPallaventa|Pallaventa|Paint, sketch and play|0xff8a3d|0xc8283c
bannerSkelvan|Skelvan|Puzzles that make you think|0x26b67a|0x125e6b
bannerHarrowin|Harrowin|Music and sound, made simple|0x8f4dd9|0x3b2a8c
bannerArdovy|Ardovy|Plan your day, keep your notes|0xf2b01e|0xb8570f
TABLE
