#!/usr/bin/env bash
# Refreshes docs/steps-beside.png: the real calculator on Xvfb after typing
# (1+2)*3= and pressing F2, with its steps window beside it, captured from
# the screen and cut to the two windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh imagemagick x11-apps
scripts/build.sh default
. tests/realwindow/xvfb.sh
start_xvfb
start_calculator build/default/app/calculator
CALCULATOR_WINDOW=$WINDOW
focus_window "$WINDOW"
xdo type --delay 40 '(1+2)*3='
xdo key --clearmodifiers F2
find_window 30 --name '^運算步驟$' || { echo "FAIL: no steps window after F2"; exit 1; }
STEPS_WINDOW=$WINDOW
# The box around both windows, from their places on the screen.
read -r left top right bottom < <(
    for window in $CALCULATOR_WINDOW $STEPS_WINDOW; do
        eval "$(xdo getwindowgeometry --shell "$window")"
        echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
    done | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
                { if ($1 < l) l = $1; if ($2 < t) t = $2; if ($3 > r) r = $3; if ($4 > b) b = $4 }
                END { print l, t, r, b }')
# Wait until the steps window has painted its last row.
sleep 0.5
xwd -silent -root | convert xwd:- -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    docs/steps-beside.png
echo "wrote docs/steps-beside.png"
