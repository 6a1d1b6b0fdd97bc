#!/usr/bin/env bash
# The real program on a real X server: its window appears with its caption,
# at its size, with its icon and fixed size hints, and a Traditional Chinese
# font is there to draw the captions.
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
# The window's icon reaches the window manager (_NET_WM_ICON) just after the
# first paint, in every size the program carries.
sizes=""
icon_sizes() {
    sizes=$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x \([0-9]*\)):.*$/\1x\2/p' |
        tr '\n' ' ')
    [ -n "$sizes" ]
}
retry_until 10 icon_sizes || true
echo "_NET_WM_ICON sizes: ${sizes:-none}"
for size in 16x16 32x32 48x48 64x64; do
    [[ " $sizes" == *" $size "* ]] || { echo "FAIL: the window's icon has no $size image"; exit 1; }
done
# A fixed size: the minimum and maximum size hints are the same.
hints=$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" WM_NORMAL_HINTS)
minimum=$(sed -n 's/^.*program specified minimum size: \(.*\)$/\1/p' <<<"$hints")
maximum=$(sed -n 's/^.*program specified maximum size: \(.*\)$/\1/p' <<<"$hints")
echo "size hints: minimum ${minimum:-none}, maximum ${maximum:-none}"
if [ -z "$minimum" ] || [ "$minimum" != "$maximum" ]; then
    echo "FAIL: the window can be resized"
    exit 1
fi
echo "PASS: the calculator window opened, with its icon and a fixed size"
