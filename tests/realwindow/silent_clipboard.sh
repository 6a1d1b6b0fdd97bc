#!/usr/bin/env bash
# A clipboard owner that never answers: five Ctrl+V in a burst give one
# box within a few seconds (not a frozen window for 5 x 15 s), no second
# box from the presses made while the first paste waited, and a window that
# goes on working. Prints the time from the first press to the box.
set -uo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
start_xvfb
# After start_xvfb, whose own trap this replaces.
OWNER_PID=""
trap '[ -n "$OWNER_PID" ] && kill "$OWNER_PID" 2>/dev/null; stop_all' EXIT
export XDG_DATA_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME="$XDG_DATA_HOME/config"

start_calculator "$calculator"
ready=$(mktemp)
/usr/bin/python3 "$here/silent_clipboard_owner.py" >"$ready" &
OWNER_PID=$!
retry_until 10 test -s "$ready" || true
[ -s "$ready" ] || { echo "FAIL: the silent owner did not take the clipboard"; exit 1; }
rm -f "$ready"

boxes() { xdo search --onlyvisible --name '^calculator$' 2>/dev/null; }
focus_window "$WINDOW"
start=$(date +%s%N)
xdo key --clearmodifiers --delay 100 ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v
box=""
a_box() { box=$(boxes | head -n1); [ -n "$box" ]; }
if ! retry_until 30 a_box; then echo "FAIL: no box said the clipboard did not answer within 30 s"; exit 1; fi
echo "the box came $(( ($(date +%s%N) - start) / 1000000 )) ms after the first Ctrl+V"
focus_window "$box"
xdo key Return
no_box() { [ -z "$(boxes)" ]; }
retry_until 10 no_box || true
# The window works on: typed 1+2= and Ctrl+C put 3 on the clipboard. It
# handles its input in order, so once it has copied 3 it has handled the
# presses made while the paste waited; one of them would have started a
# second wait, and a second box (which would also have taken these keys).
copied=$(type_and_copy "c1+2=" 3)
if [ -n "$(boxes)" ]; then echo "FAIL: a second box came from the presses made while the paste waited"; exit 1; fi
echo "ok   one box for five presses"
[ "$copied" = 3 ] || { echo "FAIL: after the box the window did not calculate and copy 3 ('$copied')"; exit 1; }
echo "ok   the window calculates after the box"
echo "PASS: a silent clipboard owner costs one bounded wait and a box"
