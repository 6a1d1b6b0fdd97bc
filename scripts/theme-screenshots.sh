#!/usr/bin/env bash
# Refreshes docs/theme-*.png and docs/zoom-200.png: the calculator window
# under each theme of 外觀, and at 200 %, after typing a calculation.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default >/dev/null
shoot=build/default/tests/window/window_screenshot
for theme in system light dark highContrast; do
    "$shoot" "$theme" 100 "docs/theme-$theme.png"
    echo "wrote docs/theme-$theme.png"
done
"$shoot" system 200 docs/zoom-200.png
echo "wrote docs/zoom-200.png"
