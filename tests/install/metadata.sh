#!/usr/bin/env bash
# Checks of what the calculator installs besides itself.
#   metadata.sh desktop FILE | metainfo FILE | manpage FILE | staged BUILD_DIR APP_ID
# Each fails on any error or warning the validator reports.
set -euo pipefail
check="$1"
shift

need() {
    command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (scripts/install-deps.sh)"; exit 1; }
}

# Runs a validator; its output must hold no error or warning line.
quiet_pass() {
    local out status=0
    out=$("$@" 2>&1) || status=$?
    printf '%s\n' "$out"
    if [ "$status" -ne 0 ] || grep -qE '^(E|W): |error|warning' <<<"$out"; then
        echo "FAIL: $*"
        exit 1
    fi
}

case "$check" in
desktop)
    need desktop-file-validate
    quiet_pass desktop-file-validate "$1"
    ;;
metainfo)
    need appstreamcli
    quiet_pass appstreamcli validate --no-net "$1"
    ;;
manpage)
    need man
    # man writes groff's warnings to stderr and still exits 0.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        printf '%s\n' "$warnings"
        echo "FAIL: the manual page has warnings"
        exit 1
    fi
    for section in NAME SYNOPSIS OPTIONS KEYS MENUS "EXIT STATUS" FILES "SEE ALSO"; do
        LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "^$section" ||
            { echo "FAIL: no $section section"; exit 1; }
    done
    ;;
staged)
    need appstreamcli
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    cmake --install "$1" --prefix "$stage" >/dev/null
    id="$2"
    expected=(
        bin/calculator
        share/applications/$id.desktop
        share/icons/hicolor/128x128/apps/$id.png
        share/icons/hicolor/16x16/apps/$id.png
        share/icons/hicolor/256x256/apps/$id.png
        share/icons/hicolor/32x32/apps/$id.png
        share/icons/hicolor/48x48/apps/$id.png
        share/icons/hicolor/64x64/apps/$id.png
        share/icons/hicolor/scalable/apps/$id.svg
        share/man/man1/calculator.1.gz
        share/metainfo/$id.metainfo.xml
    )
    actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    if [ "$actual" != "$wanted" ]; then
        diff <(echo "$wanted") <(echo "$actual") || true
        echo "FAIL: the staged install differs from the expected files (< expected, > installed)"
        exit 1
    fi
    # Each PNG is as large as the folder it stands in says.
    for size in 16 32 48 64 128 256; do
        png="$stage/share/icons/hicolor/${size}x${size}/apps/$id.png"
        dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
        [ "$dims" = "${size}x${size}" ] || { echo "FAIL: $png is $dims"; exit 1; }
    done
    # The metainfo finds its desktop entry, and the entry its program and icon.
    quiet_pass appstreamcli validate-tree --no-net "$stage"
    desktop="$stage/share/applications/$id.desktop"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -x "$stage/bin/$exec" ] || { echo "FAIL: Exec=$exec is not in bin/"; exit 1; }
    [ "$icon" = "$id" ] || { echo "FAIL: Icon=$icon is not $id"; exit 1; }
    ;;
*)
    echo "usage: metadata.sh desktop|metainfo|manpage FILE, or staged BUILD_DIR APP_ID" >&2
    exit 2
    ;;
esac
echo "PASS: $check"
