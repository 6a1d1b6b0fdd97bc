# Shared by the real-window tests: a private Xvfb display, torn down on exit.
# Exit code 77 tells ctest the test was skipped.

# Everything the test starts from here on carries a token of its own in its
# environment; once this shell is gone, however it ended (a runner's timeout
# kills it with SIGKILL, and no trap runs), a watcher kills whatever carries
# the token. The watcher is started in a subshell that exits at once, so it
# is no descendant of the test and outlives a kill of the test's tree.
guard_the_test() {
    [ -n "${CALC_TEST_TOKEN:-}" ] && return
    local token
    token="calculator-test-$$-$(date +%s%N)-$RANDOM"
    (setsid "$(dirname "${BASH_SOURCE[0]}")/reap_when_gone.sh" "$$" "$token" \
        </dev/null >/dev/null 2>&1 &)
    export CALC_TEST_TOKEN="$token"
}

# The X tools read titles in their locale's character set; C.UTF-8 is built
# into Debian's C library, so this needs no generated locale. The calculator
# keeps the caller's locale.
xdo() { LC_ALL=C.UTF-8 xdotool "$@"; }

# The window's title as window managers show it (_NET_WM_NAME, UTF-8). The
# legacy WM_NAME is written in the caller's locale and in the C locale holds
# no Chinese, so windows are found by class and their title read here.
window_title() {
    LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Starts Xvfb; arguments go to Xvfb (-auth FILE ...).
start_xvfb() {
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed"
        exit 77
    fi
    guard_the_test
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$fdfile" 2>/dev/null &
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
    # The calculator's history and settings go to folders of the test's own.
    DATA_HOME=$(mktemp -d)
    export XDG_DATA_HOME="$DATA_HOME"
    export XDG_CONFIG_HOME="$DATA_HOME/config"
}

stop_all() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
    [ -n "${DATA_HOME:-}" ] && rm -rf "$DATA_HOME"
    return 0
}

# Starts the calculator and sets WINDOW to its window id once it is mapped.
start_calculator() {
    "$1" </dev/null >/dev/null 2>&1 &
    APP_PID=$!
    WINDOW=$(timeout 20 env LC_ALL=C.UTF-8 xdotool search --sync --onlyvisible --classname '^calculator$' | head -n1) || true
    if [ -z "$WINDOW" ]; then
        echo "FAIL: no calculator window appeared"
        exit 1
    fi
    local title
    title=$(window_title "$WINDOW")
    if [ "$title" != "計算機" ]; then
        echo "FAIL: the window is titled '$title', not 計算機"
        exit 1
    fi
}

# Types `keys` into WINDOW, copies with Ctrl+C, and waits up to 5 s for the
# clipboard to hold `expected`; prints what it last held.
type_and_copy() {
    local keys="$1" expected="$2" copied=""
    xdo windowfocus --sync "$WINDOW"
    xdo type --delay 40 "$keys"
    xdo key --clearmodifiers ctrl+c
    for _ in $(seq 50); do
        copied=$(timeout 2 xclip -selection clipboard -o 2>/dev/null) && [ "$copied" = "$expected" ] && break
        sleep 0.1
    done
    printf '%s' "$copied"
}
