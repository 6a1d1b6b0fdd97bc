#!/usr/bin/env bash
# A record waiting for another calculator's lock is saved however a desktop
# session ends the calculator: SIGTERM, SIGHUP (a logout) or its display
# going away, as well as by Ctrl+Q.
#   ending_signals.sh CALCULATOR
set -euo pipefail
calculator="$1"
. "$(dirname "$0")/xvfb.sh"
command -v flock >/dev/null || skip_or_fail "flock is not installed"
command -v python3 >/dev/null || skip_or_fail "python3 is not installed"
command -v xclip >/dev/null || skip_or_fail "xclip is not installed"
start_xvfb
history="$XDG_DATA_HOME/calculator/history.txt"
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; stop_all' EXIT

failures=0
for way in quit TERM HUP display; do
    if [ -z "${XVFB_PID:-}" ] || ! display_answers; then
        stop_display
        start_display || skip_or_fail "Xvfb could not start"
    fi
    rm -f "$history"
    start_calculator "$calculator"
    # A first record makes the file, then another process holds its lock.
    copied=$(type_and_copy "1+1=" "2")
    if [ "$copied" != "2" ] || [ ! -s "$history" ]; then
        echo "FAIL ($way): the first calculation was not saved (copied '$copied'; $(app_state))"
        exit 1
    fi
    # One process holding the lock, so that ending it frees the lock.
    python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a")
fcntl.flock(f, fcntl.LOCK_EX)
time.sleep(600)' "$history" &
    holder=$!
    lock_held() { ! flock -n "$history" true; }
    retry_until 10 lock_held
    copied=$(type_and_copy "C2+2=" "4")
    if [ "$copied" != "4" ]; then
        echo "FAIL ($way): the second calculation gave '$copied' ($(app_state))"
        exit 1
    fi
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    holder=""
    case "$way" in
        TERM | HUP) kill -"$way" "$APP_PID" ;;
        display) stop_display ;;
        quit) focus_window "$WINDOW"; xdo key --clearmodifiers ctrl+q ;;
    esac
    ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
    if ! retry_until 30 ended; then
        echo "FAIL ($way): the calculator still runs 30 s later"
        exit 1
    fi
    if grep -q $'\t2+2\t' "$history"; then
        echo "ok ($way): the waiting record was saved"
    else
        echo "FAIL ($way): the waiting record was lost ($(app_state)); the file holds:"
        cat "$history"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: Ctrl+Q, SIGTERM, SIGHUP and a lost display each saved the waiting record"
