#!/usr/bin/env bash
# What the real program loads and reads to open its window: it draws its
# group boxes without any image-format plugin, and it reads the
# key-composition table once the window is up, before the first key.
set -euo pipefail
calculator="$1"
. "$(dirname "$0")/xvfb.sh"

# The calculator reads the table from this pipe; the writer below is done
# only once the calculator has opened it.
scratch=$(mktemp -d)
trap 'stop_all; rm -rf "$scratch"' EXIT
mkfifo "$scratch/Compose"
export XCOMPOSEFILE="$scratch/Compose"

start_xvfb
trap 'stop_all; rm -rf "$scratch"' EXIT
start_calculator "$calculator"
# Opening for writing waits for a reader; nothing is written.
timeout 10 bash -c ': >"$XCOMPOSEFILE"' &
writer=$!
focus_window "$WINDOW"
if ! wait "$writer"; then
    echo "FAIL: the key-composition table was not read before the first key"
    exit 1
fi
# The icon reaches the window manager just after the first paint: whatever
# opening the window loads is loaded by then.
has_icon() { LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; }
retry_until 10 has_icon || { echo "FAIL: the window was not painted (no _NET_WM_ICON)"; exit 1; }
if grep -q '/imageformats/' "/proc/$APP_PID/maps"; then
    echo "FAIL: image-format plugins were loaded to open the window:"
    grep -o '/[^ ]*/imageformats/[^ ]*' "/proc/$APP_PID/maps" | sort -u
    exit 1
fi
echo "PASS: the table was read before any key, and no image-format plugin loaded"
