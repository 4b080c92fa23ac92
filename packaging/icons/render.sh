#!/usr/bin/env bash
# Renders the icon's PNG sizes from orlenta.svg (rsvg-convert, librsvg2-bin); run after editing it.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" orlenta.svg -o "orlenta-$size.png"
done
