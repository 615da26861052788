#!/usr/bin/env bash
# Makes the default promo video that the window hands to Brevalo: 6 seconds, 640x360, H.264 video and
# AAC audio, from our own shapes and text on the splash background picture.
#   tools/make-video/make-video.sh [output-folder]
# Needs ffmpeg (with libx264) and the DejaVu fonts (fonts-dejavu-core); run tools/draw-interface/draw.sh
# first if resources/splashshit.png is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/resources}
background=$root/resources/splashshit.png
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
light=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for f in "$background" "$font" "$light"; do
    [ -f "$f" ] || { echo "make-video: $f missing" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "make-video: ffmpeg missing (bash scripts/setup.sh)" >&2; exit 1; }
mkdir -p "$out"

# Three bars in the mode colours rise one after the other, the title slides in and a soft chord plays.
bars=""
i=0
for colour in 0x3DBE7A 0xF2A93B 0xE5484D; do
    x=$((268 + i * 38)); h=$((40 + i * 30)); start=$(awk -v i="$i" 'BEGIN { print 0.4 + i * 0.35 }')
    bars+="drawbox=x=$x:y=$((200 - h)):w=28:h=$h:color=$colour@1:t=fill:enable='gte(t,$start)',"
    i=$((i + 1))
done

video="scale=640:400,crop=640:360,format=yuv420p,${bars}\
drawtext=fontfile=$font:text='Farrowlight 2':fontsize=44:fontcolor=0xECEAF2:\
x='(w-text_w)/2':y='if(lt(t,1.6),360,max(226,360-(t-1.6)*400))':alpha='min(1,max(0,(t-1.6)*2))',\
drawtext=fontfile=$light:text='Light the way home':fontsize=22:fontcolor=0xECEAF2:\
x='(w-text_w)/2':y=290:alpha='min(1,max(0,(t-2.6)*1.5))',\
fade=t=in:st=0:d=0.4,fade=t=out:st=5.4:d=0.6"

audio="[1][2][3]amix=inputs=3:normalize=0,volume=0.18,afade=t=in:st=0:d=0.8,afade=t=out:st=4.8:d=1.2"

ffmpeg -hide_banner -loglevel error -y \
    -loop 1 -framerate 30 -t 6 -i "$background" \
    -f lavfi -t 6 -i "sine=frequency=261.63:sample_rate=44100" \
    -f lavfi -t 6 -i "sine=frequency=329.63:sample_rate=44100" \
    -f lavfi -t 6 -i "sine=frequency=392.00:sample_rate=44100" \
    -filter_complex "[0]${video}[v];${audio}[a]" -map "[v]" -map "[a]" \
    -c:v libx264 -preset slow -crf 26 -pix_fmt yuv420p -r 30 \
    -c:a aac -b:a 96k -ac 2 -movflags +faststart -t 6 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
    "$out/Farrowlight 2 bannershit.mp4"
echo "make-video: $out/Farrowlight 2 bannershit.mp4"
