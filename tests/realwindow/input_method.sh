#!/usr/bin/env bash
# The typed calculation of end_to_end.py while an input method runs: ibus's
# daemon on a private session bus, and Qt's ibus input context in the
# calculator instead of the compose one.
set -euo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
command -v ibus-daemon >/dev/null || skip_or_fail "ibus is not installed"
scratch=$(mktemp -d)
# ibus may wake the desktop portal on the private bus, whose document portal
# mounts a file system in the runtime folder: it is let go before the folder
# goes, and what cannot go is no failure of the test.
remove_scratch() {
    local point
    for point in $(awk -v s="$scratch" 'index($2, s "/") == 1 {print $2}' /proc/mounts); do
        fusermount3 -u -z "$point" 2>/dev/null || fusermount -u -z "$point" 2>/dev/null ||
            umount -l "$point" 2>/dev/null || true
    done
    rm -rf "$scratch" 2>/dev/null || true
}
trap 'stop_all; remove_scratch' EXIT
start_xvfb
trap 'stop_all; remove_scratch' EXIT
# ibus writes its address under the configuration folder: a private one.
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 QT_IM_MODULE=ibus
dbus-run-session -- bash -c '
    set -euo pipefail
    ibus-daemon --replace --panel=disable >/dev/null 2>&1 &
    daemon=$!
    trap "kill $daemon 2>/dev/null; wait $daemon 2>/dev/null || true" EXIT
    # Without its panel nobody picks an engine: the plain keyboard one, once
    # the daemon answers and has its engines (it may answer before that).
    . "$1/xvfb.sh"
    pick_engine() { ibus engine xkb:us::eng >/dev/null 2>&1; }
    retry_until 30 pick_engine || { echo "FAIL: the ibus daemon did not start"; exit 1; }
    /usr/bin/python3 "$1/end_to_end.py" "$2"
' _ "$here" "$calculator"
