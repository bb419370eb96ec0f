#!/bin/sh
# Regenerates every art, sound, font and template file of the game's data tree
# from the sources in tools/art, and the contact sheet beside them.
# Needs python3, rsvg-convert (librsvg2-bin), oggenc (vorbis-tools), ImageMagick
# and the font packages listed in tools/deps.sh. A re-run writes the same files.
set -e
export PYTHONDONTWRITEBYTECODE=1
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ART="$ROOT/tools/art"
DATA="$ROOT/data"
COMMON="$DATA/Files/Common"
GAME="$DATA/Files/003"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$COMMON" "$GAME/music"

# Images: SVG from the generators, rendered, then recompressed without any
# time stamp so the bytes depend on the pixels alone.
python3 "$ART/make_images.py" "$WORK/svg"
(cd "$WORK/svg" && find . -name '*.svg' | sort) | while read -r rel; do
  rel=${rel#./}
  out="$DATA/${rel%.svg}.png"
  rsvg-convert "$WORK/svg/$rel" -o "$WORK/raw.png"
  convert "$WORK/raw.png" -strip -define png:exclude-chunks=date,time \
    -define png:compression-level=9 -define png:compression-filter=5 "PNG32:$out"
done

# Sounds: effects and music samples straight to WAV, the jingle through Vorbis.
python3 "$ART/synth.py" "$GAME" "$WORK/jingle.wav"
oggenc -Q -q 3 --serial 3003 -o "$COMMON/open.ogg" "$WORK/jingle.wav"

# Fonts: one free face per family file the loader opens, with its licence
# (and the licence's full text where the package refers to the system's copy).
copy_font() { # source, file name, licence package
  cp "$1" "$COMMON/$2"
  cp "/usr/share/doc/$3/copyright" "$COMMON/LICENSE-$3.txt"
  if grep -q "/usr/share/common-licenses/Apache-2.0" "$COMMON/LICENSE-$3.txt"; then
    printf '\n\nFull text of the Apache License 2.0:\n\n' >>"$COMMON/LICENSE-$3.txt"
    cat /usr/share/common-licenses/Apache-2.0 >>"$COMMON/LICENSE-$3.txt"
  fi
}
rm -f "$COMMON"/LICENSE-*.txt
copy_font /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf "November.ttf" fonts-roboto-unhinted
copy_font /usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf "SVBasicManual.ttf" fonts-bebas-neue
copy_font /usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf "Blue Highway.ttf" fonts-bebas-neue
copy_font /usr/share/fonts/opentype/lobster/lobster.otf "Acknowledge TT QTM.ttf" fonts-lobster
cp "$ART/FONTS.txt" "$COMMON/FONTS.txt"

# The template level pack.
python3 "$ART/blank_pack.py" "$GAME/blank.txt"

# The contact sheet for reviewing the art (256 colours are plenty for that).
python3 "$ART/contact.py" "$DATA" "$WORK/contact.svg"
rsvg-convert "$WORK/contact.svg" -o "$WORK/raw.png"
convert "$WORK/raw.png" -strip -define png:exclude-chunks=date,time \
  -dither None -colors 255 -define png:compression-level=9 "PNG8:$ART/contact-sheet.png"
echo "export.sh: done"
