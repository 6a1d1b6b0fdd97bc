#!/usr/bin/env bash
# Runs screen_reader.py: the calculator and the Orca screen reader on a
# private Xvfb display and a private D-Bus session (so its accessibility bus
# is private too), Qt's accessibility bridge on.
set -euo pipefail
calculator="$1"
here="$(dirname "$0")"
. "$here/xvfb.sh"
for tool in xdotool dbus-run-session orca; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Orca reads and writes its settings under the home folder: the test's own.
HOME="$DATA_HOME/home"
mkdir -p "$HOME"
export HOME
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$calculator"
