#!/usr/bin/env bash
# Runs wayland.py: the calculator as a Wayland client of weston, which runs
# nested in a private Xvfb display (its X11 back end, so xdotool's key events
# reach it as a keyboard's would), on a private D-Bus session with Qt's
# accessibility bridge on, so the fields can be read.
set -euo pipefail
calculator="$1"
app_id="$2"
here="$(dirname "$0")"
. "$here/xvfb.sh"
for tool in weston weston-debug weston-info xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    [ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland*' -print -quit 2>/dev/null)" ] ||
    { echo "FAIL: qt6-wayland is not installed (scripts/install-deps.sh)"; exit 1; }
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# weston and its clients meet in a runtime folder of the test's own.
XDG_RUNTIME_DIR="$DATA_HOME/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
dbus-run-session -- /usr/bin/python3 "$here/wayland.py" "$calculator" "$app_id"
