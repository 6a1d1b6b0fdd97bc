# Shared by the real-window tests: a private Xvfb display, torn down on exit.
# Exit code 77 tells ctest the test was skipped; under CI nothing skips, as a
# skipped test there is a test that is not there.

# Skips the test, or under CI fails it: skip_or_fail REASON
skip_or_fail() {
    if [ -n "${CI:-}" ]; then
        echo "FAIL: $1 (CI is set, so this does not skip)"
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

# Runs COMMAND until it succeeds, for at most SECONDS by the clock, however
# slowly each try runs on a loaded machine; fails once the deadline passes.
#   retry_until SECONDS COMMAND [ARGUMENT...]
retry_until() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Sets WINDOW to the first visible window that `xdotool search` finds with
# these arguments. One try: a window that vanishes while xdotool walks the
# tree makes it die on an X error, so callers retry (find_window).
visible_window() {
    WINDOW=$(timeout 10 env LC_ALL=C.UTF-8 xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)
    [ -n "$WINDOW" ]
}

# Sets WINDOW as visible_window does, trying until SECONDS have passed.
#   find_window SECONDS SEARCH_ARGUMENT...
find_window() {
    local seconds="$1"
    shift
    retry_until "$seconds" visible_window "$@"
}

# Gives WINDOW the keyboard focus and waits until it has it, retrying
# through X errors for up to 20 s.
focus_window() { retry_until 20 timeout 5 env LC_ALL=C.UTF-8 xdotool windowfocus --sync "$1" 2>/dev/null; }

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
    command -v Xvfb >/dev/null || skip_or_fail "Xvfb is not installed"
    guard_the_test
    trap stop_all EXIT
    XVFB_ARGUMENTS=("$@")
    start_display || skip_or_fail "Xvfb could not start"
    # The calculator's history and settings go to folders of the test's own.
    DATA_HOME=$(mktemp -d)
    export XDG_DATA_HOME="$DATA_HOME"
    export XDG_CONFIG_HOME="$DATA_HOME/config"
}

display_answers() { timeout 5 xdpyinfo >/dev/null 2>&1; }

# Starts the display start_xvfb was asked for (XVFB_ARGUMENTS), or fails.
# Many tests start and stop displays at once: a server going away can take
# the socket of a number a new one has just claimed. A display that does not
# answer is given up and another started.
start_display() {
    local attempt
    for attempt in 1 2 3; do
        launch_xvfb "${XVFB_ARGUMENTS[@]}" || continue
        # A server that wants a cookie cannot be asked without one.
        [[ " ${XVFB_ARGUMENTS[*]} " == *" -auth "* ]] && return 0
        retry_until 10 display_answers && return 0
        stop_display
    done
    return 1
}

stop_display() {
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
}

# One Xvfb on a free display number; sets XVFB_PID and DISPLAY, or fails.
launch_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    xvfb_ready() { [ -s "$fdfile" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }
    retry_until 30 xvfb_ready || true
    if ! [ -s "$fdfile" ]; then
        rm -f "$fdfile"
        XVFB_PID=""
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
}

stop_all() {
    # (Either may have ended already; under set -e a failed kill here would
    # replace the test's exit status.)
    [ -n "${APP_PID:-}" ] && { kill "$APP_PID" 2>/dev/null || true; }
    [ -n "${XVFB_PID:-}" ] && { kill "$XVFB_PID" 2>/dev/null || true; }
    wait 2>/dev/null || true
    [ -n "${DATA_HOME:-}" ] && rm -rf "$DATA_HOME"
    return 0
}

# Whether the calculator (APP_PID) still runs, or the status it ended
# with: what a missing window says about why it is missing.
app_state() {
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "the calculator is still running"
    else
        local status=0
        wait "$APP_PID" 2>/dev/null || status=$?
        echo "the calculator ended with status $status"
        if [ -s "${DATA_HOME:-}/calculator.stderr" ]; then
            echo "its last words:"
            tail -n 5 "$DATA_HOME/calculator.stderr"
        fi
    fi
}

# Starts the calculator and sets WINDOW to its window id once it is mapped.
start_calculator() {
    # What it says is kept, for a start that fails to say why.
    local said=/dev/null
    [ -n "${DATA_HOME:-}" ] && said="$DATA_HOME/calculator.stderr"
    local attempt
    for attempt in 1 2 3; do
        "$1" </dev/null >/dev/null 2>"$said" &
        APP_PID=$!
        WINDOW=""
        window_or_ended() { visible_window --classname '^calculator$' || ! kill -0 "$APP_PID" 2>/dev/null; }
        retry_until 60 window_or_ended || true
        [ -n "$WINDOW" ] && break
        # The display, not the calculator, failed: it is started again if it
        # no longer answers (see start_display), and the calculator with it.
        if [ "$attempt" -lt 3 ] && grep -q "could not connect to display" "$said" 2>/dev/null &&
            ! kill -0 "$APP_PID" 2>/dev/null; then
            echo "the calculator could not connect to $DISPLAY; starting it again"
            if ! display_answers; then
                stop_display
                start_display || skip_or_fail "Xvfb could not start"
            fi
            continue
        fi
        echo "FAIL: no calculator window appeared ($(app_state))"
        exit 1
    done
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
    focus_window "$WINDOW"
    xdo type --delay 40 "$keys"
    xdo key --clearmodifiers ctrl+c
    holds_expected() {
        copied=$(timeout 2 xclip -selection clipboard -o 2>/dev/null) && [ "$copied" = "$expected" ]
    }
    retry_until 5 holds_expected || true
    printf '%s' "$copied"
}
