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

# Display numbers are handed out through locks in one folder that every test
# run on this machine shares, whichever clone it runs from. A number's lock
# is held from before its server starts until the server and everything else
# the test started have ended (they inherit the lock's descriptor), so no
# other test can start a server on it while one of ours is still there, or
# going away and unlinking its socket.
DISPLAY_LOCKS=/tmp/.calculator-test-displays
DISPLAY_NUMBERS_FROM=100
DISPLAY_NUMBERS=800

# Claims a display number for this test, once; sets DISPLAY_NUMBER and keeps
# the lock open on DISPLAY_LOCK_FD.
claim_display_number() {
    [ -n "${DISPLAY_NUMBER:-}" ] && return 0
    mkdir -p "$DISPLAY_LOCKS" 2>/dev/null && chmod 1777 "$DISPLAY_LOCKS" 2>/dev/null
    local first=$((RANDOM % DISPLAY_NUMBERS)) i number fd
    for ((i = 0; i < DISPLAY_NUMBERS; i++)); do
        number=$((DISPLAY_NUMBERS_FROM + (first + i) % DISPLAY_NUMBERS))
        # A server of some other program's may hold it, locked its own way.
        [ -e "/tmp/.X$number-lock" ] && continue
        # Opened for reading, which flock needs no more than, so that the
        # lock files of other users serve every user.
        [ -e "$DISPLAY_LOCKS/$number" ] || : 2>/dev/null >>"$DISPLAY_LOCKS/$number" || true
        { exec {fd}<"$DISPLAY_LOCKS/$number"; } 2>/dev/null || continue
        if flock -n "$fd"; then
            DISPLAY_NUMBER=$number
            DISPLAY_LOCK_FD=$fd
            return 0
        fi
        exec {fd}>&-
    done
    return 1
}

# Gives up the claimed number, for one another server holds (not ours).
release_display_number() {
    [ -n "${DISPLAY_LOCK_FD:-}" ] && exec {DISPLAY_LOCK_FD}>&-
    DISPLAY_NUMBER=""
    DISPLAY_LOCK_FD=""
}

# Starts the display start_xvfb was asked for (XVFB_ARGUMENTS), or fails. A
# server that does not come up or does not answer is stopped and started
# again on the same number, which stays ours.
start_display() {
    local attempt
    for attempt in 1 2 3 4 5; do
        claim_display_number || return 1
        if ! launch_xvfb "${XVFB_ARGUMENTS[@]}"; then
            # Another program's server on this number, or ours failed: a
            # fresh number next time.
            release_display_number
            continue
        fi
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
    unset CALC_TEST_XVFB_PID
}

# One Xvfb on the claimed number; sets XVFB_PID and DISPLAY once it listens,
# or fails.
launch_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    # -noreset: a server resets when its last client leaves (a display check,
    # a killed calculator), and a client that connects meanwhile is refused.
    Xvfb ":$DISPLAY_NUMBER" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp "$@" \
        3>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    xvfb_ready() { [ -s "$fdfile" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }
    retry_until 30 xvfb_ready || true
    if ! [ -s "$fdfile" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        rm -f "$fdfile"
        stop_display
        return 1
    fi
    rm -f "$fdfile"
    export DISPLAY=":$DISPLAY_NUMBER"
    # The calculator's start helper tells a server that ended by this.
    export CALC_TEST_XVFB_PID="$XVFB_PID"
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

# Starts the calculator and sets WINDOW to its window id once it is mapped:
#   start_calculator [--stderr-closed] [--wine] COMMAND [ARGUMENT...]
# COMMAND is the calculator, or a command that execs it (env ..., and with
# --wine Wine running calculator.exe, which is slower to start). When no
# window comes, calculator_window.py tells a display that failed (its server
# ended or no longer answers), which is started again on the same number with
# the calculator, from a calculator that failed, which fails the test.
start_calculator() {
    local stderr_closed="" wait=(60)
    [ "$1" = "--stderr-closed" ] && { stderr_closed=1; shift; }
    [ "$1" = "--wine" ] && { wait=(90 '^calculator\.exe$' 計算機); shift; }
    # What it says is kept, for a start that fails to say why.
    local said=/dev/null
    [ -n "${DATA_HOME:-}" ] && said="$DATA_HOME/calculator.stderr"
    local attempt verdict status
    for attempt in 1 2 3; do
        if [ -n "$stderr_closed" ]; then
            "$@" </dev/null >/dev/null 2>&- &
        else
            "$@" </dev/null >/dev/null 2>"$said" &
        fi
        APP_PID=$!
        status=0
        verdict=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/calculator_window.py" \
            "$APP_PID" "${wait[@]}") ||
            status=$?
        if [ "$status" -eq 0 ]; then
            WINDOW="$verdict"
            break
        fi
        if [ "$status" -eq 3 ] && [ "$attempt" -lt 3 ]; then
            echo "$verdict; starting it and the calculator again"
            kill "$APP_PID" 2>/dev/null || true
            wait "$APP_PID" 2>/dev/null || true
            stop_display
            start_display || skip_or_fail "Xvfb could not start"
            continue
        fi
        echo "FAIL: no calculator window appeared: $verdict"
        app_state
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
