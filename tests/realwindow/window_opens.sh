#!/usr/bin/env bash
# The real program on a real X server: its window appears with its caption,
# at its place and size, with its icon and resizable, and a Traditional Chinese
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
# No window manager runs here, so the window is its client area: the layout's
# size, at the stored place.
if [ "${WIDTH}x${HEIGHT}" != 284x333 ] || [ "$X,$Y" != 194,108 ]; then
    echo "FAIL: the window opened at ${WIDTH}x${HEIGHT}+$X+$Y, not 284x333+194+108"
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
# Resizable: a minimum size below the window's, and no maximum that holds it
# at its size.
hints=$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" WM_NORMAL_HINTS)
minimum=$(sed -n 's/^.*program specified minimum size: \(.*\)$/\1/p' <<<"$hints")
maximum=$(sed -n 's/^.*program specified maximum size: \(.*\)$/\1/p' <<<"$hints")
echo "size hints: minimum ${minimum:-none}, maximum ${maximum:-none}"
if [ "$minimum" = "$maximum" ] || [ "${minimum:-284 by 333}" = "284 by 333" ]; then
    echo "FAIL: the window cannot be resized"
    exit 1
fi
echo "PASS: the calculator window opened at its place, with its icon, resizable"
