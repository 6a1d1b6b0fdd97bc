#!/usr/bin/env bash
# Waits for process PID to end, however it ends, then kills every process
# whose environment carries CALC_TEST_TOKEN=TOKEN: whatever a test started
# (an X server, the calculator, a D-Bus session and what it activated) dies
# with it, also when the test was killed and its own clean-up never ran, and
# also what was handed to init on the way.
#   reap_when_gone.sh PID TOKEN
# Start it outside the test's process tree (xvfb.sh does), so that a runner
# killing the test's tree does not kill it first.
pid="$1"
token="$2"
tail --pid="$pid" -s 0.1 -f /dev/null
for _ in 1 2 3 4 5; do
    carriers=$(grep -lzxF "CALC_TEST_TOKEN=$token" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/environ$|\1|')
    [ -z "$carriers" ] && exit 0
    # shellcheck disable=SC2086
    kill -KILL $carriers 2>/dev/null
    sleep 0.1
done
