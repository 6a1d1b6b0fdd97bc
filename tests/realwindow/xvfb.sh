# Shared by the real-window tests: a private Xvfb display, torn down on exit.
# Exit code 77 tells ctest the test was skipped.

start_xvfb() {
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed"
        exit 77
    fi
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    trap stop_all EXIT
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "SKIP: Xvfb could not start"
        exit 77
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
}

stop_all() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
}

# Starts the calculator and sets WINDOW to its window id once it is mapped.
start_calculator() {
    "$1" </dev/null >/dev/null 2>&1 &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^計算機$' | head -n1) || true
    if [ -z "$WINDOW" ]; then
        echo "FAIL: no window titled 計算機 appeared"
        exit 1
    fi
}
