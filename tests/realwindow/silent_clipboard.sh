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
for _ in $(seq 50); do [ -s "$ready" ] && break; sleep 0.1; done
[ -s "$ready" ] || { echo "FAIL: the silent owner did not take the clipboard"; exit 1; }
rm -f "$ready"

boxes() { xdo search --onlyvisible --name '^calculator$' 2>/dev/null; }
xdo windowfocus --sync "$WINDOW"
start=$(date +%s%N)
xdo key --clearmodifiers --delay 100 ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v
box=""
for _ in $(seq 300); do
    box=$(boxes | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -z "$box" ]; then echo "FAIL: no box said the clipboard did not answer within 30 s"; exit 1; fi
echo "the box came $(( ($(date +%s%N) - start) / 1000000 )) ms after the first Ctrl+V"
xdo windowfocus --sync "$box"
xdo key Return
for _ in $(seq 50); do [ -z "$(boxes)" ] && break; sleep 0.1; done
# A press queued during the wait would start a second wait of about 2 s.
sleep 4
if [ -n "$(boxes)" ]; then echo "FAIL: a second box came from the presses made while the paste waited"; exit 1; fi
echo "ok   one box for five presses"

# The window works on: typed 1+2= and Ctrl+C put 3 on the clipboard.
copied=$(type_and_copy "c1+2=" 3)
[ "$copied" = 3 ] || { echo "FAIL: after the box the window did not calculate and copy 3 ('$copied')"; exit 1; }
echo "ok   the window calculates after the box"
echo "PASS: a silent clipboard owner costs one bounded wait and a box"
