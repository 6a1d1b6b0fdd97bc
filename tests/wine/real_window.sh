#!/usr/bin/env bash
# calculator.exe in a real window under Wine on a private Xvfb display: keys
# typed with xdotool, the result copied with Ctrl+C and read from the X
# clipboard (Wine shares it).
#   real_window.sh CALCULATOR_EXE WINEPREFIX
set -euo pipefail
exe="$1"
source "$(dirname "$0")/wine_display.sh"
start_wine_display "$2"

# Found by its process, its class and its title read as UTF-8
# (_NET_WM_NAME): Wine writes the legacy WM_NAME in the caller's locale, and
# maps windows of its own of the same class while it starts.
start_calculator --wine /usr/lib/wine/wine64 "$exe"
focus_window "$WINDOW"
xdo type --delay 50 '(1+2)*3.5='
# Ctrl+C again until the result is there: the keys may still be on their way.
printf '' | xclip -selection clipboard
copied=""
copies_result() {
    xdo key --delay 50 ctrl+c
    copied=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$copied" = "10.5" ]
}
retry_until 20 copies_result || true
if [ "$copied" != "10.5" ]; then
    echo "FAIL: typing (1+2)*3.5= and Ctrl+C copied '$copied', not 10.5"
    exit 1
fi
if [ -n "${CALC_SCREENSHOT:-}" ]; then
    import -window "$WINDOW" "$CALC_SCREENSHOT"
fi
echo "PASS: (1+2)*3.5= gives 10.5 in calculator.exe under Wine"
