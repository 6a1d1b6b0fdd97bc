#!/usr/bin/env bash
# Refreshes the screenshots in docs/ from the real window on Xvfb, captured
# with xwd: calculator.png after typing a calculation, window-smaller.png and
# window-larger.png resized, and help-beside.png and settings-beside.png with
# F1's help and the settings window beside it, on a laptop's 1366 × 768
# screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh imagemagick x11-apps
scripts/build.sh default
. tests/realwindow/xvfb.sh
start_xvfb -screen 0 1366x768x24
start_calculator build/default/app/calculator
calculator="$WINDOW"

# Waits until the window's size is WIDTHxHEIGHT, as the X server says.
has_size() {
    local geometry
    geometry=$(xdo getwindowgeometry --shell "$calculator" 2>/dev/null) || return 1
    eval "$geometry"
    [ "${WIDTH}x${HEIGHT}" = "$1" ]
}
# Waits until a paint of the window has settled: two captures a moment
# apart that are the same.
settled() {
    local first second
    first=$(xwd -silent -id "$1" | md5sum)
    sleep 0.2
    second=$(xwd -silent -id "$1" | md5sum)
    [ "$first" = "$second" ]
}
capture() { retry_until 20 settled "$1" && xwd -silent -id "$1" | convert xwd:- "$2"; }

focus_window "$calculator"
xdo type --delay 40 '(1+2)*3='
capture "$calculator" docs/calculator.png

original=$(xdo getwindowgeometry --shell "$calculator")
eval "$original"
original_size="${WIDTH}x${HEIGHT}"
for shot in smaller:220x260 larger:420x480; do
    name="${shot%%:*}"
    size="${shot#*:}"
    xdo windowsize "$calculator" "${size%x*}" "${size#*x}"
    retry_until 20 has_size "$size"
    capture "$calculator" "docs/window-$name.png"
done
xdo windowsize "$calculator" "${original_size%x*}" "${original_size#*x}"
retry_until 20 has_size "$original_size"

# The calculator's other window, titled `1`: sets OTHER.
other_window() {
    local window
    for window in $(xdo search --onlyvisible --classname '^calculator$' 2>/dev/null); do
        if [ "$window" != "$calculator" ] && [ "$(window_title "$window")" = "$1" ]; then
            OTHER="$window"
            return 0
        fi
    done
    return 1
}
# The calculator and its other window side by side, cut from the whole
# screen into `1`.
capture_beside() {
    retry_until 20 settled "$OTHER"
    local left right x1 y1 x2 y2
    left=$(xdo getwindowgeometry --shell "$calculator")
    eval "$left"
    x1=$X y1=$Y x2=$((X + WIDTH)) y2=$((Y + HEIGHT))
    right=$(xdo getwindowgeometry --shell "$OTHER")
    eval "$right"
    x1=$((X < x1 ? X : x1)) y1=$((Y < y1 ? Y : y1))
    x2=$((X + WIDTH > x2 ? X + WIDTH : x2)) y2=$((Y + HEIGHT > y2 ? Y + HEIGHT : y2))
    xwd -silent -root | convert xwd:- -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$1"
}

focus_window "$calculator"
xdo key F1
retry_until 20 other_window 說明
capture_beside docs/help-beside.png
focus_window "$OTHER"
xdo key --clearmodifiers ctrl+w
no_help() { ! other_window 說明; }
retry_until 20 no_help

focus_window "$calculator"
xdo key --clearmodifiers ctrl+comma
retry_until 20 other_window 設定
capture_beside docs/settings-beside.png
echo "wrote docs/calculator.png, docs/window-smaller.png, docs/window-larger.png," \
    "docs/help-beside.png, docs/settings-beside.png"
