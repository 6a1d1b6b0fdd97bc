#!/usr/bin/env bash
# The real program on a real X server: its window appears with its caption,
# at its size, and a Traditional Chinese font is there to draw the captions.
set -euo pipefail
calculator="$1"
. "$(dirname "$0")/xvfb.sh"

if ! fc-list :lang=zh-tw family | grep -q .; then
    echo "FAIL: no font with Traditional Chinese glyphs; the captions would show as boxes"
    exit 1
fi
start_xvfb
start_calculator "$calculator"
eval "$(xdo getwindowgeometry --shell "$WINDOW")"
echo "window $WINDOW: ${WIDTH}x${HEIGHT} at $X,$Y"
if [ "$WIDTH" -lt 250 ] || [ "$HEIGHT" -lt 300 ]; then
    echo "FAIL: window too small to show its controls"
    exit 1
fi
echo "PASS: the calculator window opened"
