# Shared by the tests that show windows under Wine: a private Xvfb display
# and a Wine server of their own for the prefix in $WINEPREFIX, so Wine's
# desktop process belongs to this display. Both end with the test, however
# it ends. The tests of this kind take turns (a ctest resource lock).
source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/toolchains/wine-locale.sh"
export WINEDEBUG=-all
WINESERVER=/usr/lib/wine/wineserver64

stop_wine() {
    if [ -n "${APP_PID:-}" ]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
        APP_PID=""
    fi
    "$WINESERVER" -k 2>/dev/null || true
    stop_all
}

# Sets WINEPREFIX to $1 (created the first time) and DISPLAY to a new Xvfb.
start_wine_display() {
    WINEPREFIX="$(realpath -m "$1")"
    export WINEPREFIX
    start_xvfb
    trap stop_wine EXIT
    trap 'exit 1' INT TERM
    # A server left from an earlier test would still hold the old display.
    "$WINESERVER" -k 2>/dev/null || true
    "$(dirname "${BASH_SOURCE[0]}")/prepare_prefix.sh" "$WINEPREFIX" >/dev/null
    # (It may be running already, from wineboot.)
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
}
