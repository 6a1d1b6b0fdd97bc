#!/usr/bin/env bash
# Clipboard owners that answer the question for their formats and then
# stall, die, or hand the text over one piece a second: each paste ends in
# the box within a bounded wait and leaves the entry as it was. An owner
# that hands its text over in pieces promptly is pasted. Prints the time
# from Ctrl+V to the box.
set -uo pipefail
calculator="$1"
owner_program="$2"
here="$(dirname "$0")"
. "$here/xvfb.sh"
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
start_xvfb
OWNER_PID=""
stop_owner() {
    [ -n "$OWNER_PID" ] && kill "$OWNER_PID" 2>/dev/null
    [ -n "$OWNER_PID" ] && wait "$OWNER_PID" 2>/dev/null
    OWNER_PID=""
}
# After start_xvfb, whose own trap this replaces.
trap 'stop_owner; stop_all' EXIT
start_calculator "$calculator"
calculator_window="$WINDOW"

# Takes the clipboard with the owner in `mode`, handing over `text`.
take_clipboard() {
    local mode="$1" text="$2" ready
    ready=$(mktemp)
    "$owner_program" "$mode" "$text" >"$ready" &
    OWNER_PID=$!
    retry_until 10 test -s "$ready" || { echo "FAIL: the $mode owner did not take the clipboard"; exit 1; }
    rm -f "$ready"
}

boxes() { xdo search --onlyvisible --name '^calculator$' 2>/dev/null; }
no_boxes() { [ -z "$(boxes)" ]; }

# Qt alone waits 5 s for each of its requests; the paste's one wait is 2 s.
# The limit leaves room for a loaded machine and still catches that.
limit_ms=8000
for mode in stall die trickle; do
    # The entry holds 7; a paste that went through would change the result.
    focus_window "$WINDOW"
    xdo type --delay 40 "c7"
    take_clipboard "$mode" "1+2"
    start=$(date +%s%N)
    xdo key --clearmodifiers ctrl+v
    # find_window sets WINDOW to the box; the calculator's is kept above.
    if ! find_window $((limit_ms / 1000)) --name '^calculator$'; then
        echo "FAIL: $mode: no box said the clipboard did not answer within $limit_ms ms"
        exit 1
    fi
    echo "$mode: the box came $(( ($(date +%s%N) - start) / 1000000 )) ms after Ctrl+V"
    focus_window "$WINDOW"
    xdo key Return
    retry_until 10 no_boxes || true
    WINDOW="$calculator_window"
    stop_owner
    copied=$(type_and_copy "+1=" 8)
    [ "$copied" = 8 ] || { echo "FAIL: $mode: the entry changed: 7+1= gave '$copied'"; exit 1; }
    echo "ok   $mode: one box, the entry as it was"
done

take_clipboard give "(1+2)*3"
focus_window "$WINDOW"
xdo type --delay 40 "c"
xdo key --clearmodifiers ctrl+v
copied=$(type_and_copy "=" 9)
stop_owner
[ "$copied" = 9 ] || { echo "FAIL: a text handed over in pieces was not pasted: (1+2)*3= gave '$copied'"; exit 1; }
echo "ok   a text handed over in pieces is pasted"
echo "PASS: the clipboard's text is read within one bounded wait"
