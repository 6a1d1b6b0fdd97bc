#!/usr/bin/env bash
# calculator.exe in a real window under Wine on a private Xvfb display: keys
# typed with xdotool, the result copied with Ctrl+C and read from the X
# clipboard (Wine shares it).
#   real_window.sh CALCULATOR_EXE WINEPREFIX
set -euo pipefail
exe="$1"
source "$(dirname "$0")/wine_display.sh"
start_wine_display "$2"

/usr/lib/wine/wine64 "$exe" </dev/null >"${CALC_WINE_LOG:-/dev/null}" 2>&1 &
APP_PID=$!
WINDOW=$(timeout 60 env LC_ALL=C.UTF-8 xdotool search --sync --onlyvisible --name '^計算機$' | head -n1) || true
[ -n "$WINDOW" ] || { echo "FAIL: no window titled 計算機 appeared"; exit 1; }

xdo windowfocus --sync "$WINDOW"
xdo type --delay 50 '(1+2)*3.5='
sleep 0.5
printf '' | xclip -selection clipboard
xdo key --delay 50 ctrl+c
for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$copied" ] && break
    sleep 0.1
done
if [ "$copied" != "10.5" ]; then
    echo "FAIL: typing (1+2)*3.5= and Ctrl+C copied '$copied', not 10.5"
    exit 1
fi
if [ -n "${CALC_SCREENSHOT:-}" ]; then
    import -window "$WINDOW" "$CALC_SCREENSHOT"
fi
echo "PASS: (1+2)*3.5= gives 10.5 in calculator.exe under Wine"
