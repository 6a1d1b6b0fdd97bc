#!/usr/bin/env bash
# Refreshes docs/calculator.png: the real window on Xvfb, captured with xwd.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' imagemagick x11-apps 2>/dev/null | grep -qv "not-installed"; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq imagemagick x11-apps
fi
scripts/build.sh default
SCREENSHOT="$PWD/docs/calculator.png" tests/realwindow/window_opens.sh build/default/app/calculator
