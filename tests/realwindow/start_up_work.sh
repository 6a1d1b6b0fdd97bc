#!/usr/bin/env bash
# What the real program loads and reads to open its window: it draws its
# group boxes without any image-format plugin.
set -euo pipefail
calculator="$1"
. "$(dirname "$0")/xvfb.sh"

start_xvfb
start_calculator "$calculator"
xdo windowfocus --sync "$WINDOW"
sleep 0.5
if grep -q '/imageformats/' "/proc/$APP_PID/maps"; then
    echo "FAIL: image-format plugins were loaded to open the window:"
    grep -o '/[^ ]*/imageformats/[^ ]*' "/proc/$APP_PID/maps" | sort -u
    exit 1
fi
echo "PASS: no image-format plugin loaded"
