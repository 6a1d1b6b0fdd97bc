#!/usr/bin/env bash
# Refreshes the screenshots in docs/ from the real window on Xvfb, captured
# with xwd: calculator.png after typing a calculation, window-smaller.png and
# window-larger.png resized, and help-beside.png with F1's help beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh imagemagick x11-apps
scripts/build.sh default
. tests/realwindow/xvfb.sh
# Room for the help beside the calculator, as on a laptop's screen.
start_xvfb -screen 0 1280x900x24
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

# The help and the calculator side by side, cut from the whole screen.
focus_window "$calculator"
xdo key F1
# The calculator's other window: the help.
help_window() {
    local window
    for window in $(xdo search --onlyvisible --classname '^calculator$' 2>/dev/null); do
        if [ "$window" != "$calculator" ]; then
            help="$window"
            return 0
        fi
    done
    return 1
}
retry_until 20 help_window
retry_until 20 settled "$help"
left=$(xdo getwindowgeometry --shell "$calculator")
eval "$left"
x1=$X y1=$Y x2=$((X + WIDTH)) y2=$((Y + HEIGHT))
right=$(xdo getwindowgeometry --shell "$help")
eval "$right"
x1=$((X < x1 ? X : x1)) y1=$((Y < y1 ? Y : y1))
x2=$((X + WIDTH > x2 ? X + WIDTH : x2)) y2=$((Y + HEIGHT > y2 ? Y + HEIGHT : y2))
xwd -silent -root | convert xwd:- -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage \
    docs/help-beside.png
echo "wrote docs/calculator.png, docs/window-smaller.png, docs/window-larger.png," \
    "docs/help-beside.png"
