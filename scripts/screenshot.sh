#!/usr/bin/env bash
# Refreshes docs/calculator.png: the real window on Xvfb after typing a
# calculation, captured with xwd.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh imagemagick x11-apps
scripts/build.sh default
. tests/realwindow/xvfb.sh
start_xvfb
start_calculator build/default/app/calculator
xdo windowfocus --sync "$WINDOW"
xdo type --delay 40 '(1+2)*3='
sleep 0.5
xwd -silent -id "$WINDOW" | convert xwd:- docs/calculator.png
echo "wrote docs/calculator.png"
