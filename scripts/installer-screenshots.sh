#!/usr/bin/env bash
# Screenshots of the Windows installer's and uninstaller's pages under Wine,
# on a private Xvfb display, in a Wine prefix made afresh:
#   scripts/installer-screenshots.sh [OUT_DIR]   (default build/installer-pages)
# Needs build/windows/calculator-<version>-setup.exe (cmake --build
# build/windows --target installer) and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/installer-pages}")"
setup=$(ls build/windows/calculator-*-setup.exe | head -n1)
command -v import >/dev/null || scripts/install-deps.sh imagemagick
source tests/wine/wine_display.sh
prefix="$PWD/build/windows/wineprefix-pages"
rm -rf "$prefix"
start_wine_display "$prefix"
mkdir -p "$out"
wine=/usr/lib/wine/wine64
# The pages' font, as NSIS's Traditional Chinese names it, which Windows in
# Taiwan has and Wine has not: drawn with Noto Sans CJK TC here.
for font in 新細明體 PMingLiU; do
    LC_ALL=C.UTF-8 "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" \
        /d 'Noto Sans CJK TC' /f >/dev/null 2>&1
done

# Waits for the window whose title starts with $1 and sets WINDOW.
wait_window() {
    WINDOW=""
    for _ in $(seq 300); do
        WINDOW=$(xdo search --onlyvisible --name "^$1" 2>/dev/null | tail -n1) || true
        [ -n "$WINDOW" ] && return 0
        sleep 0.1
    done
    echo "FAIL: no window '$1'"
    exit 1
}
# Saves the window as $1.png once its page has drawn, then presses Enter.
shoot_and_next() {
    sleep 1.5
    import -window "$WINDOW" "$out/$1.png"
    echo "$out/$1.png"
    xdo windowfocus --sync "$WINDOW" 2>/dev/null || true
    xdo key --window "$WINDOW" Return
}

"$wine" "$setup" </dev/null >/dev/null 2>&1 &
wait_window '後序計算機'
shoot_and_next 1-welcome
shoot_and_next 2-folder
sleep 1
shoot_and_next 3-finish
# Enter on the last page starts the calculator (the box is ticked): close it.
sleep 3
calc=$(xdo search --onlyvisible --name '^計算機$' 2>/dev/null | head -n1) || true
[ -n "$calc" ] && xdo key --window "$calc" ctrl+q
sleep 1

folder="$prefix/drive_c/users/$(id -un)/AppData/Local/Programs/Postfix Calculator"
"$wine" "$folder/uninstall.exe" </dev/null >/dev/null 2>&1 &
sleep 2
wait_window '後序計算機'
shoot_and_next 4-uninstall-confirm
sleep 2
wait_window '後序計算機'
shoot_and_next 5-uninstall-finish
sleep 1
