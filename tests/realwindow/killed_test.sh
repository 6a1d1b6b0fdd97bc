#!/usr/bin/env bash
# A real-window test killed with SIGKILL, as a runner's timeout kills it,
# leaves nothing running: neither its Xvfb nor the calculator on it.
#   killed_test.sh CALCULATOR
set -euo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
command -v Xvfb >/dev/null || skip_or_fail "Xvfb is not installed"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The victim: opens the window the way the real-window tests do, says which
# processes it started, and waits to be killed.
cat >"$scratch/victim.sh" <<VICTIM
. "$here/xvfb.sh"
start_xvfb
start_calculator "$calculator"
echo "\$XVFB_PID \$APP_PID" >"$scratch/pids"
sleep 600
VICTIM
bash "$scratch/victim.sh" </dev/null >"$scratch/victim.log" 2>&1 &
victim=$!
victim_ready() { [ -s "$scratch/pids" ] || ! kill -0 "$victim" 2>/dev/null; }
retry_until 70 victim_ready || true
if [ ! -s "$scratch/pids" ]; then
    echo "FAIL: the victim's window did not open:"
    cat "$scratch/victim.log"
    exit 1
fi
read -r xvfb app <"$scratch/pids"
kill -KILL "$victim"
wait "$victim" 2>/dev/null || true

alive() { [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
both_gone() { ! alive "$xvfb" && ! alive "$app"; }
retry_until 15 both_gone || true
left=""
alive "$xvfb" && left+=" Xvfb ($xvfb)"
alive "$app" && left+=" the calculator ($app)"
if [ -n "$left" ]; then
    kill -KILL "$xvfb" "$app" 2>/dev/null
    echo "FAIL: still running 15 s after the test was killed:$left"
    exit 1
fi
echo "PASS: the killed test's Xvfb and calculator ended with it"
