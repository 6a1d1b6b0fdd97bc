#!/usr/bin/env bash
# Displays that fail in the ways the start-up must report in one line, and a
# start with stderr closed that must still give a working window:
#   - a display that accepts the connection and never answers;
#   - an X server that refuses access (no authorization cookie);
#   - stderr closed, with a warning held back until the window opens.
set -uo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# What starts before the first Xvfb is guarded too.
guard_the_test
LISTENER_PID=""
stop_listener() { [ -n "$LISTENER_PID" ] && kill "$LISTENER_PID" 2>/dev/null; }
trap 'stop_listener; stop_all' EXIT

# Runs the calculator in a clean environment; sets STATUS and ERR (stderr).
run_start() {
    local err_file
    err_file=$(mktemp)
    env -i PATH="$PATH" HOME="${HOME:-/tmp}" "$@" timeout 30 "$calculator" \
        </dev/null >/dev/null 2>"$err_file"
    STATUS=$?
    ERR=$(cat "$err_file")
    ERR_LINES=$(wc -l <"$err_file")
    rm -f "$err_file"
}

expect_one_line() {
    local name="$1" pattern="$2"
    if [ "$STATUS" -eq 1 ] && [ "$ERR_LINES" -eq 1 ] && grep -Eq "$pattern" <<<"$ERR"; then
        echo "ok   $name"
    else
        fail "$name: exit $STATUS, stderr: $ERR"
    fi
}

# A display that never answers: the watchdog ends the start, at the wait
# set by the variable and at the default of 10 seconds.
number_file=$(mktemp)
/usr/bin/python3 "$here/silent_display.py" >"$number_file" &
LISTENER_PID=$!
retry_until 10 test -s "$number_file" || true
number=$(head -n1 "$number_file")
rm -f "$number_file"
silent="^calculator: cannot open the window: display 127\.0\.0\.1:$number did not answer within"
run_start DISPLAY="127.0.0.1:$number" CALCULATOR_DISPLAY_TIMEOUT=2
expect_one_line "silent display, CALCULATOR_DISPLAY_TIMEOUT=2" "$silent 2 s; .*CALCULATOR_DISPLAY_TIMEOUT"
run_start DISPLAY="127.0.0.1:$number"
expect_one_line "silent display, the default wait" "$silent 10 s; "
stop_listener
LISTENER_PID=""

# An X server that wants a cookie the client does not have.
cookies=$(mktemp)
xauth -q -f "$cookies" add :0 . "$(mcookie)"
start_xvfb -auth "$cookies"
run_start DISPLAY="$DISPLAY"
expect_one_line "X server refuses access" \
    "^calculator: cannot open the window: the X server of display $DISPLAY refused access"
stop_all
XVFB_PID=""
rm -f "$cookies"

# stderr closed: the X connection must not take its place, or the held-back
# warning (no XDG_RUNTIME_DIR) is written into the X protocol stream and the
# window no longer takes keys. Typed 1+2= and Ctrl+C must put 3 on the
# clipboard.
start_xvfb
start_calculator --stderr-closed env -u XDG_RUNTIME_DIR "$calculator"
copied=$(type_and_copy "1+2=" 3)
if [ "$copied" = 3 ]; then echo "ok   stderr closed: the window calculates and copies 3"
else fail "stderr closed: the clipboard holds '$copied', not 3"; fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every hostile display case"
