#!/usr/bin/env bash
# Draws the style sheet's pictures into src/assets/: the paper texture, the binder's leather grain,
# the band's grain, the cover frame's top and bottom ornaments and the logo. Every picture is made
# from seeded noise and drawing commands, so running this again gives the same files.
# Needs ImageMagick (convert) and cwebp, both installed by scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
CONVERT=${CONVERT:-/usr/bin/convert}
out=src/assets
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Paper: a warm sheet with soft clouding and fine fibres, 1600 × 900 JPEG.
"$CONVERT" -size 1600x900 xc:'#efe2cf' \
  \( -seed 11 -size 160x90 xc:gray50 +noise Random -colorspace Gray -resize 1600x900\! \
     -blur 0x40 -auto-level +level 28%,72% \) -compose SoftLight -composite \
  \( -seed 12 -size 1600x900 xc:gray50 +noise Gaussian -colorspace Gray -motion-blur 0x7+25 \
     -auto-level +level 36%,64% \) -compose SoftLight -composite \
  \( -seed 13 -size 1600x900 xc:gray50 +noise Random -colorspace Gray -blur 0x0.7 \
     -auto-level +level 42%,58% \) -compose Overlay -composite \
  -strip -quality 80 -sampling-factor 4:2:0 "$out/paper.jpg"

# Grain textures are light and shade over the material's own colour: each pixel is white where
# the relief catches the light and black where it falls away, with an opacity that grows with the
# distance from mid grey, so the colour underneath shows through unchanged on average.
grain() { # grey relief image, strength (0..1), output PNG
  "$CONVERT" "$1" \( +clone -threshold 50% \) \( -clone 0 -fx "min(1, abs(u-0.5)*2*$2)" \) \
    -delete 0 -alpha off -compose CopyOpacity -composite "PNG32:$3"
}

# Leather grain: a seamless 360 × 360 tile of pebbling, lit from the upper left.
"$CONVERT" -seed 21 -size 360x360 xc:gray50 +noise Random -colorspace Gray \
  -virtual-pixel tile -blur 0x2.2 -auto-level -virtual-pixel tile -shade 120x35 -auto-level \
  -virtual-pixel tile -blur 0x0.5 "$tmp/leather-relief.png"
grain "$tmp/leather-relief.png" 0.4 "$tmp/leather.png"
cwebp -quiet -q 75 -alpha_q 85 "$tmp/leather.png" -o "$out/leather-grain.webp"

# Band grain: a 56 × 216 strip of vertical fibres, repeated down the band.
"$CONVERT" -seed 31 -size 56x216 xc:gray50 +noise Gaussian -colorspace Gray \
  -virtual-pixel tile -motion-blur 0x18+90 -auto-level "$tmp/band-relief.png"
grain "$tmp/band-relief.png" 0.4 "$tmp/band.png"
"$CONVERT" "$tmp/band.png" -strip -define png:exclude-chunks=date,time "PNG32:$out/band-grain.png"

# Cover frame ornaments (Oxblood): a double rule with corner flourishes, drawn in a pale stamp
# colour on transparency; the bottom ornament is the top one turned over.
ink='#e6d3a8'
"$CONVERT" -size 600x72 xc:none -stroke "$ink" -fill none -strokewidth 2 \
  -draw "line 40,60 560,60" -strokewidth 1 -draw "line 56,52 544,52" \
  -strokewidth 2 -draw "path 'M 40 60 C 40 30, 18 22, 10 40 C 4 54, 22 64, 30 50'" \
  -draw "path 'M 560 60 C 560 30, 582 22, 590 40 C 596 54, 578 64, 570 50'" \
  -strokewidth 1.5 -draw "path 'M 300 52 C 286 34, 262 34, 250 44 M 300 52 C 314 34, 338 34, 350 44'" \
  -fill "$ink" -stroke none -draw "circle 300,30 300,25" -draw "circle 240,46 240,43.5" -draw "circle 360,46 360,43.5" \
  "$tmp/frame-top.png"
"$CONVERT" "$tmp/frame-top.png" -flip "$tmp/frame-bottom.png"
cwebp -quiet -lossless "$tmp/frame-top.png" -o "$out/frame-top.webp"
cwebp -quiet -lossless "$tmp/frame-bottom.png" -o "$out/frame-bottom.webp"

# Logo: an evening sun setting on a ruled line, 96 × 96 on transparency.
"$CONVERT" -size 96x96 xc:none \
  -fill '#e5c7b1' -stroke none -draw "path 'M 22 60 A 26 26 0 0 1 74 60 Z'" \
  -fill none -stroke '#f2e7da' -strokewidth 5 -draw "line 10,62 86,62" \
  -strokewidth 3 -draw "line 24,74 72,74" -strokewidth 2 -draw "line 36,84 60,84" \
  "$tmp/logo.png"
cwebp -quiet -lossless "$tmp/logo.png" -o "$out/logo.webp"

ls -l "$out"
