#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix made afresh:
#   installer.sh SETUP_EXE OLDER_SETUP_EXE WINEPREFIX VERSION APP_ID DISPLAY_NAME
# the older version installed silently, then this one over it (an upgrade in
# place: one entry, this version, no file of the older one left); the
# Start-menu shortcut and the uninstall entry present; the installed
# calculator.exe started from where it was installed, in a real window
# (real_window.sh); then a silent uninstall that leaves none of the installed
# files, the shortcut or the entry behind, and the user's history as it was.
set -euo pipefail
setup="$(realpath "$1")" older="$(realpath "$2")" prefix="$(realpath -m "$3")"
version="$4" app_id="$5" display_name="$6"
here="$(dirname "$0")"
source "$here/wine_display.sh"
wine=/usr/lib/wine/wine64
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"
# What Wine says, kept for a failure to show.
log="$(dirname "$prefix")/installer-test.log"
: >"$log"
fail() {
    echo "FAIL: $*"
    echo "--- what Wine said:"
    cat "$log"
    exit 1
}

rm -rf "$prefix"
start_wine_display "$prefix"
users="$prefix/drive_c/users/$(id -un)"
folder="$users/AppData/Local/Programs/Postfix Calculator"
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$display_name.lnk"
history="$users/AppData/Roaming/calculator/history.txt"

# The value of one field of the uninstall entry, or nothing: exported, as
# reg query writes the console's code page, which holds no Chinese.
# What reg export said goes to $log, for a failure to show.
entry() {
    rm -f "$prefix/drive_c/entry.reg"
    "$wine" reg export "$key" 'C:\entry.reg' /y >>"$log" 2>&1 || return 0
    local value
    value=$(iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/entry.reg" | tr -d '\r' | sed -n "s/^\"$1\"=//p")
    case "$value" in
    dword:*) echo $((16#${value#dword:})) ;;
    *) sed 's/^"\(.*\)"$/\1/; s/\\"/"/g; s/\\\\/\\/g' <<<"$value" ;;
    esac
}
# Runs a Windows program and waits for it; what Wine said, and the exit
# status, go to $log.
run_and_wait() {
    local status=0
    "$wine" "$@" </dev/null >>"$log" 2>&1 || status=$?
    echo "[$(basename "$1") exited with status $status]" >>"$log"
}

# The older installer, once more if the fresh prefix lost its first run (a
# Wine whose services were still starting): the second run shows whether
# the installer is at fault.
install_older() {
    run_and_wait "$older" /S
    older_version=$(entry DisplayVersion)
}
echo "== the older version, installed silently"
install_older
if [ -z "$older_version" ]; then
    echo "the older installer registered nothing; once more:"
    cat "$log"
    install_older
fi
[ -n "$older_version" ] && [ "$older_version" != "$version" ] ||
    fail "the older installer registered version '$older_version'"
# The user's data, which no installer or uninstaller may touch.
mkdir -p "$(dirname "$history")"
printf 'kept\n' >"$history"
# A file only the older version installed: the upgrade takes it away.
[ -f "$folder/older-only.txt" ] || fail "the older version did not install older-only.txt"

echo "== version $version over it, silently"
run_and_wait "$setup" /S
[ "$(entry DisplayVersion)" = "$version" ] || fail "the entry says version '$(entry DisplayVersion)', not $version"
[ ! -e "$folder/older-only.txt" ] || fail "the upgrade left a file of the older version behind"

echo "== what it installed"
[ -f "$folder/calculator.exe" ] || fail "no calculator.exe in $folder"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
# Windows stores the target in the shortcut as UTF-16.
iconv -f UTF-16LE -t UTF-8 "$shortcut" 2>/dev/null | grep -aq 'calculator\.exe' ||
    grep -aq 'calculator\.exe' "$shortcut" || fail "the shortcut does not point at calculator.exe"
[ "$(entry DisplayName)" = "$display_name" ] || fail "the entry's name is '$(entry DisplayName)'"
[ -n "$(entry Publisher)" ] || fail "the entry names no publisher"
entry DisplayIcon | grep -q 'calculator\.exe,0$' || fail "the entry's icon is '$(entry DisplayIcon)'"
entry UninstallString | grep -q 'uninstall\.exe' || fail "the entry has no uninstaller"
size=$(entry EstimatedSize)
[ $((size)) -gt 10000 ] || fail "the entry's size is '$size' KiB"
installed=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
echo "$(wc -l <<<"$installed") files, $(( size )) KiB, in $folder"
stop_wine

echo "== the installed calculator in a real window"
"$here/real_window.sh" "$folder/calculator.exe" "$prefix"

echo "== a silent uninstall"
start_wine_display "$prefix"
quiet=$(entry QuietUninstallString)
[ -n "$quiet" ] || fail "the entry has no QuietUninstallString"
# "C:\...\uninstall.exe" /S. The uninstaller copies itself away and returns
# at once; the copy removes the files: they have a minute.
program="${quiet#\"}"
program="${program%%\"*}"
read -r -a arguments <<<"${quiet##*\" }"
run_and_wait "$program" "${arguments[@]}"
uninstalled() { [ ! -e "$folder" ] && [ -z "$(entry DisplayName)" ]; }
retry_until 60 uninstalled || true
left=$(cd "$users" && find "AppData/Local/Programs/Postfix Calculator" -type f 2>/dev/null || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
[ ! -e "$folder" ] || fail "the uninstaller left the folder $folder"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
LC_ALL=C.UTF-8 "$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the entry $key"
# The calculation above added to it; what was there before stays.
[ "$(head -n1 "$history" 2>/dev/null)" = kept ] || fail "the uninstaller touched the user's history"
echo "PASS: installed over version $older_version, ran from $folder, uninstalled without a trace"
