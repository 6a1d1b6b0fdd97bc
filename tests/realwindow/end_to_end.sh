#!/usr/bin/env bash
# Runs end_to_end.py, or the script named second, on a private Xvfb display
# and a private D-Bus session, with Qt's accessibility bridge on so AT-SPI
# can read the window.
set -euo pipefail
calculator="$1"
script="${2:-end_to_end.py}"
here="$(dirname "$0")"
. "$here/xvfb.sh"
for tool in xdotool xclip dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
dbus-run-session -- /usr/bin/python3 "$here/$script" "$calculator"
