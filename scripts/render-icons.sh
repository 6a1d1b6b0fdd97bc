#!/usr/bin/env bash
# Renders the committed PNG icons from the SVG, after the SVG changes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh librsvg2-bin
svg=data/icons/calculator.svg
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$svg" --output "data/icons/${size}.png"
done
# The copy compiled into the program, as pixels.
scripts/icon-pixels.py
echo "rendered data/icons/{16,32,48,64,128,256}.png and window/AppIconPixels.h"
