#!/usr/bin/env bash
# A real-window test killed with SIGKILL, as a runner's timeout kills it,
# leaves nothing running: neither its Xvfb nor the calculator on it.
#   killed_test.sh CALCULATOR
set -euo pipefail
calculator="$1"
here="$(dirname "$0")"
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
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
bash "$scratch/victim.sh" </dev/null >/dev/null 2>&1 &
victim=$!
for _ in $(seq 300); do
    [ -s "$scratch/pids" ] && break
    kill -0 "$victim" 2>/dev/null || { echo "FAIL: the victim ended before its window opened"; exit 1; }
    sleep 0.1
done
read -r xvfb app <"$scratch/pids"
kill -KILL "$victim"
wait "$victim" 2>/dev/null || true

alive() { [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
for _ in $(seq 50); do
    alive "$xvfb" || alive "$app" || break
    sleep 0.1
done
left=""
alive "$xvfb" && left+=" Xvfb ($xvfb)"
alive "$app" && left+=" the calculator ($app)"
if [ -n "$left" ]; then
    kill -KILL "$xvfb" "$app" 2>/dev/null
    echo "FAIL: still running 5 s after the test was killed:$left"
    exit 1
fi
echo "PASS: the killed test's Xvfb and calculator ended with it"
