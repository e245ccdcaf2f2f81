#!/usr/bin/env bash
# Draws the program's icons from the interface's logo (web/src/assets/logo.webp): the logo on a
# rounded dark tile, as PNG at 48, 128 and 256 px, an ICO (16 to 256 px) and an ICNS (128 to
# 512 px). The results are committed in icons/; run this again only when the logo changes.
# Needs ImageMagick, dwebp (webp) and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
out=icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
im=/usr/bin/convert

dwebp -quiet web/src/assets/logo.webp -o "$work/logo.png"

# The tile at 1024 px: the desk's dark colour with a soft top light, corners rounded at 22 %;
# the logo, trimmed to its drawing, fills 64 % of its width a little above the middle.
size=1024
"$im" -size ${size}x${size} xc:none \
  -fill '#1d191f' -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) 225,225" \
  \( -size ${size}x${size} radial-gradient:'#3a3038'-'#1d191f' \) -compose src-in -composite \
  "$work/tile.png"
"$im" "$work/logo.png" -trim +repage -filter Lanczos -resize $((size * 64 / 100))x "$work/mark.png"
"$im" "$work/tile.png" "$work/mark.png" -gravity center -geometry +0-$((size / 40)) -compose over -composite \
  "$work/icon-1024.png"

for px in 16 32 48 128 256 512; do
  "$im" "$work/icon-1024.png" -filter Lanczos -resize ${px}x${px} -strip "PNG32:$work/icon-$px.png"
done
for px in 48 128 256; do
  cp "$work/icon-$px.png" "$out/vesperline-$px.png"
done
"$im" "$work"/icon-{16,32,48,256}.png "$out/vesperline.ico"

# ICNS: the 'icns' header, then one PNG entry per size (ic07 128, ic08 256, ic09 512 px).
python3 - "$work" "$out/vesperline.icns" <<'PY'
import struct, sys
work, target = sys.argv[1], sys.argv[2]
entries = b""
for kind, px in ((b"ic07", 128), (b"ic08", 256), (b"ic09", 512)):
    data = open(f"{work}/icon-{px}.png", "rb").read()
    entries += kind + struct.pack(">I", 8 + len(data)) + data
open(target, "wb").write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)
PY
echo "icons: wrote $(ls "$out" | tr '\n' ' ')"
