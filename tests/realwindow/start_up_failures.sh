#!/usr/bin/env bash
# Starts that cannot open a working window, next to a working X display:
# each ends with one line that says why and status 1, never with a silent
# death or a wait for ever.
#   - too few file descriptors, with which GLib would give up with SIGTRAP
#     or Qt's next window hang;
#   - a Wayland display that accepts and never answers: the watchdog names
#     it, not the X display;
#   - too little memory for Qt's threads: the line says so, not that the
#     display did not answer;
#   - QT_SCALE_FACTOR=0, one far above any screen's, and a platform that
#     shows no widgets.
set -uo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

start_xvfb
LISTENER_PID=""
scratch=$(mktemp -d)
trap '[ -n "$LISTENER_PID" ] && kill "$LISTENER_PID" 2>/dev/null; stop_all; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"

# Runs the calculator under `limits` (ulimit options, or ":") with the
# assignments after it; sets STATUS, ERR (stderr) and LAST (its last line).
run_start() {
    local limits="$1"
    shift
    env -i PATH="$PATH" HOME="$scratch" XDG_RUNTIME_DIR="$scratch/run" DISPLAY="$DISPLAY" \
        XDG_DATA_HOME="$DATA_HOME" CALCULATOR_DISPLAY_TIMEOUT=3 "$@" \
        bash -c "ulimit $limits 2>/dev/null || true; exec timeout 30 \"\$0\"" "$calculator" \
        </dev/null >/dev/null 2>"$scratch/err"
    STATUS=$?
    ERR=$(cat "$scratch/err")
    LAST=$(tail -n1 "$scratch/err")
}

# Status 1 and a last line that matches `pattern`.
expect_line() {
    local name="$1" pattern="$2"
    if [ "$STATUS" -eq 1 ] && grep -Eq "$pattern" <<<"$LAST"; then
        echo "ok   $name"
    else
        fail "$name: exit $STATUS, stderr: $ERR"
    fi
}
cannot='^calculator: cannot open the window: '

# Fewer, and GLib gives up with SIGTRAP, or Qt's next window hangs.
for files in 8 12 16; do
    run_start "-n $files"
    expect_line "ulimit -n $files" "${cannot}only $files files may be open \\(ulimit -n\\); it needs 64"
done

socket="$scratch/run/wayland-silent"
/usr/bin/python3 "$here/silent_wayland.py" "$socket" >"$scratch/listening" &
LISTENER_PID=$!
retry_until 10 test -s "$scratch/listening" || fail "the silent Wayland display did not start listening"
run_start : WAYLAND_DISPLAY="$socket"
expect_line "a silent Wayland display" "${cannot}the Wayland display $socket did not answer within 3 s"
kill "$LISTENER_PID" 2>/dev/null
LISTENER_PID=""

memory="${cannot}a thread could not be started .*too little memory"
# AddressSanitizer reserves terabytes of address space for its own books: a
# build with it cannot start under any such limit.
if grep -q __asan_init "$calculator"; then
    echo "skip ulimit -v 100000: the calculator is built with AddressSanitizer"
else
    run_start "-v 100000"
    expect_line "ulimit -v 100000" "$memory"
fi
run_start : QT_SCALE_FACTOR=0
expect_line "QT_SCALE_FACTOR=0" "${cannot}QT_SCALE_FACTOR=0 is no scale"
for scale in 1000 1e9; do
    run_start : QT_SCALE_FACTOR=$scale
    expect_line "QT_SCALE_FACTOR=$scale" "${cannot}QT_SCALE_FACTOR=$scale would make it larger than any screen"
done
run_start : QT_QPA_PLATFORM=vkkhrdisplay
expect_line "QT_QPA_PLATFORM=vkkhrdisplay" "${cannot}the platform vkkhrdisplay shows only Vulkan surfaces"

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every failed start says why in one line"
