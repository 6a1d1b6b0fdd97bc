#!/usr/bin/env bash
# Refreshes docs/calculator.png: the real window on Xvfb after typing a
# calculation, captured with xwd; then docs/help-beside.png and
# docs/settings-beside.png, the help and the settings window beside it, on a
# laptop's 1366 × 768 screen cut to the windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh imagemagick x11-apps
scripts/build.sh default
. tests/realwindow/xvfb.sh
start_xvfb -br -screen 0 1366x768x24
start_calculator build/default/app/calculator
xdo windowfocus --sync "$WINDOW"
xdo type --delay 40 '(1+2)*3='
sleep 0.5
xwd -silent -id "$WINDOW" | convert xwd:- docs/calculator.png
echo "wrote docs/calculator.png"

CALCULATOR_WINDOW=$WINDOW
xdo key --clearmodifiers F1
find_window 20 --name '^說明$'
HELP_WINDOW=$WINDOW
sleep 0.5
xwd -silent -root | convert xwd:- -trim +repage docs/help-beside.png
echo "wrote docs/help-beside.png"
focus_window "$HELP_WINDOW"
xdo key --clearmodifiers ctrl+w
focus_window "$CALCULATOR_WINDOW"
xdo key --clearmodifiers ctrl+comma
find_window 20 --name '^設定$'
sleep 0.5
xwd -silent -root | convert xwd:- -trim +repage docs/settings-beside.png
echo "wrote docs/settings-beside.png"
