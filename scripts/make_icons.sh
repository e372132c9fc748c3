#!/usr/bin/env bash
# Renders the program icon resources/kobarin.svg into the PNG sizes the desktop's icon
# theme wants. The PNGs are kept in the repository; run this again after editing the SVG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (package librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" \
    --output "$root/resources/icons/kobarin-$size.png" "$root/resources/kobarin.svg"
done
